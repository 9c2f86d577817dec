#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the game and the tests need; does nothing when all are there.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libwayland-dev libpng-dev zlib1g-dev
  libfontconfig-dev libx11-dev libxext-dev libxcb1-dev libcairo2-dev gettext
  fonts-liberation2 fonts-dejavu-core
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xdotool imagemagick x11-utils x11-xserver-utils sox xdg-utils python3
  desktop-file-utils appstream librsvg2-bin openbox dpkg-dev lintian man-db
  weston libegl1 libegl-mesa0 libgl1-mesa-dri
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
