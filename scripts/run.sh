#!/usr/bin/env bash
# Sets up, builds and starts the workbench. Installs only what building and
# running it needs; the tests' tools come with scripts/setup.sh --test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOLORLIST_TESTS=OFF -DCOLORLIST_BENCH=OFF
cmake --build build -j "$(nproc)" --target colorlist-workbench
exec ./build/colorlist-workbench "$@"
