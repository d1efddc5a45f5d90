#!/usr/bin/env bash
# The real workbench on a private X server: it starts, shows the sample rows
# in style 0, and ends when its window is closed. The screenshot is checked
# where only a correct drawing gives the right colours: the green band of
# the first group at the top of the list, and under row 0 the separator
# pair, grey 128 directly above grey 192, then the white of row 1.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
bin="$build/colorlist-workbench"
[ -x "$bin" ] || { echo "smoke: $bin not built"; exit 1; }
work=$(mktemp -d)
source scripts/system-tests/workbench-x11.bash
trap workbench_cleanup EXIT

start_xvfb
start_workbench
screenshot "$window_id" "$work/start.ppm"

PYTHONPATH="$(dirname "$0")" python3 - "$work/start.ppm" <<'PY' || fail "the list is not drawn as style 0 draws it"
import sys

from ppm import read_ppm, pixel_reader

w, h, pixels = read_ppm(sys.argv[1])
px = pixel_reader(w, pixels)
GREEN, LINE1, LINE2, WHITE = (0, 255, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255)

# Right part of the list, where the rows of style 0 have no text.
x = int(w * 0.80)
column = [px(x, y) for y in range(h)]
try:
    top = column.index(GREEN)
except ValueError:
    sys.exit(f"no first-group band ({GREEN}) in pixel column {x}")
band = top
while band < h and column[band] == GREEN:
    band += 1
height = band - top
print(f"band from y={top}, {height} pixel rows; below it {column[band:band + 3]}")
if not 0 < top < h // 4:
    sys.exit(f"the band starts at y={top}, not at the top of the list")
if not 8 <= height <= 60:
    sys.exit(f"the band is {height} pixel rows high, not one text line")
if column[band:band + 3] != [LINE1, LINE2, WHITE]:
    sys.exit(f"under row 0 expected {LINE1}, {LINE2}, then {WHITE}; found {column[band:band + 3]}")
# The band spans the list's width: its left edge too, beside the first text.
# The list starts 2 pixels in, where the frame that shows its focus is.
if px(3, top + 1) != GREEN:
    sys.exit(f"the band does not reach the left edge: {px(3, top + 1)}")
PY

close_window "$window_id"
wait_for_exit
echo "smoke: the workbench showed style 0 correctly and closed"
