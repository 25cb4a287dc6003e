#!/usr/bin/env bash
# Builds the developer configuration and runs every test. With --asan, the sanitizer build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
preset=dev
[ "${1:-}" = "--asan" ] && preset=asan
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
