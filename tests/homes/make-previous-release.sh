#!/usr/bin/env bash
# Makes the stored homes of the release before plain numbering (commit
# a20b7c3, the last whose homes remembered runs of numbers in use), as
# tests/support/storedhome.h loads them: that release's own demo home, with
# objects of an office's own added by SQL (office-objects-*.sql) and a run of
# numbers it remembered over numbers let go since (stale-run.sql).
#   bash tests/homes/make-previous-release.sh OLD_TRALVIO HOST:PORT
# OLD_TRALVIO is the program built from that commit (a worktree of its own:
# git worktree add /tmp/oldrel a20b7c3; cmake --build ... --target tralvio);
# HOST:PORT a PostgreSQL server the user postgres reaches without a password.
set -euo pipefail
OLD=$1
SERVER=$2
HERE=$(cd "$(dirname "$0")" && pwd)
NAME=previous-release
WORK=$(mktemp -d /tmp/tralvio-home.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
HOST=${SERVER%:*}
PORT=${SERVER##*:}
DB=tralvio_previous_release

# SQLite: the demo home, its main file and the accounting sibling.
mkdir "$WORK/sqlite"
TRALVIO_HOME="$WORK/sqlite" QT_QPA_PLATFORM=offscreen "$OLD" --crear-demo >/dev/null
sqlite3 "$WORK/sqlite/Sistema_Kav.db" <"$HERE/office-objects-sqlite.sql"
sqlite3 "$WORK/sqlite/Sistema_Kav.db" <"$HERE/stale-run.sql"
sqlite3 "$WORK/sqlite/Sistema_Kav.db" .dump | zstd -19 -q -o "$HERE/$NAME-sqlite.sql.zst" -f
sqlite3 "$WORK/sqlite/VoduroravOru.db" .dump | zstd -19 -q -o "$HERE/$NAME-sqlite-sibling.sql.zst" -f

# PostgreSQL: the demo filling an empty database, dumped as plain SQL with
# its rows as INSERTs (the loader runs it through an ordinary connection: no
# COPY from the client, no psql commands).
psql -h "$HOST" -p "$PORT" -U postgres -q -c "DROP DATABASE IF EXISTS $DB" -c "CREATE DATABASE $DB TEMPLATE template0"
mkdir "$WORK/pg"
printf '[CONNECTION]\nSERVER=%s\nDATABASE=%s\nUSUARIO=postgres\n' "$SERVER" "$DB" >"$WORK/pg/DATA.INI"
TRALVIO_HOME="$WORK/pg" QT_QPA_PLATFORM=offscreen "$OLD" --crear-demo >/dev/null
psql -h "$HOST" -p "$PORT" -U postgres -d "$DB" -q -v ON_ERROR_STOP=1 -f "$HERE/office-objects-postgres.sql"
psql -h "$HOST" -p "$PORT" -U postgres -d "$DB" -q -v ON_ERROR_STOP=1 -f "$HERE/stale-run.sql"
pg_dump -h "$HOST" -p "$PORT" -U postgres --no-owner --no-privileges --inserts "$DB" \
  | grep -v -e '^\\' -e '^--' -e '^$' | zstd -19 -q -o "$HERE/$NAME-postgres.sql.zst" -f
psql -h "$HOST" -p "$PORT" -U postgres -q -c "DROP DATABASE $DB"
