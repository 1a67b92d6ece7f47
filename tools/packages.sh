#!/usr/bin/env bash
# Debian packages the program, its tests and its benchmarks need.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev libsodium-dev libsqlite3-dev libzstd-dev libpq-dev libxcb1-dev
  postgresql xvfb xauth poppler-utils python3 python3-openpyxl python3-dbf
  fonts-liberation fonts-dejavu-core clang-format ccache
  cups cups-client printer-driver-cups-pdf libcups2-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
