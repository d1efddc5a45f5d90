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

# Everything the tests and the tools they run put in a temporary folder
# (Qt's runtime folder when the session has none, lintian's and
# ImageMagick's scratch files, the print system's folders) goes into one
# scratch folder of this run, removed at the end, on failure too: /tmp is
# left as it was, and two runs at once never share a file there.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/colorlist-test.XXXXXX")
cups_dir=""
finish() {
  [ -z "$cups_dir" ] || bash scripts/stop-cups.sh "$cups_dir"
  rm -rf "$scratch"
}
trap finish EXIT
# The print system's spool and filters run as lp and must pass through it.
chmod 711 "$scratch"
export TMPDIR=$scratch
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  export XDG_RUNTIME_DIR=$scratch/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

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
