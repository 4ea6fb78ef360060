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
command -v Xvfb >/dev/null || skip "Xvfb (xvfb)"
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
# The X server picks a free display itself and names it (-displayfd), so that test runs side by
# side never race for one number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$workdir"' EXIT
for _ in $(seq 100); do
  [ -s "$workdir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$workdir/xvfb.log" >&2; echo "atspi: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$workdir/display" ] || { echo "atspi: Xvfb named no display" >&2; exit 1; }
DISPLAY=":$(tr -d '\n' <"$workdir/display")" dbus-run-session -- "$python" "$walker" "$tobri" "$workdir"
