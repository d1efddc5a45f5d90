#!/usr/bin/env bash
# Plays the real workbench at random for longer than the test suite does.
#   scripts/soak.sh [SECONDS|ACTIONS] [options]
# A plain number is seconds when it ends in "s" (600s), otherwise actions.
# Further options go to the soak run as they are: --seed N replays a run,
# --skip a,b leaves kinds of action out (run with --skip help to list them).
# BUILD_DIR picks the build (default build-soak-run); SANITIZE=1 builds with
# the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-soak-run}
sanitize=${SANITIZE:-0}

length=(--actions 200000)
if [ -n "${1:-}" ] && [[ "$1" =~ ^[0-9]+s$ ]]; then
  length=(--seconds "${1%s}")
  shift
elif [ -n "${1:-}" ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  length=(--actions "$1")
  shift
fi

extra=()
[ "$sanitize" = 1 ] && extra=(-DCMAKE_BUILD_TYPE=Debug -DCOLORLIST_SANITIZE=ON)
cmake -S . -B "$build" -G Ninja -DCOLORLIST_BENCH=OFF "${extra[@]}" >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target SoakTest >/dev/null

export QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
exec "$build/tests/soak/SoakTest" "${length[@]}" --corpus fuzz/corpus "$@" 2> >(grep -v "This plugin does not support" >&2)
