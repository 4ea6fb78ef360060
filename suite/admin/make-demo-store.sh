#!/usr/bin/env bash
# Makes the demo working directory: a security store made with tobri-admin and the TOBRI.INI that
# names it. The demo passwords equal the user names; they are for the demo only.
#
#   make-demo-store.sh <dir> [tobri-admin]
#
# tobri-admin is taken from the second argument, else from $TOBRI_ADMIN, else from build/bin of
# this checkout, else from PATH. An existing demo store in <dir> is replaced.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: make-demo-store.sh <dir> [tobri-admin]" >&2
  exit 2
fi
dir="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
admin="${2:-${TOBRI_ADMIN:-$here/../../build/bin/tobri-admin}}"
if [ ! -x "$admin" ]; then
  admin="$(command -v tobri-admin || true)"
fi
if [ -z "$admin" ] || [ ! -x "$admin" ]; then
  echo "make-demo-store.sh: tobri-admin not found; build it or name it as the second argument" >&2
  exit 1
fi

mkdir -p "$dir"
store="$dir/security.db"
building="$dir/security.db.new"
rm -f "$building" "$building-wal" "$building-shm"

run() { "$admin" "$@" >/dev/null; }

run create "$building"
run add-application "$building" NOMINA --version "1.0 Demo"
run add-company "$building" 01 "Vestana Demo S.A." 900123456-7

every_procedure=(
  "Tobri:Frame" "Tobri:TreeApp" "KEV045" "ADMINISTRACION DE NOMINA" "Jorva:BrwVSV" "Jorva:BrwARH"
  "Adm070" "Adm010" "RESKO:NOMINA" "Navro:TreeApp" "Bosam:TreeApp" "Feni:TreeApp" "Gortm:TreeApp"
  "Pilk:SlcEMP" "AYUDASDELSISTEMA" "Wem:BrwTHY" "Wem:TreeAyuda"
)
clerk_procedures=(
  "Tobri:Frame" "Tobri:TreeApp" "RESKO:NOMINA" "AYUDASDELSISTEMA" "Navro:TreeApp" "Bosam:TreeApp"
  "Feni:TreeApp" "Gortm:TreeApp" "Pilk:SlcEMP" "Wem:BrwTHY" "Wem:TreeAyuda"
)

add_user() {  # name group
  printf '%s\n' "$1" | "$admin" add-user "$building" "$1" "$2" >/dev/null
  run allow-company "$building" "$1" 01
}
add_user admin ADM
add_user clerk USR
add_user guest INV

# Only the administrator may define the security of the windows (KEV045).
for procedure in "${every_procedure[@]}"; do
  run grant "$building" admin NOMINA "$procedure" --rights 1,1,1,1
  if [ "$procedure" != "KEV045" ]; then
    run grant "$building" guest NOMINA "$procedure" --rights 0,0,0,0
  fi
done
for procedure in "${clerk_procedures[@]}"; do
  run grant "$building" clerk NOMINA "$procedure" --rights 1,1,1,1
done
# Both windows have control rules: the clerk's "Definidos por Usuario" is disabled; the guest's is
# hidden and the guest's "Configurar Impresora" disabled; the administrator's group has none.
run set-rules "$building" NOMINA "Tobri:Frame" 1
run set-rules "$building" NOMINA "Tobri:TreeApp" 1
run set-control-rule "$building" NOMINA "Tobri:TreeApp" "?Button1" USR 1 D
run set-control-rule "$building" NOMINA "Tobri:TreeApp" "?Button1" INV 1 S
run set-control-rule "$building" NOMINA "Tobri:Frame" "?PrintSetup" INV 1 D

# The new store is complete and closed. A log left beside the old store would be read into the
# new one, so it goes first.
rm -f "$store-wal" "$store-shm"
mv -f "$building" "$store"
printf '[KEV55]\nStore=security.db\n' > "$dir/TOBRI.INI"
echo "demo store made in $dir: users admin, clerk and guest," \
  "each with the user name as password (for the demo only)"
