#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config dpkg-dev lintian desktop-file-utils
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev libsodium-dev libpq-dev postgresql-15 postgresql-client-15 pgbouncer
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-translations-l10n
  libfontconfig-dev libxcb1-dev fonts-liberation fonts-dejavu-core adwaita-icon-theme
  xvfb xauth hyperfine time
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  clang clang-format libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
