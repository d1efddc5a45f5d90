#!/usr/bin/env bash
# Installs the project into a temporary prefix, builds the example client
# against the installed CMake package and runs its smoke check.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" > "$tmp/install.log"
cmake -S examples/list-client -B "$tmp/client" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" > "$tmp/configure.log"
cmake --build "$tmp/client" > "$tmp/build.log"
QT_QPA_PLATFORM=offscreen "$tmp/client/colorlist-client" --smoke
echo "example client: built against the installed package and received its Click"
