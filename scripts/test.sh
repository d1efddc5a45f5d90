#!/usr/bin/env bash
# Builds everything and runs every test: the unit and widget tests on the
# offscreen platform, then the whole-application checks that need a real X
# server (Xvfb) and the real print system (cupsd with the cups-pdf printer).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build" -j "$jobs"
# The printing tests use the real print system: cupsd with the cups-pdf
# printer as the default printer.
COLORLIST_CUPS_PDF_OUT=$(bash scripts/start-cups.sh)
export COLORLIST_CUPS_PDF_OUT
ctest --test-dir "$build" --output-on-failure -j "$jobs" ${CTEST_EXTRA_ARGS:-}
for t in scripts/system-tests/*.sh; do
  [ -e "$t" ] || continue
  echo "== $t"
  BUILD_DIR="$build" bash "$t"
done
