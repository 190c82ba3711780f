#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/fuzz_*.cpp) with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs each for the given
# number of seconds (default 600), all at once. Corpora and crashing inputs
# are kept in fuzz-out/<target>/; copy a crash into tests/data/fuzz/<target>/
# to keep it as a regression test.
# Usage: ./fuzz.sh [seconds-per-target] [target ...]
set -euo pipefail
cd "$(dirname "$0")"
secs="${1:-600}"
shift || true
scripts/deps.sh fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVATA_FUZZ=ON -DORVATA_TESTS=OFF -DORVATA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
pids=()
for t in "${targets[@]}"; do
  out="fuzz-out/$t"
  mkdir -p "$out/corpus" "$out/crashes"
  seeds=()
  [ -d "tests/data/fuzz/${t#fuzz_}" ] && seeds+=("tests/data/fuzz/${t#fuzz_}")
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/tests/fuzz/$t" -max_total_time="$secs" -max_len=20000 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/crashes/" "$out/corpus" "${seeds[@]}" >"$out/log.txt" 2>&1 &
  pids+=($!)
  echo "$t: running for ${secs}s, log in $out/log.txt"
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: no finding ($(grep -o 'Done [0-9]* runs in [0-9]* second' "fuzz-out/${targets[$i]}/log.txt" | tail -1))"
  else
    echo "${targets[$i]}: FINDING, see fuzz-out/${targets[$i]}/crashes/ and log.txt"
    status=1
  fi
done
exit $status
