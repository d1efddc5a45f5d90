#!/usr/bin/env bash
# Installs the project into a temporary prefix, builds the examples and the
# lifetime check against the installed CMake package (they include only
# <colorlist/...> headers) and runs them offscreen. CLIENT_SANITIZE=1 builds
# them with the sanitizers, for an install of the sanitized build.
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
# The component's Russian texts ship with it, where a client's QTranslator
# finds them.
if [[ ! -s "$tmp/prefix/share/colorlist/translations/colorlist_ru.qm" ]]; then
  echo "example client: the package installs no translation share/colorlist/translations/colorlist_ru.qm" >&2
  exit 1
fi

flags=()
if [[ "${CLIENT_SANITIZE:-0}" == 1 ]]; then
  sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow"
  flags=(-DCMAKE_CXX_FLAGS="$sanitize -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS="$sanitize")
fi
for source in examples/list-client examples/designed-parts examples/model-client examples/designer-form tests/package/lifetimes; do
  name=${source##*/}
  cmake -S "$source" -B "$tmp/$name" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" "${flags[@]}" \
    > "$tmp/$name-configure.log" || { cat "$tmp/$name-configure.log" >&2; exit 1; }
  cmake --build "$tmp/$name" > "$tmp/$name-build.log" || { cat "$tmp/$name-build.log" >&2; exit 1; }
done
QT_QPA_PLATFORM=offscreen "$tmp/list-client/colorlist-client" --smoke
echo "example client: built against the installed package and received clicked(3, column) from a release on its fourth row"
QT_QPA_PLATFORM=offscreen "$tmp/designed-parts/colorlist-designed-parts" --smoke
echo "designed parts: built against the installed package; a wheel notch moved the highlight"
QT_QPA_PLATFORM=offscreen "$tmp/model-client/colorlist-model-client" --smoke
echo "model client: built against the installed package; a row added to the model was shown, chosen with Enter and printed to a PDF file"
QT_QPA_PLATFORM=offscreen "$tmp/designer-form/colorlist-designer-form" --smoke
echo "designer form: a .ui compiled by uic through AUTOUIC holds the list with the form's properties"
QT_QPA_PLATFORM=offscreen "$tmp/lifetimes/colorlist-lifetimes"
