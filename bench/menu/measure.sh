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
# The cheap store is also made on a PostgreSQL server (over its Unix socket), in a schema of its own:
# on the server that TOBRI_TEST_SERVER names (a folder of scripts/test_server.sh), or on one this
# script starts and stops, whatever happens; the menu on that store and on the cheap file store are
# measured in the same rounds, their order alternating, and the ratio printed.
# Usage: bench/menu/measure.sh [build directory, default build]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rounds=${ROUNDS:-8}
runs=${RUNS:-30}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
server_script="$here/../../scripts/test_server.sh"
server=${TOBRI_TEST_SERVER:-}
own_server=0
schema="menu_bench_$$"
finish() {
  if ((own_server)); then
    bash "$server_script" stop "$server" >&2 || true
  elif [[ -n "$server" ]]; then
    psql -X -q "$(cat "$server/conninfo")" -c "SET client_min_messages = warning" \
      -c "DROP SCHEMA IF EXISTS $schema CASCADE" >&2 || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

tobri="$build/bin/tobri"
bare="$build/bench/qt_bare_first_paint"
hash_alone="$build/bench/menu_hash_alone"
login=(admin admin 1 ADM 01 NOMINA)
bash "$here/../../suite/admin/make-demo-store.sh" "$work/demo" "$build/bin/tobri-admin" >/dev/null
"$build/bench/menu_bench_cheap_store" "$work/cheap"

as_user=()
results="$work/results"
mkdir -p "$results"
if ((EUID == 0)); then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chmod 0755 "$work"
  chown -R nobody:nogroup "$work/demo" "$work/cheap" "$results"
fi
as_runner() { "${as_user[@]}" "$@"; }
chmod a-w "$work/cheap/security.db"

stored_keys() {  # store, user: the salt, passes, memory and stored key, as menu_hash_alone takes them
  python3 -c 'import sqlite3, sys
store = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
print(*store.execute("SELECT hex(salt), passes, memory_kib, hex(stored_key) FROM login_keys"
                     " WHERE user_name = ?", (sys.argv[2],)).fetchone())' "$1" "$2"
}

if [[ -z "$server" ]]; then
  server="$work/server"
  own_server=1
  bash "$server_script" start "$server" >&2
  export PGPASSFILE="$server/pgpass"
else
  export PGPASSFILE="${PGPASSFILE:-$server/pgpass}"
fi
psql -X -q -v ON_ERROR_STOP=1 "$(cat "$server/conninfo")" -c "SET client_min_messages = warning" \
  -c "DROP SCHEMA IF EXISTS $schema CASCADE" -c "CREATE SCHEMA $schema"

echo "password check alone (Google Benchmark, median of 15 repetitions):"
"$build/bench/menu_hash_bench" 2>/dev/null | grep _median

for store in demo cheap; do
  as_runner mkdir -p "$work/$store/config" "$work/$store/cache"
  (
    cd "$work/$store"
    export XDG_CONFIG_HOME="$work/$store/config" XDG_CACHE_HOME="$work/$store/cache" TOBRI_QUIT_ON_FIRST_PAINT=1
    programs=("$bare" "$tobri ${login[*]}" "$hash_alone $(stored_keys "$work/$store/security.db" admin) admin")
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

# The cheap store on the server against the same store in its file, in the same rounds. A login
# renews a hash below today's cost in a store that can be written, which would put the interactive
# hash back into every start after the first; so both stores are read-only, as a store that holds
# only hashes of today's cost is to the login: the file is not writable by the menu's user (root
# writes any file, so as root the menu runs as nobody), and the server's sessions are read-only.
# Both run through env, which changes to each one's working directory.
"$build/bench/menu_bench_cheap_store" "$work/on-file"
chmod 0444 "$work/on-file/security.db"
"$build/bench/menu_bench_cheap_store" "$work/on-server" --server \
  "$(cat "$server/conninfo") options='-c search_path=$schema'"
printf "[KEV55]\nServer=%s options='-c search_path=%s -c default_transaction_read_only=on'\n" \
  "$(cat "$server/conninfo")" "$schema" >"$work/on-server/TOBRI.INI"
cp "$PGPASSFILE" "$work/on-server/pgpass"
for store in on-file on-server; do mkdir -p "$work/$store/config" "$work/$store/cache"; done
if ((EUID == 0)); then
  chown -R nobody: "$work/on-server" "$work/on-file/config" "$work/on-file/cache"
  chown nobody: "$work/on-file"
fi
menu_in() {
  echo "${as_user[*]} env -C $work/$1 XDG_CONFIG_HOME=$work/$1/config XDG_CACHE_HOME=$work/$1/cache" \
    "PGPASSFILE=$work/on-server/pgpass TOBRI_QUIT_ON_FIRST_PAINT=1 $tobri ${login[*]}"
}
for store in on-file on-server; do
  # shellcheck disable=SC2046
  if ! $(menu_in "$store") >/dev/null; then
    echo "the menu does not start on the read-only store in $work/$store" >&2
    exit 1
  fi
done
for round in $(seq 1 "$rounds"); do
  order=("$(menu_in on-server)" "$(menu_in on-file)")
  if ((round % 2 == 0)); then order=("${order[1]}" "${order[0]}"); fi
  hyperfine -N --warmup 5 --runs "$runs" --export-json "$work/server-round$round.json" "${order[@]}" >/dev/null 2>&1
done
python3 - "$work"/server-round*.json <<'PY'
import json, statistics, sys
times = {}
for path in sys.argv[1:]:
    for result in json.load(open(path))["results"]:
        name = "server" if "/on-server " in result["command"] else "file"
        times.setdefault(name, []).extend(result["times"])
server, file = (statistics.median(times[n]) * 1000 for n in ("server", "file"))
print(f"read-only cheap store on the server: menu median {server:7.2f} ms, on the file {file:7.2f} ms"
      f" over {len(times['server'])} runs each, ratio {server / file:.3f}, difference {server - file:+.2f} ms")
PY

# The floor that no overlap can lower: the program pointed at a local X display that does not answer
# ends once its libraries are loaded and initialised, before thread 1 starts.
free_display=97
while [[ -e /tmp/.X11-unix/X$free_display ]]; do free_display=$((free_display + 1)); done
(
  cd "$work/cheap"
  env -u QT_QPA_PLATFORM DISPLAY=":$free_display" XDG_CONFIG_HOME="$work/cheap/config" \
    XDG_CACHE_HOME="$work/cheap/cache" "${as_user[@]}" hyperfine -N --warmup 5 --runs 100 \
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
  exec "${as_user[@]}" "$tobri" "${login[@]}" >/dev/null 2>&1) &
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
