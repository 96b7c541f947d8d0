#!/usr/bin/env bash
# Builds the soak with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (or $SANITIZE_BUILD_DIR) and plays a short soak there.
#   SOAK_EVENTS (default 100000) and SOAK_SEED choose the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
BUILD_DIR=$build BUILD_OPTIONS="-DBRACKMOOR_SANITIZE=ON -DBRACKMOOR_BENCH=OFF" "$root/scripts/build.sh" soak
mkdir -p "$build/test-config" "$build/test-runtime"
chmod 700 "$build/test-runtime"
# Qt's platform plugins keep a few allocations to the end of the process by design:
# leaks are not what this run looks for.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$build/test-config" XDG_RUNTIME_DIR="$build/test-runtime" \
  "$build/tests/soak/soak" --seed "${SOAK_SEED:-20261213}" --events "${SOAK_EVENTS:-100000}" \
  --hang-seconds 300
