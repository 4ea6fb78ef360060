#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests, in a folder of its own:
#   test_server.sh start <folder> [port]   makes the folder, a cluster in it, and starts the server
#   test_server.sh stop <folder>           stops the server and removes the folder
# The server listens on a Unix socket only, in the folder, and lets in only the superuser
# tobri_test and two roles of a site's store (docs/site-store.md), each with a password made at
# each start: tobri_ws, a member of the workstations' role tobri_menu, and tobri_adm, a member of
# the administrators' role tobri_admin; the store's owner tobri_owner and those two roles exist
# without logging in, and pgcrypto is made once in the database's public schema. The folder then
# holds `conninfo` (the superuser's libpq connection string, without the password; the others
# log in with user= added) and `pgpass` (the password file for PGPASSFILE, with all three).
# A pgbouncer in transaction mode stands in front of the server, as a site's pooler would, with a
# pool of 10 server connections for each database, on a socket of its own in the same folder:
# `pooled_conninfo` is the superuser's connection string through it.
# Run as root, the cluster belongs to an unprivileged user (nobody), since the server refuses to run
# as root; otherwise it belongs to the caller.
set -euo pipefail
# runuser and useradd, for a caller whose path leaves out the system's own programs.
PATH="$PATH:/usr/sbin:/sbin"

readonly pg_bin=/usr/lib/postgresql/15/bin
readonly marker=.tobri-test-server
readonly superuser=tobri_test
readonly workstation=tobri_ws
readonly administrator=tobri_adm
# The longest socket path a Unix socket address holds, without its terminating zero.
readonly max_socket_path=107

fail() {
  echo "test_server: $*" >&2
  exit 1
}

usage() {
  fail "usage: test_server.sh start <folder> [port] | stop <folder>"
}

# The cluster's owner when the caller is root. nobody where the system has it, else a system user
# of the tests' own.
server_user() {
  if id -u nobody >/dev/null 2>&1; then
    echo nobody
    return
  fi
  if ! id -u tobri-test >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin tobri-test
  fi
  echo tobri-test
}

# Runs a command as the owner of a folder: itself when the caller is not root.
as_owner_of() {
  local folder="$1"
  shift
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$(stat -c %U "$folder")" -- "$@"
  else
    "$@"
  fi
}

# A port from the folder's path, so that each build folder keeps its own; the socket's name holds
# the port, and nothing listens on TCP.
port_of() {
  local sum
  sum=$(printf '%s' "$1" | cksum | cut -d' ' -f1)
  echo $((20000 + sum % 20000))
}

# The folder the cluster and its socket live in: the given folder, unless the server's user cannot
# reach it (a parent folder closed to others) or its socket path would be too long; then a fresh
# folder under the temporary directory, whose path `home` in the given folder records.
cluster_home() {
  local folder="$1" user="$2" port="$3"
  local socket_path="$folder/.s.PGSQL.$port"
  if [ "${#socket_path}" -le "$max_socket_path" ] &&
    { [ -z "$user" ] || runuser -u "$user" -- test -w "$folder" 2>/dev/null; }; then
    echo "$folder"
    return
  fi
  local home
  home=$(mktemp -d "${TMPDIR:-/tmp}/tobri-test-server.XXXXXX")
  touch "$home/$marker"
  if [ -n "$user" ]; then chown -R "$user:" "$home"; fi
  printf '%s\n' "$home" >"$folder/home"
  echo "$home"
}

home_of() {
  local folder="$1"
  if [ -f "$folder/home" ]; then cat "$folder/home"; else echo "$folder"; fi
}

# A password of letters and digits, from the system's random source.
new_password() {
  head -c 32 /dev/urandom | base64 | tr -d '/+=\n'
}

# A connection string value, quoted when it holds a blank, a quote or a backslash.
conninfo_value() {
  case "$1" in
    *[[:space:]\'\\]* | "")
      local escaped="${1//\\/\\\\}"
      printf "'%s'" "${escaped//\'/\\\'}"
      ;;
    *) printf '%s' "$1" ;;
  esac
}

