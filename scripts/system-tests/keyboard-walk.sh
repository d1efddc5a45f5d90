#!/usr/bin/env bash
# The real workbench on a private X server, by hand as a hurried user:
# - the row tip shows on one line (its window is one text line high);
# - the style dialog by keyboard alone: Ctrl+N, Alt+В to the column count,
#   four columns, Tab to the column list, column 2, Alt+Ц picks its colour
#   in the colour dialog (typed as HTML), Space ticks "Полужирный" where the
#   focus went after the pick, Alt+А commits. The list then shows column 2
#   in the picked colour, on the black of a new style.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
bin="$build/colorlist-workbench"
[ -x "$bin" ] || { echo "keyboard-walk: $bin not built"; exit 1; }
work=$(mktemp -d)
source scripts/system-tests/workbench-x11.bash
trap workbench_cleanup EXIT

start_xvfb
start_workbench
# No window manager gives the window the keyboard; the test does.
xdotool windowfocus --sync "$window_id"
sleep 0.3
read -r wx wy ww wh < <(window_geometry "$window_id")

# Hover a row until its tip shows.
row_y=$((wy + 24 + 4 * 15 + 7))
xdotool mousemove $((wx + 60)) "$row_y"
sleep 0.3
xdotool mousemove $((wx + 62)) "$row_y"
sleep 2.5
tip=$(xwininfo -root -children | awk -v main="$window_id" '
  /"colorlist-workbench": \("colorlist-workbench"/ {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, /[x+]/); print g[1], g[2] } }' | head -n1)
[ -n "$tip" ] || fail "no tool tip showed over the row"
read -r tip_w tip_h <<<"$tip"
say "tip window ${tip_w}x${tip_h}"
[ "$tip_h" -lt 28 ] || fail "the tip is ${tip_h} pixels high: it wrapped onto more than one line"
[ "$tip_w" -gt 200 ] || fail "the tip is only ${tip_w} pixels wide"
xdotool mousemove $((wx + ww + 50)) $((wy + wh + 50))
sleep 0.3

# A busy machine may take a while to open or close a window: wait for it,
# up to 10 s, rather than a fixed moment.
window_shows() { # name-pattern
  local i
  for i in $(seq 1 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
# Keys go to the window with the input focus: one just shown may not have it
# yet when the machine is busy, and its keys would reach the window below.
window_focused() { # name-pattern
  local i
  for i in $(seq 1 50); do
    xdotool getwindowfocus getwindowname 2>/dev/null | grep -Eq "$1" && return 0
    sleep 0.2
  done
  return 1
}
window_goes() { # name-pattern
  local i
  for i in $(seq 1 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

# The style dialog, by keyboard alone.
xdotool key ctrl+n
window_shows '^Новый стиль$' || fail "Ctrl+N opened no style dialog"
window_focused '^Новый стиль$' || fail "the style dialog did not take the keyboard"
xdotool key alt+Cyrillic_ve Down Tab Down
sleep 0.3
xdotool key alt+Cyrillic_tse
window_shows 'цвет|Цвет|Select Colo' || fail "Alt+Ц opened no colour dialog"
window_focused 'цвет|Цвет|Select Colo' || fail "the colour dialog did not take the keyboard"
sleep 0.3
xdotool key alt+h ctrl+a
xdotool type --delay 30 '#c06020'
xdotool key Return # Enter in the HTML box is the colour dialog's OK
window_goes 'цвет|Цвет|Select Colo' || fail "Enter did not close the colour dialog: $(xdotool search --onlyvisible --name "цвет|Цвет|Select Colo" getwindowname %@ 2>&1 | tr "\n" ";")"
style_id=$(xdotool search --onlyvisible --name '^Новый стиль$' | head -n1)
[ -n "$style_id" ] || fail "the style dialog closed with the colour dialog"
# A window manager hands the keyboard back to the dialog; here the test does.
xdotool windowfocus --sync "$style_id"
sleep 0.3
xdotool key space
sleep 0.3
xdotool key alt+Cyrillic_a
window_goes '^Новый стиль$' || fail "Alt+А did not commit the style"
sleep 0.5
screenshot "$window_id" "$work/after.ppm"

PYTHONPATH="$(dirname "$0")" python3 - "$work/after.ppm" <<'PY' || fail "the new style is not shown as committed"
import sys
from ppm import read_ppm, pixel_reader
w, h, pixels = read_ppm(sys.argv[1])
px = pixel_reader(w, pixels)
list_area = [px(x, y) for y in range(40, h - 10) for x in range(5, int(w * 0.8))]
picked = sum(1 for r, g, b in list_area if abs(r - 192) < 40 and abs(g - 96) < 40 and abs(b - 32) < 40)
black = sum(1 for p in list_area if p == (0, 0, 0))
print(f"picked-colour pixels: {picked}, black pixels: {black} of {len(list_area)}")
if black < len(list_area) // 3:
    sys.exit("the list is not on the black of a new style")
if picked < 50:
    sys.exit("no text in the picked colour")
PY
close_window "$window_id"
wait_for_exit
echo "keyboard-walk: the tip shows on one line; a style is made, coloured and committed by keyboard alone"
