#!/usr/bin/env bash
# Builds into build/ (or $BUILD_DIR) with Ninja: the targets named, or the whole tree when
# none is. Ninja checks only what the targets named depend on, so a build with nothing to
# do takes a fraction of a second. Configures only a fresh build folder, or one that
# another generator made (CMake cannot switch generators in place: its cache goes, the
# folder is configured again and built afresh); a build re-runs CMake by itself when a
# list changes. $BUILD_OPTIONS adds CMake options to that configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
if ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$build/CMakeCache.txt" 2>/dev/null; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  # shellcheck disable=SC2086 # the options are words on purpose
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${BUILD_OPTIONS:-} >/dev/null
fi
if (($#)); then
  cmake --build "$build" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$build" --parallel "$(nproc)"
fi