# A password file field: colons and backslashes escaped.
pgpass_field() {
  local escaped="${1//\\/\\\\}"
  printf '%s' "${escaped//:/\\:}"
}

# A string constant of the server's configuration file.
config_string() {
  local escaped="${1//\\/\\\\}"
  printf "'%s'" "${escaped//\'/\'\'}"
}

# Removes a folder of ours: one without our marker is left alone, since the caller may have named
# the wrong folder.
remove_folder() {
  local folder="$1"
  [ -e "$folder" ] || return 0
  if [ ! -e "$folder/$marker" ] && [ -n "$(ls -A "$folder")" ]; then
    fail "$folder is not a test server's folder; not removing it"
  fi
  rm -rf "$folder"
}

# The port of the pooler in front of a server on `port`: beside every folder's own server port.
pooler_port_of() {
  echo $(($1 + 20000))
}

stop_pooler() {
  local home="$1"
  [ -f "$home/pgbouncer.pid" ] || return 0
  local pid
  pid=$(cat "$home/pgbouncer.pid")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$home/pgbouncer.pid"
}

start_pooler() {
  local home="$1" port="$2" pooler_port="$3"
  shift 3
  (
    umask 077
    # Its own file of the roles' passwords, with which it logs in to the server for its clients.
    for entry in "$@"; do
      printf '"%s" "%s"\n' "${entry%%:*}" "${entry#*:}"
    done >"$home/pgbouncer.users"
    cat >"$home/pgbouncer.ini" <<EOF
[databases]
* = host=$home port=$port

[pgbouncer]
listen_addr =
listen_port = $pooler_port
unix_socket_dir = $home
auth_type = scram-sha-256
auth_file = $home/pgbouncer.users
pool_mode = transaction
default_pool_size = 10
max_db_connections = 10
max_client_conn = 1000
logfile = $home/pgbouncer.log
pidfile = $home/pgbouncer.pid
EOF
  )
  if [ "$(id -u)" -eq 0 ]; then
    chown "$(stat -c %U "$home/data"):" "$home/pgbouncer.users" "$home/pgbouncer.ini"
  fi
  if ! (cd "$home" && as_owner_of "$home/data" pgbouncer -d -q "$home/pgbouncer.ini"); then
    cat "$home/pgbouncer.log" >&2 || true
    fail "the pooler in front of $home/data does not start"
  fi
  for _ in $(seq 200); do
    [ -S "$home/.s.PGSQL.$pooler_port" ] && return 0
    sleep 0.05
  done
  cat "$home/pgbouncer.log" >&2 || true
  fail "the pooler in front of $home/data does not listen"
}

stop_server() {
  local folder="$1"
  [ -e "$folder" ] || return 0
  local home
  home=$(home_of "$folder")
  stop_pooler "$home"
  if [ -f "$home/data/postmaster.pid" ]; then
    # A server that is not running any more (a killed run) leaves its pid file behind; pg_ctl
    # then reports that, and the folder goes all the same.
    (cd "$home" && as_owner_of "$home/data" "$pg_bin/pg_ctl" stop -D "$home/data" -m fast -w \
      >/dev/null 2>&1) || true
    if (cd "$home" && as_owner_of "$home/data" "$pg_bin/pg_ctl" status -D "$home/data" \
      >/dev/null 2>&1); then
      fail "the server in $home/data does not stop"
    fi
  fi
  if [ "$home" != "$folder" ]; then remove_folder "$home"; fi
  remove_folder "$folder"
}

