#!/usr/bin/env bash
# Builds the external-table reader's fuzz target with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs it for SECONDS
# (default 600) on one core, at low priority. The corpus starts from tables
# the reader's own writer makes plus the saved damaged sets; an input that
# crashes is written to build-fuzz/ and belongs, once mended, in
# tests/platform/dbf/damaged/, where the ordinary test suite reads it.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-600}
command -v clang++ >/dev/null || { echo "clang++ no esta instalado" >&2; exit 1; }
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S tests/platform/dbf/fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" >/dev/null
cmake --build build-fuzz
[ -x build-fuzz/fuzz_dbf ] || { echo "clang no tiene libFuzzer" >&2; exit 1; }
rm -rf build-fuzz/corpus
build-fuzz/dbf_fuzz_seeds build-fuzz/corpus
cp tests/platform/dbf/damaged/*.bin build-fuzz/corpus/
chmod u+w build-fuzz/corpus/*
exec nice -n 10 build-fuzz/fuzz_dbf -max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix=build-fuzz/ build-fuzz/corpus
