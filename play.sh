#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds roadhaul and starts the game in a window. Arguments go to the game (see --help).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/scripts/build.sh"
exec "${RH_BUILD_DIR:-$here/build}/roadhaul" "$@"
