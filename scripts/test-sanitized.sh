#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the full test suite under them. Any report fails the run. The
# printing tests use a private print system, as in scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-sanitize}
jobs=$(nproc)

# As in scripts/test.sh: every temporary file of the run in one scratch
# folder of its own, removed at the end.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/colorlist-test.XXXXXX")
cups_dir=""
finish() {
  [ -z "$cups_dir" ] || bash scripts/stop-cups.sh "$cups_dir"
  rm -rf "$scratch"
}
trap finish EXIT
chmod 711 "$scratch"
export TMPDIR=$scratch
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  export XDG_RUNTIME_DIR=$scratch/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCOLORLIST_SANITIZE=ON -DCOLORLIST_TESTS=ON -DCOLORLIST_BENCH=OFF ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build" -j "$jobs"

cups_dir=$(mktemp -d)
cups_env=$(bash scripts/start-cups.sh "$cups_dir")
eval "$cups_env"

export ASAN_OPTIONS="abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
# The list and its widgets going in either order, as a client of the
# installed package sees them, with the sanitizers in both.
BUILD_DIR="$build" CLIENT_SANITIZE=1 bash scripts/system-tests/example-client.sh
