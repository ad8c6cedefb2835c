#!/bin/sh
# SPDX-License-Identifier: MIT
# The window's manners under a virtual display: it opens as large as it was left, and F11 switches
# full screen and keeps the choice for the next start. Skips (exit 77) without Xvfb or xdotool.
set -u
game=$1
work=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
command -v xdotool >/dev/null 2>&1 || { echo "window_manners: skipped: xdotool is not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
data="$work/data"
saved() { "$game" --saves --data-dir "$data" | awk -F '\t' -v k="$1" '$1 == k { print $3 }'; }
printf 'set int ConsentAd 1\nset int WindowWidth 900\nset int WindowHeight 600\n' >"$work/set.scenario"
"$game" --headless --scenario "$work/set.scenario" --data-dir "$data" >/dev/null || exit 1
# Opened without --size, the window takes the size it was left at, and leaves it so again.
SDL_AUDIODRIVER=dummy sh "$root/scripts/virtual-display.sh" 1600x900 \
  "$game" --scene MainMenuVedUvaved --seconds 1 --data-dir "$data" >"$work/first.log" 2>&1
code=$?
[ $code -eq 77 ] && { cat "$work/first.log"; exit 77; }
[ $code -eq 0 ] || { echo "window_manners: the first run failed ($code)"; cat "$work/first.log"; exit 1; }
[ "$(saved WindowWidth)x$(saved WindowHeight)" = 900x600 ] || {
  echo "window_manners: expected the window left at 900x600, found $(saved WindowWidth)x$(saved WindowHeight)"; exit 1; }
# F11 in the window: full screen, saved for the next start.
SDL_AUDIODRIVER=dummy sh "$root/scripts/virtual-display.sh" 1600x900 sh -c '
  "$1" --scene MainMenuVedUvaved --seconds 3 --data-dir "$2" & pid=$!
  xdotool search --sync --name roadhaul windowfocus --sync key F11
  wait $pid' sh "$game" "$data" >"$work/second.log" 2>&1 || { echo "window_manners: the second run failed"; cat "$work/second.log"; exit 1; }
[ "$(saved Fullscreen)" = 1 ] || { echo "window_manners: expected Fullscreen 1 after F11, found '$(saved Fullscreen)'"; exit 1; }
echo "window_manners: the window keeps its size and its full screen"
