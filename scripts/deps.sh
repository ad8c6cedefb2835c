#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages roadhaul builds and runs with, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev libsdl2-dev libepoxy-dev libgles-dev libegl-dev
  libsqlite3-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
