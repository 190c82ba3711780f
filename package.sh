#!/usr/bin/env bash
# Builds the Debian package of Orvata/1040 with CPack in build-package/:
#   ./package.sh      ->  build-package/orvata_1.0_<arch>.deb
# Install it with `sudo dpkg -i build-package/orvata_*.deb`, remove it with
# `sudo dpkg -r orvata`.
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
"$src/scripts/deps.sh" run
cmake -S "$src" -B "$src/build-package" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVATA_TESTS=OFF -DORVATA_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$src/build-package" --target package -j "$(nproc)"
ls "$src"/build-package/orvata_*.deb
