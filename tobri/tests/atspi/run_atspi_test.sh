#!/usr/bin/env bash
# Runs walk_menu.py against the menu on a virtual X display and a private session bus of its own,
# where the accessibility bus and registry start on demand, with the demo store in a temporary
# working directory. Qt's bridge to the accessibility bus needs a real display: offscreen has none.
# Exit 77 (skipped) only when the accessibility pieces are not installed; scripts/setup.sh installs
# them.
#
#   run_atspi_test.sh <tobri> <tobri-admin> <make-demo-store.sh>
set -euo pipefail

tobri="$1"
admin="$2"
demo_store="$3"
walker="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/walk_menu.py"

skip() {
  echo "atspi: skipped: $1 is not installed"
  exit 77
}
command -v xvfb-run >/dev/null || skip "xvfb-run (xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session (dbus-daemon)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi-bus-launcher (at-spi2-core)"
[ -x /usr/libexec/at-spi2-registryd ] || skip "at-spi2-registryd (at-spi2-core)"
# The system's Python, which the Debian bindings belong to, before any other on the PATH.
python=/usr/bin/python3
[ -x "$python" ] || python="$(command -v python3)" || skip "python3"
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  skip "the AT-SPI bindings (python3-gi, gir1.2-atspi-2.0)"

workdir="$(mktemp -d)"
trap 'rm -rf "$workdir"' EXIT
bash "$demo_store" "$workdir" "$admin" >/dev/null
# No desktop session of the caller's may answer: the display, the bus and the program are this
# test's own.
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- "$python" "$walker" "$tobri" "$workdir"
