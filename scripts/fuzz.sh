#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes the scene and template loader and the scenario runner with libFuzzer.
#
#   scripts/fuzz.sh [SECONDS]     build with clang into build-fuzz/ (or $RH_FUZZ_BUILD_DIR), then run
#                                 each target for SECONDS (default 60)
#
# Run it before a release: scripts/fuzz.sh 600 (ten minutes a target). The test suite does not fuzz:
# it replays the same seeds and the saved crashers in fuzz/crashers/ through the targets built
# without libFuzzer (fuzz/replay/*), in seconds. Inputs found are kept
# in build-fuzz/corpus/<target>/ and reused by the next run; a crash leaves its input as
# build-fuzz/crash-* with the sanitizer's report, and the script fails. The seed corpus is every
# scene, template and animation under content/ and tests/, and every scenario under tests/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-60}"
build="${RH_FUZZ_BUILD_DIR:-$here/build-fuzz}"
jobs="${RH_FUZZ_JOBS:-4}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed" >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DRH_FUZZ=ON -DRH_BUILD_TESTS=OFF \
  -DRH_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_scene_loader fuzz_scenario
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/scene_loader" "$seeds/scenario"
find "$here/content" "$here/tests" -name '*.json' -size -64k -exec cp --backup=numbered -t "$seeds/scene_loader" {} +
find "$here/tests" -name '*.scenario' -exec cp --backup=numbered -t "$seeds/scenario" {} +
cp --backup=numbered -t "$seeds/scene_loader" "$here"/fuzz/crashers/scene_loader/*
cp --backup=numbered -t "$seeds/scenario" "$here"/fuzz/crashers/scenario/*
status=0
for target in scene_loader scenario; do
  mkdir -p "$build/corpus/$target"
  echo "fuzz: $target for $secs s"
  log="$build/fuzz-$target.log"
  if ! (cd "$build" && "$build/fuzz/fuzz_$target" -max_total_time="$secs" -timeout=20 -rss_limit_mb=4096 \
          -max_len=65536 -print_final_stats=1 "$build/corpus/$target" "$seeds/$target" >"$log" 2>&1); then
    status=1
    tail -n 60 "$log"
  fi
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || true
  if ls "$build"/crash-* "$build"/timeout-* "$build"/leak-* "$build"/oom-* >/dev/null 2>&1; then status=1; fi
done
if [ $status -ne 0 ]; then
  echo "fuzz: once mended, copy each input found into fuzz/crashers/TARGET/ so the suite replays it" >&2
fi
exit $status
