#!/usr/bin/env bash
# Sets up, builds and starts the workbench. Installs only what building and
# running it needs; the tests' tools come with scripts/setup.sh --test.
# Builds everything that `cmake --install build` installs, so that it works
# after this too.
set -euo pipefail
cd "$(dirname "$0")/.."

# A window needs a display; said before a build that would end in Qt's own
# advice to reinstall the application.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "run: start this from a terminal of a desktop session; to try it without one," >&2
  echo "run: QT_QPA_PLATFORM=offscreen bash scripts/run.sh runs it without a window, as the tests do." >&2
  exit 1
fi

bash scripts/setup.sh --run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOLORLIST_TESTS=OFF -DCOLORLIST_BENCH=OFF
cmake --build build -j "$(nproc)"
exec ./build/colorlist-workbench "$@"
