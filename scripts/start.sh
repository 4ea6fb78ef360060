#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo working directory build/demo (its TOBRI.INI and a
# security store made with tobri-admin) and starts the main menu in it as the demo user "admin".
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
bash suite/admin/make-demo-store.sh build/demo build/bin/tobri-admin
cd build/demo

cat <<'TEXT'

The menu starts as "admin". As the other demo users, from build/demo:
  ../bin/tobri clerk clerk 1 USR 01 NOMINA     (no administration section,
                                                "Definidos por Usuario" greyed out)
  ../bin/tobri guest guest 1 INV 01 NOMINA     (view only, without "Definidos por Usuario",
                                                "Configurar Impresora" greyed out)
The demo passwords equal the user names; they are for the demo only.
TEXT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat <<'TEXT'

There is no desktop here. The menu was drawn into build/demo/menu.png. To use it, from build/demo:
  QT_QPA_PLATFORM=vnc:port=5900 ../bin/tobri admin admin 1 ADM 01 NOMINA
and connect a VNC viewer to localhost:5900 (it listens on this machine only).
TEXT
  QT_QPA_PLATFORM=offscreen TOBRI_SCREENSHOT=menu.png exec ../bin/tobri admin admin 1 ADM 01 NOMINA
fi
exec ../bin/tobri admin admin 1 ADM 01 NOMINA
