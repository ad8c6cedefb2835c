#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser build of roadhaul (WebAssembly + WebGL 2).
#   scripts/web.sh build          builds build-web/ (index.html, roadhaul.js/.wasm/.data, manifest,
#                                 service worker); the libraries it needs are built once from
#                                 Debian's source packages into $RH_WEB_DEPS
#   scripts/web.sh serve [PORT] [--lan]
#                                 serves build-web/ on 127.0.0.1:PORT (8080); --lan serves HTTPS on
#                                 this machine's network address with a certificate made here, so
#                                 a phone on the same network can play (tilt, full screen and
#                                 offline play need a secure page)
#   scripts/web.sh test           builds, then plays the game in headless Chromium (tests/web/)
#   scripts/web.sh deps           only installs the packages and builds the libraries (./test.sh)
# RH_WEB_BUILD_DIR moves build-web/; RH_WEB_DEPS moves the library cache
# (default ~/.cache/roadhaul-web).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${RH_WEB_BUILD_DIR:-$here/build-web}"
deps="${RH_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/roadhaul-web}"
# Debian's emscripten runs its JavaScript tools on the machine's node, which may not see Debian's
# node modules (acorn) by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Emscripten builds the variants of its system libraries a build asks for (exceptions) into its
# cache on first use; where the system's cache cannot be written, into one of ours. Asked once the
# packages are in.
em_cache() {
  if [ -z "${EM_CACHE:-}" ] && [ -d /usr/share/emscripten/cache ] && [ ! -w /usr/share/emscripten/cache ]; then
    export EM_CACHE="$deps/emscripten-cache"
  fi
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# Debian packages the browser build and its tests need.
packages() {
  bash "$here/scripts/deps.sh"
  local wanted=(emscripten chromium node-ws dpkg-dev tcl openssl python3 brotli)
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "web: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  em_cache
}

# Source packages come from the same Debian mirror and suites as the binary ones.
source_entries() {
  if apt-get source --print-uris -qq bullet >/dev/null 2>&1; then return 0; fi
  local list=/etc/apt/sources.list.d/roadhaul-src.sources
  echo "web: adding deb-src entries for Debian's source packages ($list)"
  {
    echo "Types: deb-src"
    echo "URIs: http://deb.debian.org/debian"
    echo "Suites: bookworm bookworm-updates"
    echo "Components: main"
    echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
  } | $sudo tee "$list" >/dev/null
  $sudo apt-get update -qq
}

# Bullet, SDL2 and SQLite for the browser, from Debian's source packages, built once. The stamp
# names what was built, so a change of recipe builds again.
# It is read once the packages are in: on a fresh machine emscripten is not there before.
recipe() {
  local version=""
  if [ -f /usr/share/emscripten/emscripten-version.txt ]; then
    version="$(tr -d '"' </usr/share/emscripten/emscripten-version.txt)"
  fi
  echo "bullet3.24 sdl2.26 sqlite3.40 emscripten$version r1"
}
libraries() {
  local recipe; recipe="$(recipe)"
  if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$recipe" ]; then return 0; fi
  source_entries
  local t0=$SECONDS
  rm -rf "$deps"
  mkdir -p "$deps/src" "$deps/prefix/lib" "$deps/prefix/include"
  (cd "$deps/src" && apt-get source -qq --download-only bullet libsdl2 sqlite3 >/dev/null &&
     for d in *.dsc; do dpkg-source -x --no-check "$d" >/dev/null; done)
  local jobs; jobs="$(nproc)"
  local bullet sdl sqlite
  bullet="$(find "$deps/src" -maxdepth 1 -type d -name 'bullet-*' | head -1)"
  sdl="$(find "$deps/src" -maxdepth 1 -type d -name 'libsdl2-*' | head -1)"
  sqlite="$(find "$deps/src" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)"

  echo "web: building Bullet for the browser"
  emcmake cmake -S "$bullet" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >/dev/null
  cmake --build "$deps/bullet-build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$deps/prefix/include/bullet"
  (cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$deps/prefix/include/bullet/" \;)
  find "$deps/bullet-build" -name 'lib*.a' -exec cp {} "$deps/prefix/lib/" \;

  echo "web: building SDL2 for the browser"
  emcmake cmake -S "$sdl" -B "$deps/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF >/dev/null
  cmake --build "$deps/sdl-build" -j "$jobs" >/dev/null
  cmake --install "$deps/sdl-build" >/dev/null

  echo "web: building SQLite for the browser"
  # The source package holds SQLite's own tree; its amalgamation is made by its tcl scripts.
  mkdir -p "$deps/sqlite-build"
  (cd "$deps/sqlite-build" && "$sqlite/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  # One thread, no WAL (the browser's file system has no shared memory); the store runs in
  # rollback-journal mode, which commits as atomically.
  emcc -O2 -c "$deps/sqlite-build/sqlite3.c" -o "$deps/sqlite-build/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$deps/prefix/lib/libsqlite3.a" "$deps/sqlite-build/sqlite3.o"
  cp "$deps/sqlite-build/sqlite3.h" "$deps/prefix/include/"
  echo "$recipe" >"$deps/stamp"
  echo "web: libraries built in $((SECONDS - t0)) s into $deps"
}

cmd_build() {
  packages
  libraries
  emcmake cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRH_WEB_DEPS="$deps" \
    -DRH_BUILD_TESTS=OFF -DRH_BUILD_BENCH=OFF "$@" >/dev/null
  cmake --build "$build" -j "$(nproc)" --target roadhaul_web
}

cmd_serve() {
  local port=8080 lan=0
  for a in "$@"; do
    case "$a" in
      --lan) lan=1 ;;
      [0-9]*) port="$a" ;;
      *) echo "web: serve [PORT] [--lan], not $a" >&2; exit 2 ;;
    esac
  done
  [ -f "$build/index.html" ] || { echo "web: no build in $build: run scripts/web.sh build first" >&2; exit 2; }
  if [ $lan = 1 ]; then
    local addr; addr="$(hostname -I | awk '{print $1}')"
    local certs="$deps/cert"
    mkdir -p "$certs"
    if [ ! -f "$certs/$addr.pem" ]; then
      openssl req -x509 -newkey rsa:2048 -nodes -days 365 -subj "/CN=roadhaul $addr" \
        -addext "subjectAltName=IP:$addr" -keyout "$certs/$addr.key" -out "$certs/$addr.pem" 2>/dev/null
    fi
    echo "web: open https://$addr:$port/ on a phone on this network (accept the certificate once)"
    exec python3 "$here/scripts/web_serve.py" "$build" "$addr" "$port" "$certs/$addr.pem" "$certs/$addr.key"
  fi
  echo "web: serving http://127.0.0.1:$port/"
  exec python3 "$here/scripts/web_serve.py" "$build" 127.0.0.1 "$port"
}

cmd_test() {
  cmd_build
  node "$here/tests/web/play_test.js" "$build" "$@"
}

case "${1:-}" in
  build) shift; cmd_build "$@" ;;
  serve) shift; cmd_serve "$@" ;;
  test) shift; cmd_test "$@" ;;
  deps) packages; libraries ;;
  *) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
