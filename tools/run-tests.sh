#!/usr/bin/env bash
# Installs what is needed, builds (program, tests, benchmarks) and runs the whole
# test suite twice: on the embedded SQLite database, then on a throwaway
# PostgreSQL server started here on a loopback port and removed afterwards.
# Both runs print through a private print spooler (tools/print-queues.sh).
# Each time every case runs in a process of its own (ctest), and then every
# test program runs whole, all its cases in one process, so that no case
# depends on what ran before it. Then every benchmark runs once on a small
# generated home of that engine, so that one that no longer runs fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/packages.sh

# The tests print through named queues of a print spooler of this run's own:
# the rest of the script runs beside it, and it is gone when the script ends.
if [ -z "${TRALVIO_TEST_PRINT_DIR:-}" ]; then
  exec bash tools/print-queues.sh bash tools/run-tests.sh "$@"
fi

bash tools/build.sh

JOBS=$(nproc)

# Runs every test program of build/tests whole, side by side; shows the output
# of those that fail and fails when one does.
run_whole() {
  local logs failed=0 pids=() names=()
  logs=$(mktemp -d /tmp/tralvio-whole.XXXXXX)
  while IFS= read -r prog; do
    QT_QPA_PLATFORM=offscreen "$prog" --gtest_brief=1 >"$logs/$(basename "$prog").log" 2>&1 &
    pids+=($!)
    names+=("$prog")
  done < <(find build/tests -type f -perm -u+x -name 'test_*' | sort)
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      failed=1
      echo "-- ${names[$i]} falló ejecutado completo:"
      grep -v '^This plugin does not support' "$logs/$(basename "${names[$i]}").log" | tail -n 60
    fi
  done
  rm -rf "$logs"
  return "$failed"
}

# Runs every benchmark once (TRALVIO_BENCH_ONCE: one iteration each, at small
# sizes, no time judged), each in a process of its own as bench/run-table.sh
# runs them, then all of them in one process (each leaves the process as it
# found it), on a small home generated in the folder $1, which holds its
# DATA.INI already when the home is a server's: a benchmark that throws or
# ends with an error fails the run. The searches over a million articles run
# on the same small home. Then the whole list runs once more in one process:
# a benchmark that posts takes its rows away again, so that run must leave
# every table with the rows it found ($2, the server's database, when the
# home is a server's).
run_benchmarks() {
  local home=$1 database=${2:-} log name pass failed=0 before
  log=$(mktemp /tmp/tralvio-bench.XXXXXX.log)
  if ! TRALVIO_HOME="$home" build/bench/tralvio_datagen --articulos 2000 --clientes 500 --lineas 10000 \
    --cxc 2000 >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    return 1
  fi
  while IFS= read -r name; do
    if ! TRALVIO_BENCH_ONCE=1 TRALVIO_BENCH_HOME="$home" TRALVIO_BENCH_MILLION_HOME="$home" \
      build/bench/tralvio_bench --benchmark_filter="^${name}\$" --benchmark_min_time=0.000001 >"$log" 2>&1; then
      failed=1
      echo "-- el benchmark $name falló:"
      grep -v '^This plugin does not support' "$log" | tail -n 20
    fi
  done < <(TRALVIO_BENCH_ONCE=1 build/bench/tralvio_bench --benchmark_list_tests 2>/dev/null)
  for pass in 1 2; do
    [ "$pass" = 2 ] && before=$(row_counts "$home" "$database")
    if ! TRALVIO_BENCH_ONCE=1 TRALVIO_BENCH_HOME="$home" TRALVIO_BENCH_MILLION_HOME="$home" \
      build/bench/tralvio_bench --benchmark_min_time=0.000001 >"$log" 2>&1; then
      failed=1
      echo "-- los benchmarks en un solo proceso fallaron (vuelta $pass):"
      grep -v '^This plugin does not support' "$log" | tail -n 20
    fi
  done
  if ! diff <(echo "$before") <(row_counts "$home" "$database") >"$log"; then
    failed=1
    echo "-- los benchmarks dejaron filas en la base (antes <, despues >):"
    cat "$log"
  fi
  rm -f "$log"
  return "$failed"
}

