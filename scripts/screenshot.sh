#!/usr/bin/env bash
# Screenshots of the workbench on a private X server, one per demo style,
# for looking at: shots/style-0.png ... style-6.png in the folder given
# (default: ./shots). Builds nothing; run after a build.
#   scripts/screenshot.sh [folder]      BUILD_DIR=build-x scripts/screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bin="$build/colorlist-workbench"
[ -x "$bin" ] || { echo "screenshot: $bin not built"; exit 1; }
dest=$(realpath -m "${1:-shots}")
mkdir -p "$dest"
work=$(mktemp -d)
source scripts/system-tests/workbench-x11.bash
trap workbench_cleanup EXIT

start_xvfb
start_workbench
for style in 0 1 2 3 4 5 6; do
  [ "$style" -eq 0 ] || next_style "$window_id"
  screenshot "$window_id" "$dest/style-$style.png"
done
close_window "$window_id"
wait_for_exit
echo "screenshot: $(ls "$dest"/style-*.png | wc -l) pictures in $dest"
