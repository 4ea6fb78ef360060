#!/usr/bin/env bash
# Start-up to the first paint, offscreen: the bare Qt program against the runtime on the Qt display.
# hyperfine runs them in rounds whose order alternates, since the load of a shared machine drifts and
# one long series of each would carry the drift into the ratio; the medians are over every run. Peak
# resident memory is the median of 31 runs of each under GNU time.
# Usage: bench/qt/measure.sh [directory of the bench programs, default build/bench]
set -euo pipefail
bin=${1:-build/bench}
rounds=${ROUNDS:-8}
runs=${RUNS:-40}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bare="$bin/qt_bare_first_paint"
display="$bin/qt_display_first_paint"
for round in $(seq 1 "$rounds"); do
  if ((round % 2)); then order=("$bare" "$display"); else order=("$display" "$bare"); fi
  hyperfine -N --warmup 5 --runs "$runs" --export-json "$work/round$round.json" "${order[@]}" >/dev/null 2>&1
done
python3 - "$work"/round*.json <<'PY'
import json, statistics, sys
times = {}
for path in sys.argv[1:]:
    for result in json.load(open(path))["results"]:
        times.setdefault(result["command"].rsplit("/", 1)[-1], []).extend(result["times"])
medians = {name: statistics.median(values) * 1000 for name, values in times.items()}
for name, median in medians.items():
    print(f"{name:24} median {median:6.2f} ms over {len(times[name])} runs")
print(f"ratio display / bare: {medians['qt_display_first_paint'] / medians['qt_bare_first_paint']:.3f}")
PY

for program in qt_bare_first_paint qt_display_first_paint; do
  peaks=()
  for _ in $(seq 1 31); do
    /usr/bin/time -f '%M' -o "$work/peak" "$bin/$program" >/dev/null 2>&1
    peaks+=("$(tail -1 "$work/peak")")
  done
  median=$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n 16p)
  echo "$program peak resident memory, median of 31: ${median} KiB"
done
