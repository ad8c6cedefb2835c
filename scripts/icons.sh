#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the program's icon in the sizes desktops ask for from its one drawing, packaging/roadhaul.svg:
# packaging/icons/roadhaul-N.png for N = 48, 64, 128, 256, and the window's own icon
# (content/pictures/ui/icon.png, 64 px). Run it after a change to the drawing and commit what it wrote.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v rsvg-convert >/dev/null; then
  echo "icons: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 2
fi
mkdir -p "$here/packaging/icons"
for n in 48 64 128 256; do
  rsvg-convert -w "$n" -h "$n" "$here/packaging/roadhaul.svg" -o "$here/packaging/icons/roadhaul-$n.png"
done
cp "$here/packaging/icons/roadhaul-64.png" "$here/content/pictures/ui/icon.png"
