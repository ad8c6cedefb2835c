#!/usr/bin/env bash
# Builds roadhaul and runs the whole test suite (no display or sound card needed).
# RH_SANITIZE=1 builds with the address and undefined-behaviour sanitizers into build-asan/;
# RH_SANITIZE=thread with the thread sanitizer into build-tsan/ (tests/tsan.supp holds the races of
# the software GL driver, which are not ours).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# The browser build's tools (emscripten, chromium) and libraries, so the suite plays it too
# (web/play); RH_WEB=0 leaves them out.
if [ "${RH_WEB:-1}" != 0 ]; then bash "$here/scripts/web.sh" deps; fi
if [ "${RH_SANITIZE:-0}" = 1 ]; then
  export RH_BUILD_DIR="${RH_BUILD_DIR:-$here/build-asan}"
  bash "$here/scripts/build.sh" -DRH_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
elif [ "${RH_SANITIZE:-0}" = thread ]; then
  export RH_BUILD_DIR="${RH_BUILD_DIR:-$here/build-tsan}"
  bash "$here/scripts/build.sh" -DRH_SANITIZE=thread -DRH_BUILD_BENCH=OFF
else
  bash "$here/scripts/build.sh"
fi
build="${RH_BUILD_DIR:-$here/build}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
