#!/usr/bin/env bash
# Installs what is needed, builds the program alone (tests and benchmarks are
# built by tools/run-tests.sh), creates the demo database (first time only) in
# demo/ and starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/packages.sh
bash tools/build.sh tralvio
export TRALVIO_HOME="$PWD/demo"
mkdir -p "$TRALVIO_HOME"
if [ ! -f "$TRALVIO_HOME/Sistema_Kav.db" ]; then
  QT_QPA_PLATFORM=offscreen ./build/tralvio --crear-demo
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla gráfica: se inicia Tralvio dentro de xvfb-run (pantalla virtual)."
  echo "Para verlo, ejecute este comando desde un escritorio."
  exec xvfb-run -a ./build/tralvio
fi
exec ./build/tralvio
