#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs one command on a virtual X display of its own and returns the command's exit status.
#
#   scripts/virtual-display.sh WIDTHxHEIGHT COMMAND [ARGS...]
#
# The server picks a free display number itself and reports it once it accepts connections, so
# tests running side by side never share a screen, and this script waits for its server to be gone
# before it returns, so a display is never reused while the old server is still shutting down.
# Exits 77 (skipped, with a message) when no virtual display server can start here.
set -u
if [ $# -lt 2 ]; then
  echo "usage: scripts/virtual-display.sh WIDTHxHEIGHT COMMAND [ARGS...]" >&2
  exit 2
fi
size=$1
shift
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "virtual-display: skipped: Xvfb is not installed (scripts/deps.sh installs it)" >&2
  exit 77
fi
dir=$(mktemp -d) || exit 77
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/server.log" &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
# The number arrives on its own line when the server is ready; a server that dies early never
# writes it.
tries=0
while :; do
  if [ "$(wc -l <"$dir/display")" -ge 1 ]; then
    number=$(head -n 1 "$dir/display")
    break
  fi
  if ! kill -0 "$server" 2>/dev/null || [ $tries -ge 300 ]; then
    echo "virtual-display: skipped: the virtual display server cannot start here:" >&2
    cat "$dir/server.log" >&2
    stop
    exit 77
  fi
  tries=$((tries + 1))
  sleep 0.05
done
DISPLAY=:$number "$@"
status=$?
stop
exit $status
