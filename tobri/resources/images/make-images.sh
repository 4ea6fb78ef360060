#!/usr/bin/env bash
# Draws the program's images again and writes them beside this script. Needs a configured build with
# Qt (build/ after scripts/start.sh or scripts/test.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../../../build}"
cmake --build "$build" --target tobri-make-images
QT_QPA_PLATFORM=offscreen "$build/bin/tobri-make-images" "$here"
