#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 and is not yet installed:
# as root directly, otherwise through sudo.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev
  libgl1-mesa-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri
  libturbojpeg0-dev libjpeg62-turbo-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-apps imagemagick fonts-dejavu-core libfreetype-dev libfontconfig-dev
  openarena-data assimp-utils libassimp-dev lib3ds-dev assimp-testmodels unzip
  locales
  fonts-wqy-microhei
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" = 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
