#!/usr/bin/env bash
# The workbench as a desktop application: its menu entry passes
# desktop-file-validate, and an install into a fresh prefix puts the
# program, the entry and the scalable icon where a desktop looks for them,
# with the entry naming exactly that program and that icon. The icon must be
# a picture a renderer can draw: the white list card with its green band.
set -euo pipefail
source "$(dirname "$0")/common.bash"
require_workbench
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

entry=app/colorlist-workbench.desktop
desktop-file-validate "$entry" || fail "$entry does not validate"

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || fail "install failed: $(cat "$tmp/install.log")"
installed_bin="$prefix/bin/colorlist-workbench"
installed_entry="$prefix/share/applications/colorlist-workbench.desktop"
installed_icon="$prefix/share/icons/hicolor/scalable/apps/colorlist-workbench.svg"
[ -x "$installed_bin" ] || fail "no program at $installed_bin"
[ -f "$installed_entry" ] || fail "no desktop entry at $installed_entry"
[ -f "$installed_icon" ] || fail "no icon at $installed_icon"
desktop-file-validate "$installed_entry" || fail "the installed entry does not validate"

# The entry starts the installed program by name and shows the installed icon.
key() { sed -n "s/^$1=//p" "$installed_entry" | head -n1; }
exec_line=$(key Exec)
[ "${exec_line%% *}" = "$(basename "$installed_bin")" ] ||
  fail "Exec=$exec_line does not start $(basename "$installed_bin")"
[ "$(key Icon)" = "$(basename "$installed_icon" .svg)" ] || fail "Icon=$(key Icon) is not the installed icon"
[ "$(key Terminal)" = false ] || fail "the entry would open a terminal"
PATH="$prefix/bin:$PATH" command -v "$(key TryExec)" >/dev/null || fail "TryExec=$(key TryExec) is not found"

# A well-formed picture that draws the card and its band.
python3 -c "import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])" "$installed_icon" ||
  fail "the icon is not well-formed SVG"
MAGICK_TEMPORARY_PATH=$tmp TMPDIR=$tmp convert -background none -density 192 "$installed_icon" -resize 64x64 -depth 8 "$tmp/icon.ppm" 2>"$tmp/convert.log" ||
  fail "the icon does not render: $(cat "$tmp/convert.log")"
PYTHONPATH="$(dirname "$0")" python3 - "$tmp/icon.ppm" <<'PY' || fail "the icon does not show the list card"
import sys
from ppm import read_ppm, pixel_reader
w, h, pixels = read_ppm(sys.argv[1])
px = pixel_reader(w, pixels)
top = [px(x, y) for y in range(h // 4) for x in range(w)]
if not any(g > 150 and r < 80 and b < 80 for r, g, b in top):
    sys.exit("no green band in the upper quarter")
lower = [px(x, y) for y in range(h // 2, h) for x in range(w // 4, w * 3 // 4)]
if sum(min(p) > 200 for p in lower) < len(lower) // 3:
    sys.exit("the card is not light in its lower half")
if not any(b > 100 and r < 60 and g < 60 for r, g, b in lower):
    sys.exit("no blue rows on the card")
PY
echo "desktop: the entry validates; program, entry and icon install in place"
