#!/usr/bin/env bash
# Start-up of the menu to the first paint of its tree window, offscreen, against two floors run in the
# same rounds: the bare Qt program of bench/qt, and the password check alone as a whole process
# (menu_hash_alone with the hash the store holds for the user). The menu runs logged in as "admin"
# in two working directories: the demo's (interactive-cost hashes, made by
# suite/admin/make-demo-store.sh) and one whose hashes have the test-only cost, the cheapest the
# store accepts (menu_bench_cheap_store). The login renews a hash below today's cost when the store
# can be written, so the cheap store is made read-only for the user the runs take; as root, whom no
# file mode stops, they run as "nobody". Each store is measured in rounds whose order of the three
# programs rotates, as a shared machine's load drifts; medians are over every run. Peak resident
# memory is the median of 31 runs under GNU time; steady memory is the resident size of a menu left
# running, read once it has stopped changing.
# Usage: bench/menu/measure.sh [build directory, default build]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rounds=${ROUNDS:-8}
runs=${RUNS:-30}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tobri="$build/bin/tobri"
bare="$build/bench/qt_bare_first_paint"
hash_alone="$build/bench/menu_hash_alone"
login=(admin admin 1 ADM 01 NOMINA)
bash "$here/../../suite/admin/make-demo-store.sh" "$work/demo" "$build/bin/tobri-admin" >/dev/null
"$build/bench/menu_bench_cheap_store" "$work/cheap"

runner=()
results="$work/results"
mkdir -p "$results"
if ((EUID == 0)); then
  runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chmod 755 "$work"
  chown -R nobody:nogroup "$work/demo" "$work/cheap" "$results"
fi
as_runner() { "${runner[@]}" "$@"; }
chmod a-w "$work/cheap/security.db"

stored_hash() {  # store, user
  python3 -c 'import sqlite3, sys
store = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
print(store.execute("SELECT password_hash FROM users WHERE name = ?", (sys.argv[2],)).fetchone()[0])' "$1" "$2"
}

echo "password check alone (Google Benchmark, median of 15 repetitions):"
"$build/bench/menu_hash_bench" 2>/dev/null | grep _median

for store in demo cheap; do
  as_runner mkdir -p "$work/$store/config" "$work/$store/cache"
  (
    cd "$work/$store"
    export XDG_CONFIG_HOME="$work/$store/config" XDG_CACHE_HOME="$work/$store/cache" TOBRI_QUIT_ON_FIRST_PAINT=1
    programs=("$bare" "$tobri ${login[*]}" "$hash_alone $(stored_hash "$work/$store/security.db" admin) admin")
    for round in $(seq 1 "$rounds"); do
      first=$((round % 3))
      order=("${programs[@]:first}" "${programs[@]:0:first}")
      as_runner hyperfine -N --warmup 5 --runs "$runs" --export-json "$results/$store-round$round.json" \
        "${order[@]}" >/dev/null 2>&1
    done
  )
  python3 - "$store" "$results/$store"-round*.json <<'PY'
import json, statistics, sys
store, paths = sys.argv[1], sys.argv[2:]
times = {}
for path in paths:
    for result in json.load(open(path))["results"]:
        command = result["command"]
        name = "bare" if "qt_bare_first_paint" in command else "hash" if "menu_hash_alone" in command else "menu"
        times.setdefault(name, []).extend(result["times"])
bare, menu, hash_alone = (statistics.median(times[n]) * 1000 for n in ("bare", "menu", "hash"))
print(f"{store} store: menu {menu:7.2f} ms, bare {bare:6.2f} ms, hash alone {hash_alone:6.2f} ms (medians of"
      f" {len(times['menu'])} runs each); menu against bare: ratio {menu / bare:.3f}, {menu - bare:+.2f} ms;"
      f" against the hash alone: {menu - hash_alone:+.2f} ms")
PY
done

# The floor that no overlap can lower: the program pointed at a local X display that does not answer
# ends once its libraries are loaded and initialised, before thread 1 starts.
free_display=97
while [[ -e /tmp/.X11-unix/X$free_display ]]; do free_display=$((free_display + 1)); done
(
  cd "$work/cheap"
  env -u QT_QPA_PLATFORM DISPLAY=":$free_display" XDG_CONFIG_HOME="$work/cheap/config" \
    XDG_CACHE_HOME="$work/cheap/cache" "${runner[@]}" hyperfine -N --warmup 5 --runs 100 \
    --export-json "$results/load.json" "$tobri ${login[*]}" >/dev/null 2>&1
)
python3 -c 'import json, statistics, sys
times = json.load(open(sys.argv[1]))["results"][0]["times"]
print(f"loading alone (no display answers): median {statistics.median(times) * 1000:.2f} ms over {len(times)} runs")' "$results/load.json"

peak() {  # label, working directory, command...
  local label=$1 dir=$2 peaks=()
  shift 2
  for _ in $(seq 1 31); do
    (cd "$dir" && XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" TOBRI_QUIT_ON_FIRST_PAINT=1 \
      as_runner /usr/bin/time -f '%M' -o "$results/peak" "$@" >/dev/null 2>&1)
    peaks+=("$(tail -1 "$results/peak")")
  done
  echo "$label peak resident memory, median of 31: $(printf '%s\n' "${peaks[@]}" | sort -n | sed -n 16p) KiB"
}
peak bare "$work/demo" "$bare"
peak "menu (demo store)" "$work/demo" "$tobri" "${login[@]}"
peak "menu (cheap store)" "$work/cheap" "$tobri" "${login[@]}"

# The menu left running: its resident size once five readings 100 ms apart agree.
(cd "$work/demo" && XDG_CONFIG_HOME="$work/demo/config" XDG_CACHE_HOME="$work/demo/cache" \
  exec "${runner[@]}" "$tobri" "${login[@]}" >/dev/null 2>&1) &
menu_pid=$!
last=0 same=0
while ((same < 5)); do
  sleep 0.1
  now=$(awk '/^VmRSS/ {print $2}' "/proc/$menu_pid/status")
  if ((now == last)); then same=$((same + 1)); else same=0 last=$now; fi
done
echo "menu (demo store) steady resident memory: $last KiB"
kill -TERM "$menu_pid"
wait "$menu_pid" || true
