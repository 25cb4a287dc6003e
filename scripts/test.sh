#!/usr/bin/env bash
# Builds the developer configuration and runs every test. With --asan, the sanitizer build instead; with
# --arm64, the ARM64 cross build, its tests run under the qemu emulator.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=dev
case "${1:-}" in
  --asan) preset=asan ;;
  --arm64) preset=arm64 ;;
esac
if [ "$preset" = arm64 ]; then ./scripts/install-deps.sh --arm64; else ./scripts/install-deps.sh; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
