#!/usr/bin/env bash
# Builds Orvata/1040 if needed and starts it in its working directory
# (ORVATA_HOME, by default ~/Orvata1040), where returns and settings live.
set -euo pipefail
src="$(cd "$(dirname "$0")" && pwd)"
"$src/scripts/deps.sh" run
cmake -S "$src" -B "$src/build-run" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVATA_TESTS=OFF >/dev/null
cmake --build "$src/build-run" --target orvata -j "$(nproc)" >/dev/null
home="${ORVATA_HOME:-$HOME/Orvata1040}"
mkdir -p "$home"
# Delivered files go in only when missing; the user's own are never replaced.
if [ -d "$src/build-run/data" ]; then
  for f in "$src"/build-run/data/*; do
    [ -e "$f" ] || continue
    [ -e "$home/$(basename "$f")" ] || cp "$f" "$home/"
  done
fi
cd "$home"
exec "$src/build-run/orvata" "$@"
