#!/bin/sh
# SPDX-License-Identifier: MIT
# A short drive of truck parking level 0 played in a window under a virtual display, with the
# autopilot at the wheel and --record on, then replayed headless: the replay must reach the same
# state (scene, HUD result, saves, the truck within 1 mm). Skips (exit 77) when no virtual display
# can start.
set -u
game=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
root=$(cd "$(dirname "$0")/../.." && pwd)
SDL_AUDIODRIVER=dummy sh "$root/scripts/virtual-display.sh" 1024x768 \
  "$game" --play 4:0 --autopilot --record "$work/drive.scenario" --seconds 11 --size 480x320 \
  --data-dir "$work/window-data" >"$work/window.log" 2>&1
code=$?
if [ $code -eq 77 ]; then
  cat "$work/window.log"
  exit 77
fi
# 3: the level is still being played when the 11 s end, as it should be.
if [ $code -ne 0 ] && [ $code -ne 3 ]; then
  echo "record_replay_window: the windowed run failed ($code):"
  cat "$work/window.log"
  exit 1
fi
for want in "options frame-time" "size 480x320 play 4:0" "drive vehicle PlayerTruck" "expect position PlayerTruck"; do
  if ! grep -q "$want" "$work/drive.scenario"; then
    echo "record_replay_window: the recording has no \"$want\":"
    cat "$work/drive.scenario"
    exit 1
  fi
done
"$game" --headless --scenario "$work/drive.scenario" --data-dir "$work/replay-data" || {
  echo "record_replay_window: the headless replay did not reach the recorded state"
  exit 1
}
