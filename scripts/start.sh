#!/usr/bin/env bash
# Installs what is missing, configures, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/bin/tobri-demo "$@"
