#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when some are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libbullet-dev libfreetype-dev nlohmann-json3-dev libbz2-dev
  libimgui-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-noto-cjk fonts-noto-color-emoji
  xvfb xauth xdotool x11-apps netpbm libgl1-mesa-dri libegl1 libgles-dev libegl-dev libgl-dev mesa-utils
  bzip2 coreutils default-jdk-headless
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
