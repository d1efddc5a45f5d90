#!/usr/bin/env bash
# Screenshots of the workbench on a private X server. Builds nothing; run
# after a build.
#
#   scripts/screenshot.sh [--scale F] [folder]
#       the main window in each demo style: style-0.png ... style-6.png
#   scripts/screenshot.sh --dialogs [--scale F] [folder]
#       the main window and every window it opens: the style dialog for a new
#       and for the current style, the colour picker, the row edit dialog,
#       the file picker, the print page-count box and the help window
#   scripts/screenshot.sh --readme
#       renews the README's pictures, docs/workbench.png and docs/style-dialog.png
#
# The folder defaults to ./shots. --scale runs the workbench with
# QT_SCALE_FACTOR=F (2 shows it as on a high-dpi screen). BUILD_DIR selects
# the build (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bin="$build/colorlist-workbench"

mode=styles
scale=1
folder=shots
while [ $# -gt 0 ]; do
  case "$1" in
    --dialogs) mode=dialogs ;;
    --readme) mode=readme ;;
    --scale) scale=${2:?--scale needs a factor}; shift ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    -*) echo "screenshot: unknown option $1" >&2; exit 2 ;;
    *) folder=$1 ;;
  esac
  shift
done
[ -x "$bin" ] || { echo "screenshot: $bin not built"; exit 1; }

work=$(mktemp -d)
source scripts/system-tests/workbench-x11.bash
trap workbench_cleanup EXIT

if [ "$scale" != 1 ]; then
  export QT_SCALE_FACTOR=$scale
  # Room for the largest dialog, the file picker, at twice its size.
  export XVFB_SCREEN=${XVFB_SCREEN:-2560x1600x24}
fi

# The window of exactly this title, once it is shown.
wait_for_window() { # title
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window \"$1\" appeared"
}

wait_until_gone() { # window-id
  for _ in $(seq 1 100); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  fail "window $1 did not close"
}

# Clicks the point that lies at (x, y) twips in a window designed WIDTH
# twips wide; the window's real width gives the scale, whatever the dpi and
# scale factor.
click_at_twips() { # window-id design-width x y
  local wx wy ww wh
  read -r wx wy ww wh < <(window_geometry "$1")
  read -r px py < <(python3 -c "s = $ww / $2; print(int($wx + $3 * s), int($wy + $4 * s))")
  xdotool mousemove "$px" "$py" click 1
}

# The main window's command buttons keep their designed tops and sit two
# pixels off the right edge; this clicks the middle of one of them.
click_command() { # top-in-twips
  local wx wy ww wh
  read -r wx wy ww wh < <(window_geometry "$window_id")
  read -r px py < <(python3 -c "
s = $ww / 5985
print(int($wx + $ww - (30 + 307) * s), int($wy + ($1 + 247) * s))")
  xdotool mousemove "$px" "$py" click 1
}

# Shoots the window of this title and closes it with Esc.
shoot_and_escape() { # title file
  local id
  id=$(wait_for_window "$1")
  sleep 0.4
  screenshot "$id" "$2"
  press_escape "$id"
}

# Esc through the X test extension: Qt ignores keys sent to a window by
# other clients. With no window manager, the focus goes there first.
press_escape() { # window-id
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key Escape
  wait_until_gone "$1"
}

shoot_dialogs() {
  local dest=$1 id
  screenshot "$window_id" "$dest/main.png"

  click_command 360 # new style
  shoot_and_escape 'Новый стиль' "$dest/style-new.png"

  click_command 840 # change the current style
  id=$(wait_for_window 'Изменить стиль')
  sleep 0.4
  screenshot "$id" "$dest/style-change.png"
  # The "..." of the table colour: 4710,120 twips, 375 x 255, in a dialog
  # 5190 twips wide.
  click_at_twips "$id" 5190 4897 247
  shoot_and_escape 'Цвет' "$dest/colour-picker.png"
  press_escape "$id"

  # Row 0 of the list, just below the drop-down.
  click_at_twips "$window_id" 5985 600 480
  shoot_and_escape 'Изменить значение' "$dest/row-edit.png"

  click_command 1560 # load
  shoot_and_escape 'Открыть файл' "$dest/file-picker.png"

  click_command 2760 # print: the box is shot and cancelled, nothing printed
  shoot_and_escape 'Печать' "$dest/print-box.png"

  click_command 3480 # help
  shoot_and_escape 'Справка' "$dest/help.png"
}

# The README's pictures: the main window in a style with sub-lines and
# groups of two rows, and the style dialog changing that style. Kept small:
# no metadata, the best compression.
small_png() { # from to
  convert "$1" -strip -define png:compression-level=9 -define png:compression-filter=5 "$2"
}
shoot_readme() {
  local id
  mkdir -p docs
  next_style "$window_id"
  screenshot "$window_id" "$work/workbench.png"
  small_png "$work/workbench.png" docs/workbench.png
  click_command 840 # change the current style
  id=$(wait_for_window 'Изменить стиль')
  sleep 0.4
  screenshot "$id" "$work/style-dialog.png"
  press_escape "$id"
  small_png "$work/style-dialog.png" docs/style-dialog.png
}

start_xvfb
start_workbench
case "$mode" in
  styles)
    dest=$(realpath -m "$folder")
    mkdir -p "$dest"
    for style in 0 1 2 3 4 5 6; do
      [ "$style" -eq 0 ] || next_style "$window_id"
      screenshot "$window_id" "$dest/style-$style.png"
    done
    echo "screenshot: $(ls "$dest"/style-*.png | wc -l) pictures in $dest"
    ;;
  dialogs)
    dest=$(realpath -m "$folder")
    mkdir -p "$dest"
    shoot_dialogs "$dest"
    echo "screenshot: the main window and its dialogs in $dest"
    ;;
  readme)
    shoot_readme
    echo "screenshot: docs/workbench.png and docs/style-dialog.png renewed"
    ;;
esac
close_window "$window_id"
wait_for_exit
