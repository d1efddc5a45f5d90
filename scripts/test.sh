#!/usr/bin/env bash
# Builds everything and runs every test: the unit and widget tests on the
# offscreen platform, then the whole-application checks that need a real X
# server (Xvfb) and a real print system. The print system is the tests' own
# (scripts/start-cups.sh): a private cupsd with a cups-pdf queue, reached
# through CUPS_SERVER and stopped at the end, on failure too. The machine's
# own print system and its default printer are not touched.
#
# Installs nothing: scripts/setup.sh --test does that.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOLORLIST_TESTS=ON -DCOLORLIST_BENCH=ON ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build" -j "$jobs"

cups_dir=$(mktemp -d)
trap 'bash scripts/stop-cups.sh "$cups_dir"' EXIT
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