start_server() {
  local folder="$1" port="${2:-}"
  if [ -z "$port" ]; then port=$(port_of "$folder"); fi
  case "$port" in
    '' | *[!0-9]*) fail "the port must be a number: $port" ;;
  esac

  stop_server "$folder"
  mkdir -p "$folder"
  touch "$folder/$marker"
  # Only the owner and root reach the password file and the socket.
  chmod 0700 "$folder"

  local user=""
  if [ "$(id -u)" -eq 0 ]; then
    user=$(server_user)
    chown "$user:" "$folder" "$folder/$marker"
  fi
  local home
  home=$(cluster_home "$folder" "$user" "$port")

  local password workstation_password administrator_password
  password=$(new_password)
  workstation_password=$(new_password)
  administrator_password=$(new_password)
  (
    umask 077
    printf '%s\n' "$password" >"$home/pwfile"
  )
  if [ -n "$user" ]; then chown "$user:" "$home/pwfile"; fi

  if ! (cd "$home" && as_owner_of "$home" "$pg_bin/initdb" -D "$home/data" -U "$superuser" \
    --pwfile="$home/pwfile" --auth-local=scram-sha-256 --auth-host=reject --no-sync \
    --encoding=UTF8 --locale=C >"$home/initdb.log" 2>&1); then
    rm -f "$home/pwfile"
    cat "$home/initdb.log" >&2
    fail "initdb failed in $home/data"
  fi
  rm -f "$home/pwfile"

  # A throwaway cluster: nothing needs to survive a crash, and it only needs a little memory, but
  # room for many connections at once.
  cat >>"$home/data/postgresql.conf" <<EOF

listen_addresses = ''
port = $port
unix_socket_directories = $(config_string "$home")
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 16MB
max_connections = 300
EOF

  if ! (cd "$home" && as_owner_of "$home" "$pg_bin/pg_ctl" start -D "$home/data" \
    -l "$home/server.log" -w -t 60 >/dev/null); then
    cat "$home/server.log" >&2 || true
    fail "the server in $home/data does not start"
  fi

  local pooler_port
  pooler_port=$(pooler_port_of "$port")
  local roles=("$superuser:$password" "$workstation:$workstation_password"
    "$administrator:$administrator_password")
  (
    umask 077
    for entry in "${roles[@]}"; do
      for each_port in "$port" "$pooler_port"; do
        printf '%s:%s:*:%s:%s\n' "$(pgpass_field "$home")" "$each_port" "${entry%%:*}" \
          "${entry#*:}"
      done
    done >"$folder/pgpass"
  )
  local conninfo
  conninfo=$(printf 'host=%s port=%s dbname=postgres user=%s' "$(conninfo_value "$home")" "$port" \
    "$superuser")
  # The passwords go to the server on standard input, never on a command line.
  if ! PGPASSFILE="$folder/pgpass" "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 "$conninfo" \
    >"$home/roles.log" 2>&1 <<EOF; then
CREATE ROLE tobri_owner NOLOGIN;
CREATE ROLE tobri_menu NOLOGIN;
CREATE ROLE tobri_admin NOLOGIN;
CREATE ROLE $workstation LOGIN PASSWORD '$workstation_password' IN ROLE tobri_menu;
CREATE ROLE $administrator LOGIN PASSWORD '$administrator_password' IN ROLE tobri_admin;
CREATE EXTENSION pgcrypto SCHEMA public;
EOF
    cat "$home/roles.log" >&2
    fail "the roles of the store cannot be made in $home/data"
  fi
  start_pooler "$home" "$port" "$pooler_port" "${roles[@]}"
  printf '%s\n' "$conninfo" >"$folder/conninfo"
  printf 'host=%s port=%s dbname=postgres user=%s\n' "$(conninfo_value "$home")" "$pooler_port" \
    "$superuser" >"$folder/pooled_conninfo"
  echo "test_server: running on $home, port $port, its pooler on port $pooler_port"
}

[ $# -ge 2 ] || usage
# The folder's path names the socket's folder in the connection string, so it must be absolute.
folder="$2"
case "$folder" in
  /*) ;;
  *) folder="$PWD/$folder" ;;
esac
case "$1" in
  start)
    [ $# -le 3 ] || usage
    start_server "$folder" "${3:-}"
    ;;
  stop)
    [ $# -eq 2 ] || usage
    stop_server "$folder"
    ;;
  *) usage ;;
esac
