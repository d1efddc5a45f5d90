#!/usr/bin/env bash
# A 4 GiB row file opened in the real workbench on a private X server: the
# first page is painted while the file is still indexed (the indicator with
# Отмена shows over the bottom of the list), End reaches the last row once
# the indexing is over, and the workbench holds a small part of the file in
# memory. The file is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
bin="$build/colorlist-workbench"
[ -x "$bin" ] || { echo "big-rowfile: $bin not built"; exit 1; }
work=$(mktemp -d)
source scripts/system-tests/workbench-x11.bash
trap workbench_cleanup EXIT

size=$((4 << 30))
free=$(($(df -Pk "$work" | awk 'NR == 2 { print $4 }') * 1024))
if [ "$free" -lt $((size + (2 << 30))) ]; then
  say "SKIP: $work has $((free >> 20)) MiB free, the 4 GiB file needs more"
  exit 0
fi

# Windows-1251 rows; the last eighth holds quoted items across lines, which
# only a walk from the start can index, so the indexing is surely still
# running when the first page is looked at.
file="$work/big.txt"
row=$'\xd1\xf2\xf0\xee\xea\xe0 \xf1 \xf2\xe5\xea\xf1\xf2\xee\xec,\xe2\xf2\xee\xf0\xe0\xff \xea\xee\xeb\xee\xed\xea\xe0\r'
quoted=$'"\xe2 \xea\xe0\xe2\xfb\xf7\xea\xe0\xf5,\r\n\xf7\xe5\xf0\xe5\xe7 \xf1\xf2\xf0\xee\xea\xf3",\xea\xee\xed\xe5\xf6\r'
{
  # yes ends on the broken pipe once head has enough.
  yes "$row" | head -c $((size / 8 * 7)) || true
  yes "$quoted" | head -c $((size / 8)) || true
  printf '\r\n\xcf\xce\xd1\xcb\xc5\xc4\xcd\xdf\r\n'
} >"$file"

start_xvfb
start_workbench
read -r wx wy ww wh < <(window_geometry "$window_id")
screenshot "$window_id" "$work/start.ppm"
rss_before=$(awk '/VmRSS/ { print $2 }' "/proc/$app_pid/status")

# The load button, fourth from the top on the right; its dialog takes the name.
xdotool mousemove $((wx + ww - 25)) $((wy + 121)) click 1
dialog=""
for _ in $(seq 1 50); do
  dialog=$(xdotool search --onlyvisible --name '^Открыть файл$' 2>/dev/null | head -n1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "the load dialog did not open"
sleep 0.3
xdotool type --delay 2 "$file"
xdotool key Return
started=$(date +%s%N)
sleep 0.45
screenshot "$window_id" "$work/during.ppm"

# Whether the indicator covers the bottom of the list, from the window's
# background beside its label.
indicator_shown() { # ppm
  python3 - "$1" <<'PY'
import sys
def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:]
w, h, pixels = read_ppm(sys.argv[1])
def px(x, y):
    i = 3 * (y * w + x)
    return tuple(pixels[i:i + 3])
# The list's bottom edge lies above the window's bottom by its frame; the
# indicator's left margin is window background, never a list colour.
hits = sum(1 for y in range(h - 40, h - 8) if px(4, y) == px(w - 3, 3))
sys.exit(0 if hits >= 15 else 1)
PY
}
indicator_shown "$work/during.ppm" || fail "no indicator shows 0.45 s after the load: the indexing is not seen running"
python3 - "$work/start.ppm" "$work/during.ppm" <<'PY' || fail "the first page of the file is not painted while it is indexed"
import sys
def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:]
w, h, a = read_ppm(sys.argv[1])
_, _, b = read_ppm(sys.argv[2])
# The first rows of the list: the sample rows at the start, the file's now.
top = slice(3 * w * 30, 3 * w * 90)
sys.exit(0 if a[top] != b[top] else 1)
PY

# Wait for the indexing to end: the indicator goes.
for _ in $(seq 1 600); do
  screenshot "$window_id" "$work/after.ppm"
  indicator_shown "$work/after.ppm" || break
  sleep 0.2
done
indicator_shown "$work/after.ppm" && fail "the indexing did not end within two minutes"
say "indexed in $((($(date +%s%N) - started) / 1000000)) ms"

xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2))
xdotool key End
sleep 0.5
screenshot "$window_id" "$work/end.ppm"
cmp -s "$work/after.ppm" "$work/end.ppm" && fail "End did not scroll to the last row"

rss_after=$(awk '/VmRSS/ { print $2 }' "/proc/$app_pid/status")
grown=$(((rss_after - rss_before) * 1024))
say "resident memory grew by $((grown >> 20)) MiB for a $((size >> 20)) MiB file"
[ "$grown" -le $((size / 50)) ] || fail "the workbench holds more than 2 % of the file in memory"

close_window "$window_id"
wait_for_exit
say "OK"
