#!/usr/bin/env bash
# Builds and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh bench  # the terminal benchmarks run beside vim
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target orvata_bench -j "$(nproc)"
./build/tests/orvata_bench "$@"
