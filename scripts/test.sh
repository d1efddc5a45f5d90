#!/usr/bin/env bash
# Builds everything and runs every test: the unit and widget tests on the
# offscreen platform, then the whole-application checks that need a real X
# server (Xvfb) and a real print system. The print system is the tests' own
# (scripts/start-cups.sh): a private cupsd with a cups-pdf queue, reached
# through CUPS_SERVER and stopped at the end, on failure too. The machine's
# own print system and its default printer are not touched.
#
# Installs nothing: scripts/setup.sh --test does that.
#
#   BUILD_DIR  the build folder (build)
#   JOBS       parallel compile and test jobs (all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}

# The print system of the tests starts as root: said now, not after the build.
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "test: the tests start a print system of their own, which needs root; there is no sudo here." >&2
    echo "test: run this as root, or install sudo and allow this user to use it." >&2
    exit 1
  fi
  sudo -n true 2>/dev/null || sudo -v ||
    { echo "test: sudo did not let this user in; the tests' print system needs root." >&2; exit 1; }
fi

# One scratch folder for every temporary file of the run, removed at the end.
source scripts/scratch.bash

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOLORLIST_TESTS=ON -DCOLORLIST_BENCH=ON ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build" -j "$jobs"

cups_dir=$(mktemp -d)
# An assignment first: a failed start then ends the run, where eval of
# nothing would not.
cups_env=$(bash scripts/start-cups.sh "$cups_dir")
eval "$cups_env"

ctest --test-dir "$build" --output-on-failure -j "$jobs" ${CTEST_EXTRA_ARGS:-}
for t in scripts/system-tests/*.sh; do
  [ -e "$t" ] || continue
  echo "== $t"
  BUILD_DIR="$build" bash "$t"
done
