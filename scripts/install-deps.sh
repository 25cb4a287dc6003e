#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when some are missing.
# With --fuzz, also clang and libFuzzer's runtime for the fuzz preset; with --arm64, also the cross
# compiler, the emulator and the :arm64 libraries of the ARM64 build.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libbullet-dev libfreetype-dev nlohmann-json3-dev libbz2-dev
  libimgui-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-noto-cjk fonts-noto-color-emoji
  xvfb xauth xdotool x11-apps netpbm libgl1-mesa-dri libegl1 libgles-dev libegl-dev libgl-dev mesa-utils
  bzip2 coreutils default-jdk-headless
)
arm64=false
case "${1:-}" in
  --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
  --arm64)
    arm64=true
    packages+=(g++-aarch64-linux-gnu qemu-user-static openjdk-17-jre-headless:arm64)
    for p in libsdl2-dev libbullet-dev libfreetype-dev libbz2-dev libimgui-dev libstb-dev libgtest-dev \
             libgmock-dev libgles-dev libegl-dev; do
      packages+=("$p:arm64")
    done
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
if $arm64 && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo[@]}" dpkg --add-architecture arm64
fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
