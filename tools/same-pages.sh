#!/usr/bin/env bash
# Prints every report of one office (build/tests/tralvio_samepages) on the
# embedded database and on each PostgreSQL server named, and compares their
# pages cell by cell with the embedded database's.
# Usage: bash tools/same-pages.sh [host:port ...]   (servers as TRALVIO_TEST_PG names them)
# The pages stay in build/same-pages/<engine>/, one file per report.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/tests/tralvio_samepages
[ -x "$bin" ] || cmake --build build --target tralvio_samepages
out=build/same-pages
rm -rf "$out"
run() {  # name, then TRALVIO_TEST_PG's value (empty: the embedded database)
  mkdir -p "$out/$1"
  TRALVIO_SAMEPAGES_OUT="$out/$1" TRALVIO_TEST_PG="$2" QT_QPA_PLATFORM=offscreen "$bin" >"$out/$1.log" 2>&1 \
    || { echo "$1: the run failed (see $out/$1.log)"; tail -20 "$out/$1.log"; exit 1; }
}
run sqlite ""
for pg in "$@"; do run "pg-${pg//[:.]/_}" "$pg"; done
python3 tools/same-pages-compare.py "$out" sqlite
