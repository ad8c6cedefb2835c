#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the README's pictures with the game itself: scenario scripts run in a window under a virtual
# display walk to the consent card, the menu, a level grid, the garage, level 0 of every mode that is
# built, a truck's cab view at night, the lifter and the oil cut-scene, the win and fail panels, and
# the best runs (stars on the grid, the ghost, a new best), and take a screenshot of each. The local
# ad network is on, so the pictures show what a player sees, ads included.
#
#   scripts/screenshots.sh [--game BUILD/roadhaul] [--out DIR]    (default: docs/screenshots)
#
# Exits 77 (skipped, with a message) when no virtual display server can start.
set -eu
# The README's pictures are in English, whatever language this shell is set to.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LC_MESSAGES
root=$(cd "$(dirname "$0")/.." && pwd)
game=$root/build/roadhaul
out=$root/docs/screenshots
while [ $# -gt 0 ]; do
  case $1 in
    --game) game=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: scripts/screenshots.sh [--game BUILD/roadhaul] [--out DIR]" >&2; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "screenshots: no game at $game (build it first, or give --game)" >&2; exit 2; }
display="$root/scripts/virtual-display.sh 1280x720"
if ! sh $display true; then
  echo "screenshots: skipped"
  exit 77
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a script (given on stdin) in a window, with the ads of the local network; a failed check stops
# the whole run.
windowed() {
  cat >"$work/$1.scenario"
  if ! SDL_AUDIODRIVER=dummy sh $display "$game" --network local --scenario "$work/$1.scenario" >"$work/$1.log" 2>&1; then
    echo "screenshots: $1 failed:" >&2
    grep -v '^ALSA' "$work/$1.log" >&2
    exit 1
  fi
  echo "screenshots: $1"
}

# The player's vehicle type of a mode's level 0, or nothing when the mode is not built yet (its
# level has no vehicle): a quick headless look.
vehicle_of() {
  for type in CarController MotorbikeController; do
    printf 'options play %s:0\nuntil exists [%s] within 40\n' "$1" "$type" >"$work/probe.scenario"
    if "$game" --headless --scenario "$work/probe.scenario" >/dev/null 2>&1; then
      echo "$type"
      return
    fi
  done
}

windowed shell <<EOF_SCRIPT
options size 1280x720 scene Startup
wait 0.5
screenshot "$out/consent.png"
load MainMenuVedUvaved
wait 1.5
screenshot "$out/main_menu.png"
tap Canvas/MainMenu/Play
tap Canvas/ModePanel/Modes/TruckParking
wait 0.5
screenshot "$out/level_grid.png"
EOF_SCRIPT

# The garage, with enough coins for some of it: the truck paint on sale that is still out of reach.
windowed garage <<EOF_SCRIPT
options size 1280x720 int ConsentAd 1 int Coins 1250
load MainMenuVedUvaved
tap Canvas/MainMenu/Garage
tap Canvas/GaragePanel/Chips/Chip5
wait 2.2
screenshot "$out/garage.png"
EOF_SCRIPT

