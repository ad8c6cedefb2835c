#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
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
# The browser build is part of the build, so the suite after it only plays it (web/play builds it
# again, which is then up to date).
if [ "${RH_WEB:-1}" != 0 ] && [ "${RH_SANITIZE:-0}" = 0 ] && command -v emcc >/dev/null && command -v chromium >/dev/null; then
  RH_WEB_BUILD_DIR="$build/web" bash "$here/scripts/web.sh" build
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
