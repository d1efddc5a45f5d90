#!/usr/bin/env bash
# The real workbench on a Wayland compositor, as most Linux desktops now run
# it: a private weston (headless, drawing with pixman into memory, its socket
# and runtime folder in a scratch folder), the workbench on it through Qt's
# Wayland platform with no X server to fall back on, and a screenshot taken
# through weston's screenshooter. On it the list must be drawn as style 0
# draws it: the green band of the first group, under it the separator pair
# (grey 128 directly above grey 192), then the white of row 1.
set -euo pipefail
source "$(dirname "$0")/common.bash"
require_workbench
bin="$build/colorlist-workbench"
command -v weston >/dev/null || fail "weston is not installed; run scripts/setup.sh --test"
command -v weston-screenshooter >/dev/null || fail "weston-screenshooter is not installed; run scripts/setup.sh --test"
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$qt_plugins"/platforms/libqwayland*.so >/dev/null 2>&1 ||
  fail "Qt's Wayland platform is not installed (qt6-wayland); run scripts/setup.sh --test"

work=$(mktemp -d)
weston_pid=""
app_pid=""
cleanup() {
  [ -z "$app_pid" ] || { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }
  [ -z "$weston_pid" ] || { kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# Wayland sockets live in XDG_RUNTIME_DIR, which must be the user's alone.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=colorlist-wayland
# --debug opens the screenshooter to clients that weston did not start.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
  --socket="$socket" --shell=desktop-shell.so --no-config --idle-time=0 --debug \
  --log="$work/weston.log" >"$work/weston.out" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at start: $(cat "$work/weston.out" "$work/weston.log")"
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston made no socket"

env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_QPA_PLATFORMTHEME= \
  "$bin" >"$work/app.log" 2>&1 &
app_pid=$!

# A screenshot of the whole output, taken again until the list shows: the
# workbench has no window the test could wait for as under X.
shot() {
  rm -f "$work"/shots/*.png
  mkdir -p "$work/shots"
  (cd "$work/shots" && WAYLAND_DISPLAY="$socket" weston-screenshooter >"$work/shooter.log" 2>&1) ||
    fail "weston-screenshooter failed: $(cat "$work/shooter.log")"
  local png
  png=$(ls "$work"/shots/*.png 2>/dev/null | head -n1)
  [ -n "$png" ] || fail "weston-screenshooter wrote no picture: $(cat "$work/shooter.log")"
  MAGICK_TEMPORARY_PATH=$work TMPDIR=$work convert "$png" -depth 8 "$work/screen.ppm"
}

check() {
  PYTHONPATH="$(dirname "$0")" python3 - "$work/screen.ppm" <<'PY'
import sys

from ppm import read_ppm, pixel_reader

w, h, pixels = read_ppm(sys.argv[1])
px = pixel_reader(w, pixels)
GREEN, LINE1, LINE2, WHITE = (0, 255, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255)

# The band: the first pixel row with a long run of pure green, as wide as
# the list.
for top in range(h):
    run = best = start = best_start = 0
    for x in range(w):
        if px(x, top) == GREEN:
            if run == 0:
                start = x
            run += 1
            if run > best:
                best, best_start = run, start
        else:
            run = 0
    if best >= 150:
        break
else:
    sys.exit("no first-group band (a long run of pure green) on the screen")
left, right = best_start, best_start + best - 1
# Near its right end, where the rows of style 0 have no text.
x = left + (right - left) * 4 // 5
band = top
while band < h and px(x, band) == GREEN:
    band += 1
height = band - top
below = [px(x, y) for y in range(band, min(band + 3, h))]
print(f"band at x={left}..{right}, y={top}, {height} pixel rows; below it {below}")
if not 8 <= height <= 60:
    sys.exit(f"the band is {height} pixel rows high, not one text line")
if below != [LINE1, LINE2, WHITE]:
    sys.exit(f"under row 0 expected {LINE1}, {LINE2}, then {WHITE}; found {below}")
# Row 0's text is drawn in the band, at its left.
if not any(px(xx, yy) != GREEN for yy in range(top, band) for xx in range(left, left + (right - left) // 3)):
    sys.exit("the band holds no text")
PY
}

result=""
for _ in $(seq 1 40); do
  kill -0 "$app_pid" 2>/dev/null || fail "the workbench ended on Wayland: $(cat "$work/app.log")"
  shot
  if result=$(check 2>&1); then break; fi
  sleep 0.5
done
echo "$result" | sed "s/^/${0##*/}: /" >&2
check >/dev/null 2>&1 || fail "the list is not drawn as style 0 draws it: $result"
! grep -Eiq 'could not|failed|error' "$work/app.log" || fail "the workbench reported: $(cat "$work/app.log")"
echo "wayland: the workbench showed style 0 correctly on weston"
