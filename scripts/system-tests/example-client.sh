#!/usr/bin/env bash
# Installs the project into a temporary prefix, builds both examples against
# the installed CMake package (they include only <colorlist/...> headers)
# and runs their smoke checks offscreen.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" > "$tmp/install.log"
# Nothing but the colorlist/ folder may land in the include root.
extra=$(find "$tmp/prefix/include" -mindepth 1 -maxdepth 1 ! -name colorlist)
if [[ -n "$extra" ]]; then
  echo "example client: the package installs headers outside include/colorlist: $extra" >&2
  exit 1
fi

for example in list-client designed-parts; do
  cmake -S "examples/$example" -B "$tmp/$example" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" \
    > "$tmp/$example-configure.log"
  cmake --build "$tmp/$example" > "$tmp/$example-build.log" || { cat "$tmp/$example-build.log" >&2; exit 1; }
done
QT_QPA_PLATFORM=offscreen "$tmp/list-client/colorlist-client" --smoke
echo "example client: built against the installed package and received clicked(3, column) from a release on its fourth row"
QT_QPA_PLATFORM=offscreen "$tmp/designed-parts/colorlist-designed-parts" --smoke
echo "designed parts: built against the installed package; a wheel notch moved the highlight"
