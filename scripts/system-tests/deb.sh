#!/usr/bin/env bash
# The Debian packages: cpack builds them from the build; the workbench
# package depends on the Qt libraries the program links and holds the
# program, its menu entry, icon, metadata, manual page and copyright; the
# development package holds the libraries, headers and CMake package;
# lintian finds no errors; unpacked into a temporary root, the program
# starts (offscreen) and stays up without an error, and the example client
# builds against the unpacked development files.
set -euo pipefail
source "$(dirname "$0")/common.bash"
require_workbench
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$build" && cpack -G DEB -B "$tmp/out") >"$tmp/cpack.log" 2>&1 || fail "cpack failed: $(tail -n 30 "$tmp/cpack.log")"
app=$(ls "$tmp"/out/colorlist-workbench_*.deb 2>/dev/null | head -n1)
dev=$(ls "$tmp"/out/libcolorlist-dev_*.deb 2>/dev/null | head -n1)
[ -n "$app" ] && [ -n "$dev" ] || fail "cpack made $(ls "$tmp/out"/*.deb 2>/dev/null | xargs -n1 basename | tr '\n' ' ')"

field() { dpkg-deb -f "$1" "$2"; }
depends=$(field "$app" Depends)
say "colorlist-workbench Depends: $depends"
depends_names=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libc6 libstdc++6; do
  grep -qxF "$lib" <<<"$depends_names" || fail "the workbench package does not depend on $lib"
done
# What the CMake package finds: Qt, and XKB, which Qt's Gui package looks
# for and qt6-base-dev does not bring.
dev_depends=$(field "$dev" Depends)
say "libcolorlist-dev Depends: $dev_depends"
for pkg in qt6-base-dev libxkbcommon-dev; do
  grep -qw "$pkg" <<<"$dev_depends" || fail "the development package does not depend on $pkg"
done

dpkg-deb -c "$app" | awk '{print $NF}' | sed 's|^\./|/|' >"$tmp/app.list"
dpkg-deb -c "$dev" | awk '{print $NF}' | sed 's|^\./|/|' >"$tmp/dev.list"
for f in /usr/bin/colorlist-workbench /usr/share/applications/colorlist-workbench.desktop \
         /usr/share/icons/hicolor/scalable/apps/colorlist-workbench.svg \
         /usr/share/man/man1/colorlist-workbench.1.gz /usr/share/doc/colorlist-workbench/copyright \
         /usr/share/doc/colorlist-workbench/changelog.gz; do
  grep -qx "$f" "$tmp/app.list" || fail "the workbench package lacks $f"
done
grep -q '^/usr/share/metainfo/.*\.metainfo\.xml$' "$tmp/app.list" || fail "the workbench package has no metainfo"
! grep -q '^/usr/include/\|\.a$' "$tmp/app.list" || fail "the workbench package holds development files"
grep -q '^/usr/include/colorlist/.*\.h$' "$tmp/dev.list" || fail "the development package has no headers"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for lib in engine control files platform widget; do
  grep -qx "/usr/lib/$multiarch/libcolorlist-$lib.a" "$tmp/dev.list" ||
    fail "the development package has no libcolorlist-$lib.a in /usr/lib/$multiarch"
done
grep -qx "/usr/lib/$multiarch/cmake/ColorList/ColorListConfig.cmake" "$tmp/dev.list" ||
  fail "the development package has no CMake package in /usr/lib/$multiarch/cmake"
grep -qx /usr/share/doc/libcolorlist-dev/copyright "$tmp/dev.list" || fail "the development package has no copyright"

# Errors fail; warnings are listed.
for deb in "$app" "$dev"; do
  # lintian leaves scratch files of its own in TMPDIR.
  TMPDIR=$tmp lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || true
  if grep -q '^E: ' "$tmp/lintian.log"; then fail "lintian errors in $(basename "$deb"): $(grep '^E: ' "$tmp/lintian.log")"; fi
  grep '^W: ' "$tmp/lintian.log" | sed "s/^/${0##*/}: lintian: /" >&2 || true
done

root=$tmp/root
dpkg -x "$app" "$root"
dpkg -x "$dev" "$root"
# The static libraries carry their symbols but no debug info.
for archive in "$root/usr/lib/$multiarch"/libcolorlist-*.a; do
  ! readelf -S "$archive" 2>/dev/null | grep -q '\.debug_info' || fail "$(basename "$archive") still holds debug info"
done
say "static libraries: $(du -ch "$root/usr/lib/$multiarch"/libcolorlist-*.a | tail -n1 | cut -f1)"
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/colorlist-workbench" >"$tmp/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the installed program ended by itself with status $status: $(cat "$tmp/run.log")"
! grep -Eiq 'error|cannot|could not|failed' "$tmp/run.log" || fail "the installed program reported: $(cat "$tmp/run.log")"

if [ -d examples/list-client ]; then
  cmake -S examples/list-client -B "$tmp/client" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" >"$tmp/client.log" 2>&1 &&
    cmake --build "$tmp/client" >>"$tmp/client.log" 2>&1 || fail "the example client does not build against the package: $(tail -n 20 "$tmp/client.log")"
  ! grep -q 'Could NOT find' "$tmp/client.log" || fail "configuring a client reports: $(grep 'Could NOT find' "$tmp/client.log")"
  QT_QPA_PLATFORM=offscreen "$tmp/client/colorlist-client" --smoke >/dev/null || fail "the example client built against the package fails"
fi
echo "deb: $(basename "$app") and $(basename "$dev") build, pass lintian without errors, and work unpacked"
