#!/usr/bin/env bash
# Configures and builds into build/ (through ccache when it is installed, so
# that a rebuild of an unchanged file costs nothing): everything, or only the
# targets named (tools/build.sh tralvio: the program and what it links).
set -euo pipefail
cd "$(dirname "$0")/.."
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Paths inside the checkout reach the cache relative to it, so a clone in
# another folder (a CI run's) finds what an earlier build compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" >/dev/null
TARGETS=()
for t in "$@"; do TARGETS+=(--target "$t"); done
cmake --build build --parallel "$(nproc)" "${TARGETS[@]}"