for entry in 1:truck_transport 2:offroad 3:bike_transport 4:truck_parking 5:bike_parking; do
  mode=${entry%%:*}
  name=${entry#*:}
  type=$(vehicle_of "$mode")
  if [ -z "$type" ]; then
    echo "screenshots: mode $mode ($name) has no level yet: no picture"
    continue
  fi
  windowed "$name" <<EOF_SCRIPT
options size 1280x720 play $mode:0
until exists [$type] within 40
wait 3
screenshot "$out/$name.png"
EOF_SCRIPT
done

# Truck transport up close: a night route from the driver's seat, the lifter's dumper tipping its
# load, and the oil collection's cut-scene in the player's own truck.
windowed cab_view <<EOF_SCRIPT
options size 1280x720 scene VedUvavedTransportMode1 int Mode_Select 1 int SelectedLevelIndex 6
frames 2
add Levels/Level7/PlayerTanker AutoDriver
wait 9
key tap c
wait 0.3
screenshot "$out/cab_view.png"
key tap c
wait 0.3
key tap c
wait 1
screenshot "$out/night.png"
EOF_SCRIPT

windowed lifter <<EOF_SCRIPT
options size 1280x720 scene VedUvavedTransportMode1 int Mode_Select 1 int SelectedLevelIndex 7
frames 2
add Levels/Level8/Pickup AutoDriver
add Levels/Level8/LiftTruck AutoDriver
until active Levels/Level8/LiftTruck/LoadedDumper within 150
wait 2.2
screenshot "$out/lifter.png"
EOF_SCRIPT

windowed cut_scene <<EOF_SCRIPT
options size 1280x720 scene VedUvavedTransportMode1 int Mode_Select 1 int SelectedLevelIndex 0
frames 2
drive 1 0
until active Levels/Level1/CutScene within 60
drive 0 0
until active Levels/Level1/CutScene/OilStream within 15
wait 1
screenshot "$out/cut_scene.png"
EOF_SCRIPT

# Won: the autopilot parks the truck of level 0.
windowed win_panel <<EOF_SCRIPT
options size 1280x720 play 4:0
until exists [CarController] within 40
add [CarController] AutoDriver
until active Canvas/CompletePannel within 90
# The panel brings up an interstitial: close it as a player would, to see the panel and its burst.
wait 0.5
ads close
wait 1.5
screenshot "$out/win_panel.png"
EOF_SCRIPT

# Failed: with the bay taken away the bike rides flat out into the wall at the end of the lane.
windowed fail_panel <<EOF_SCRIPT
options size 1280x720 scene BikeParkingMode int Mode_Select 5 int SelectedLevelIndexBikeParking 0 int ConsentAd 1
frames 2
deactivate LevelParent/Level1/ParkPoint
drive 1 0
until active Canvas/FailPannel within 30
wait 0.5
ads close
wait 1.5
screenshot "$out/fail_panel.png"
EOF_SCRIPT
# Best runs, at two screen sizes: a grid with won levels' stars and times and the mode cards' stars;
# the ghost of the best drive pulling away from a truck that waits; a new best on the complete panel.
for size in 1280x720 1024x768; do
  suffix=$([ "$size" = 1280x720 ] && echo "" || echo "_$size")
  windowed "best_grid$suffix" <<EOF_SCRIPT
options size $size scene MainMenuVedUvaved int ConsentAd 1 int UnlockedLevelsParking 12 int BestTime_4_0 11316 int BestStars_4_0 3 int BestTime_4_1 14820 int BestStars_4_1 3 int BestTime_4_2 19450 int BestStars_4_2 2 int BestTime_4_3 17730 int BestStars_4_3 3 int BestTime_4_4 26050 int BestStars_4_4 1 int BestTime_4_5 21600 int BestStars_4_5 3 int BestTime_4_6 24980 int BestStars_4_6 2 int BestTime_4_7 30120 int BestStars_4_7 3 int BestTime_4_8 28440 int BestStars_4_8 3 int BestTime_4_9 75250 int BestStars_4_9 2 int BestTime_4_10 33900 int BestStars_4_10 3 int BestTime_4_11 35100 int BestStars_4_11 2
wait 1.5
tap Canvas/MainMenu/Play
wait 0.5
screenshot "$out/mode_stars$suffix.png"
tap Canvas/ModePanel/Modes/TruckParking
wait 0.5
screenshot "$out/level_grid_stars$suffix.png"
EOF_SCRIPT
  windowed "ghost$suffix" <<EOF_SCRIPT
options size $size play 4:0 int ConsentAd 1 int BestTime_4_0 13316 int BestStars_4_0 2
until exists [CarController] within 40
add [CarController] AutoDriver
until active Canvas/CompletePannel within 90
wait 0.5
ads close
wait 1.5
screenshot "$out/new_best$suffix.png"
call UiManager UiManagerParking.RestartButton
until active Canvas/Hud/Timer/GhostGap within 10
wait 3.3
screenshot "$out/ghost$suffix.png"
EOF_SCRIPT
done
echo "screenshots: written to $out"
