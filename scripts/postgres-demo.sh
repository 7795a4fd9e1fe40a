# Sourced by scripts/demo --postgres with $host and the host's options in "$@".
folder="$HOME/.korva-demo"
scale=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --db) folder="${args[i + 1]:-$folder}" ;;
    --db=*) folder="${args[i]#--db=}" ;;
    --scale) scale="${args[i + 1]:-}" ;;
    --scale=*) scale="${args[i]#--scale=}" ;;
  esac
done
mkdir -p "$folder"
folder="$(cd "$folder" && pwd)"
pg="$folder/postgresql"
share="$root/share/postgresql"

fail() { echo "scripts/demo --postgres: $*" >&2; exit 1; }

bin="$( (ls -d /usr/lib/postgresql/*/bin 2>/dev/null || true) | sort -V | tail -1)"
[ -x "$bin/initdb" ] || fail "PostgreSQL não instalado (pacote postgresql; rode scripts/install-deps)."
[ -f "/usr/share/postgresql/$(basename "$(dirname "$bin")")/extension/orafce.control" ] ||
  fail "PostgreSQL sem a extensão orafce (pacote postgresql-15-orafce; rode scripts/install-deps)."
driver="$( (ls /usr/lib/*/odbc/psqlodbcw.so /usr/lib/odbc/psqlodbcw.so 2>/dev/null || true) | head -1)"
[ -n "$driver" ] || fail "Driver ODBC do PostgreSQL não instalado (pacote odbc-postgresql; rode scripts/install-deps)."

# PostgreSQL refuses to run as root: as root the cluster belongs to the postgres user.
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(runuser -u postgres --)
  runuser -u postgres -- test -x "$folder" ||
    fail "como root, o servidor roda como o usuário postgres, que não alcança $folder: use --db numa pasta ao alcance dele (ex.: /tmp/korva-demo)."
fi
pg_run() { "${as_owner[@]}" "$@"; }
psql_owner() { PGPASSWORD="$(cat "$pg/senha-dono")" psql -X -q -v ON_ERROR_STOP=1 -h "$pg" -U korva -d korva "$@"; }

fresh=0
if [ ! -d "$pg/data" ]; then
  fresh=1
  mkdir -p "$pg"
  chmod 700 "$pg"
  for name in senha-dono senha-demo senha-papel; do
    [ -s "$pg/$name" ] || (umask 077; od -An -N16 -tx1 /dev/urandom | tr -d ' \n' > "$pg/$name")
  done
  [ ${#as_owner[@]} -eq 0 ] || chown -R postgres "$pg"
  pg_run "$bin/initdb" -D "$pg/data" -U korva --pwfile="$pg/senha-dono" -A scram-sha-256 \
    -E UTF8 --locale=C >/dev/null
fi
# A run that was killed may have left it running: then it is used as it is.
pg_run "$bin/pg_ctl" -D "$pg/data" status >/dev/null 2>&1 ||
  pg_run "$bin/pg_ctl" -D "$pg/data" -l "$pg/servidor.log" -w \
    -o "-k $pg -c listen_addresses= -p 5432" start >/dev/null
trap 'pg_run "$bin/pg_ctl" -D "$pg/data" -m fast -w stop >/dev/null' EXIT

if [ "$fresh" -eq 1 ]; then
  # Oracle's order (binary) and its UPPER and LOWER of accented letters.
  PGPASSWORD="$(cat "$pg/senha-dono")" psql -X -q -h "$pg" -U korva -d postgres \
    -c "CREATE DATABASE korva TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'" >/dev/null
  psql_owner -f "$share/korva-esquema.sql" -f "$share/korva-rotinas.sql" >/dev/null
  psql_owner -v usuario="${KORVA_DEMO_USER:-DEMO}" -v senha="$(cat "$pg/senha-demo")" \
    -v senha_papel="$(cat "$pg/senha-papel")" -f "$share/korva-papeis.sql" >/dev/null
fi
if [ "$fresh" -eq 1 ] || [ -n "$scale" ]; then
  # The demo data as the test server generates it, then copied row by row.
  echo "Gerando os dados de demonstração e carregando-os no PostgreSQL..." >&2
  KORVA_DRIVER=servidor-teste "$host" --db "$folder" ${scale:+--scale "$scale"} \
    --csv "$pg/geracao.csv" >/dev/null 2>&1 || fail "dados de demonstração não gerados em $folder."
  rm -f "$pg/geracao.csv"
  PGPASSWORD="$(cat "$pg/senha-dono")" "$share/korva-carga-demo" "$folder" -h "$pg" -U korva \
    -d korva
fi

# The host's own connection, as the ERP's: the login DEMO, which takes the role KORVA_USER
# (PostgreSQL's name for the login is in lower case).
login="$(echo "${KORVA_DEMO_USER:-DEMO}" | tr '[:upper:]' '[:lower:]')"
args=()
skip=0
for a in "$@"; do
  if [ "$skip" -eq 1 ]; then skip=0; continue; fi
  case "$a" in --scale) skip=1; continue ;; --scale=*) continue ;; esac
  args+=("$a")
done
set +e
KORVA_ROLE_PASSWORD="$(cat "$pg/senha-papel")" KORVA_DIALECT="" "$host" --db "$folder" "${args[@]}" \
  --odbc "DRIVER={$driver};Servername=$pg;Port=5432;Database=korva;UID=$login;PWD={$(cat "$pg/senha-demo")}"
status=$?
set -e
exit "$status"