# The rows of each table of the home in $1 (of the server's database $2 when
# given), "TABLE COUNT" a line. Left out: the purchases and transfers each
# process makes to post and keeps, the report runs' stamps and the search
# index's own tables, which grow and shrink as the engine merges them.
row_counts() {
  if [ -z "${2:-}" ]; then
    python3 - "$1/$(sed -n 's/^DATABASE=//p' "$1/DATA.INI" | tr -d '\r').db" <<'EOF'
import sqlite3, sys
db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)
for (t,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"):
    print(t.upper(), db.execute('SELECT COUNT(*) FROM "%s"' % t.replace('"', '""')).fetchone()[0])
EOF
  else
    runuser -u postgres -- "$PGBIN/psql" -h "$PGDIR" -p "$PGPORT" -U postgres -d "$2" -Atc \
      "SELECT UPPER(table_name) || ' ' || (xpath('/row/c/text()', query_to_xml(format('SELECT COUNT(*) AS c FROM %I', table_name), false, true, '')))[1]::text FROM information_schema.tables WHERE table_schema = 'public' AND table_type = 'BASE TABLE' ORDER BY 1"
  fi | grep -Ev '^(COMPRAS_|TRASLADOS_|IDREPORTES |ARTICULOS_TRIGRAMAS)' || true
}

echo "== Pruebas sobre SQLite"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS")
echo "== Programas de prueba completos sobre SQLite"
run_whole
echo "== Cada benchmark una vez sobre SQLite"
BENCH_HOME=$(mktemp -d /tmp/tralvio-bench.XXXXXX)
run_benchmarks "$BENCH_HOME"
rm -rf "$BENCH_HOME"

echo "== Pruebas sobre PostgreSQL"
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
PGDIR=$(mktemp -d /tmp/tralvio-pg.XXXXXX)
PGPORT=${TRALVIO_PG_PORT:-55432}
chown postgres "$PGDIR"
stop_pg() {
  runuser -u postgres -- "$PGBIN/pg_ctl" -D "$PGDIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PGDIR"
}
trap stop_pg EXIT
# The C collation orders text by character codes: only the program's own
# collation can then give the Spanish order the tests expect.
runuser -u postgres -- "$PGBIN/initdb" -D "$PGDIR/data" -A trust -U postgres -E UTF8 --locale=C >/dev/null
runuser -u postgres -- "$PGBIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/log" -w -t 600 \
  -o "-p $PGPORT -k $PGDIR -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
  start >/dev/null
(cd build && QT_QPA_PLATFORM=offscreen TRALVIO_TEST_PG="127.0.0.1:$PGPORT" ctest --output-on-failure -j "$JOBS")
echo "== Programas de prueba completos sobre PostgreSQL"
TRALVIO_TEST_PG="127.0.0.1:$PGPORT" run_whole
# A restart of the server ends every session on it, so the case that restarts
# it under a live workstation runs alone, once the others are done.
echo "== Una estacion viva a traves de un reinicio del servidor (PostgreSQL)"
(cd build && QT_QPA_PLATFORM=offscreen TRALVIO_TEST_PG="127.0.0.1:$PGPORT" \
  TRALVIO_TEST_PG_RESTART="runuser -u postgres -- $PGBIN/pg_ctl -D $PGDIR/data -l $PGDIR/log -w -t 600 restart -m fast" \
  tests/inventory/entry/test_inventory_entry --gtest_brief=1 \
  --gtest_filter='Holds.ALiveClerkKeepsHerDocumentWhenHerConnectionDrops')
echo "== Cada benchmark una vez sobre PostgreSQL"
BENCH_HOME=$(mktemp -d /tmp/tralvio-bench.XXXXXX)
runuser -u postgres -- "$PGBIN/createdb" -h "$PGDIR" -p "$PGPORT" -U postgres tralvio_bench
printf '[CONNECTION]\nSERVER=127.0.0.1:%s\nDATABASE=tralvio_bench\nUSUARIO=postgres\n' "$PGPORT" >"$BENCH_HOME/DATA.INI"
TRALVIO_HOME="$BENCH_HOME" build/tralvio --crear-demo >/dev/null
run_benchmarks "$BENCH_HOME" tralvio_bench
rm -rf "$BENCH_HOME"

# ---- Sanitizers: the test suite built with AddressSanitizer (leaks included)
# and UndefinedBehaviorSanitizer in build-asan/, run on SQLite. Only the tests
# are built, without optimising beyond -O1; any report fails the run.
echo "== Pruebas con AddressSanitizer y UndefinedBehaviorSanitizer (SQLite)"
ASAN_LAUNCHER=()
command -v ccache >/dev/null && ASAN_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true  # as tools/build.sh says
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${ASAN_LAUNCHER[@]}" \
  -DTRALVIO_BUILD_BENCH=OFF -DTRALVIO_BUILD_FUZZ=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan --parallel "$JOBS"
(cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$JOBS")
