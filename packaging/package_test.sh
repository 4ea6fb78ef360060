#!/usr/bin/env bash
# Builds the Debian package in the build folder, unpacks it into a temporary root and runs what it
# installed there: tobri-admin's help, a demo store made by it, a sibling program, a headless login
# of the menu that reaches its tree window from the folder of its siblings, and a screenshot of the
# menu on the Qt display. Where lintian and desktop-file-validate are installed, neither may
# find fault with the package. Ends with 77 (skipped) when the packaging tools are missing.
#
#   package_test.sh <build folder> <cpack>
set -euo pipefail

build="$1"
cpack="$2"
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "package_test: $tool is missing (scripts/setup.sh installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
menu_pid=""
cleanup() {
  if [ -n "$menu_pid" ]; then kill -KILL "$menu_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "package_test: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
packages=("$work"/out/tobri_*.deb)
deb="${packages[0]}"
[ -f "$deb" ] || fail "no tobri_*.deb in $work/out"

depends="$(dpkg-deb --field "$deb" Depends)"
for needed in fonts-liberation qt6-translations-l10n adwaita-icon-theme; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
grep -q "libqt6gui6" <<<"$depends" ||
  fail "Depends lacks the Qt libraries: dpkg-shlibdeps did not run"
listing="$(dpkg-deb --contents "$deb")"
for unwanted in tobri-demo tobri-make-images _tests _bench; do
  if grep -q -- "$unwanted" <<<"$listing"; then fail "the package holds $unwanted"; fi
done

if command -v lintian >/dev/null; then
  # The notes it prints (I:) are explained in lintian-notes.md; an error or a warning is a fault.
  lintian "$deb" >"$work/lintian.log" 2>&1 || true
  if grep -q '^[EW]: ' "$work/lintian.log"; then
    cat "$work/lintian.log" >&2
    fail "lintian found errors or warnings"
  fi
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
program_dir="$(dirname "$(readlink -f "$root/usr/bin/tobri")")"
[ "$program_dir" = "$root/usr/lib/tobri" ] || fail "/usr/bin/tobri leads to $program_dir"
for sibling in DRAV.exe PEKO.exe ZU.exe; do
  [ -x "$program_dir/$sibling" ] || fail "$sibling is not beside the menu"
done
for page in man/man1/tobri.1.gz man/man8/tobri-admin.8.gz; do
  gzip -t "$root/usr/share/$page" || fail "$page is not gzipped"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/tobri.desktop" ||
    fail "desktop-file-validate refuses the desktop entry"
fi

admin="$root/usr/bin/tobri-admin"
"$admin" --help | grep -q '^Usage: tobri-admin' || fail "tobri-admin --help printed no usage"

demo="$work/demo"
bash "$root/usr/share/doc/tobri/examples/make-demo-store.sh" "$demo" "$admin" >/dev/null
[ -f "$demo/TOBRI.INI" ] || fail "the demo store has no TOBRI.INI"

# The sibling started by the tree gets the login the same way: its line names whom it runs for.
login='admin,admin,1,ADM,01'
sibling_line="$(cd "$demo" && TOBRI_DISPLAY=headless "$program_dir/PEKO.exe" "$login")"
grep -q 'iniciado para el usuario "admin"' <<<"$sibling_line" ||
  fail "PEKO.exe did not run: $sibling_line"

# The menu runs through the /usr/bin link, as the desktop starts it; an accepted login opens the
# frame and its tree window, and SIGTERM then ends it in its shutdown order.
trace="$work/trace"
(cd "$demo" && exec env TOBRI_DISPLAY=headless TOBRI_TRACE="$trace" XDG_CACHE_HOME="$work/cache" \
   XDG_CONFIG_HOME="$work/config" "$root/usr/bin/tobri" admin admin 1 ADM 01 NOMINA) &
menu_pid=$!
for _ in $(seq 200); do
  if grep -q ' window open Tobri:TreeApp$' "$trace" 2>/dev/null; then break; fi
  kill -0 "$menu_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q ' login accepted$' "$trace" || fail "the installed menu did not accept the login"
grep -q ' window open Tobri:TreeApp$' "$trace" || fail "the installed menu opened no tree window"
# What the menu reads as its own folder, where it looks for the sibling programs first.
[ "$(readlink "/proc/$menu_pid/exe")" = "$program_dir/tobri" ] ||
  fail "the running menu's executable is not $program_dir/tobri"
kill -TERM "$menu_pid"
status=0
wait "$menu_pid" || status=$?
menu_pid=""
[ "$status" -eq 0 ] || fail "the menu ended with $status"
[ "$(tail -n 1 "$trace" | cut -d' ' -f3-)" = "exit 0" ] ||
  fail "the menu's trace ends without exit 0"

# On the Qt display, the installed menu finds what it draws with (its images are built in) and
# closes itself once the screenshot is written.
(cd "$demo" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
   TOBRI_SCREENSHOT="$work/menu.png" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" \
   timeout 30 "$root/usr/bin/tobri" admin admin 1 ADM 01 NOMINA >"$work/qt.log" 2>&1) ||
  { cat "$work/qt.log" >&2; fail "the installed menu did not end by itself on the Qt display"; }
[ -s "$work/menu.png" ] || fail "the installed menu drew no screenshot"
echo "package_test: $(basename "$deb") installs and runs"
