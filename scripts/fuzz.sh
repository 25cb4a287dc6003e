#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan/UBSan) and fuzzes the reading of saved data for the
# given number of seconds (default 60), from the seed corpus in fuzz/corpus/save. New inputs collect in
# build/fuzz/corpus; a crash leaves its input in build/fuzz/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
./scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus
cd build/fuzz
UBSAN_OPTIONS=print_stacktrace=1 ./fuzz/save_reading_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 corpus ../../fuzz/corpus/save
