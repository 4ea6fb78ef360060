#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test. An optional argument names the
# build: default, asan (address and undefined-behaviour sanitizers) or tsan (thread sanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# An interrupted run leaves CTest no time to stop the tests' database server; stopping it again
# after a whole run does nothing.
trap 'ctest --preset "$preset" -R "^test_server_stop$" >/dev/null 2>&1 || true' EXIT
ctest --preset "$preset"
