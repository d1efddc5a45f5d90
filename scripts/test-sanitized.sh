#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the full test suite under them. Any report fails the run. The
# printing tests use a private print system, as in scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-sanitize}
jobs=$(nproc)

# One scratch folder for every temporary file of the run, removed at the end.
source scripts/scratch.bash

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
