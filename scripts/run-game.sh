#!/usr/bin/env bash
# Builds the release game and runs it: a window when a display is there, a headless autoplay demo otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target matchfall
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/matchfall "$@"
fi
echo "No display: running a headless autoplay demo of three levels." >&2
exec ./build/release/app/matchfall --headless --autoplay --levels 3 --trace /dev/stdout "$@"
