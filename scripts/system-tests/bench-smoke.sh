#!/usr/bin/env bash
# Keeps the benchmarks building and running: every benchmark once, for one
# iteration, one round of each set of rounds on a small row file, and the
# table made from what they wrote. Asserts no timing; fails only when a
# program fails, reports an error or a figure the table needs never came.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
bin="$build/bench"
if [ ! -x "$bin/bench_list" ]; then
  echo "bench-smoke: benchmarks not built in $build (COLORLIST_BENCH off?), skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export COLORLIST_BENCH_CACHE="$work/cache"

rowfile=$("$bin/bench_make_rowfile" 2000)
# The floor must draw the list's pixels, or its figures measure another picture.
QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= "$bin/bench_list" --check_floor > "$work/floor.txt" \
  || { cat "$work/floor.txt"; echo "bench-smoke: the drawing floor differs from the list"; exit 1; }
python3 bench/list_rounds.py "$build" --rounds 1 --min-time 0 > "$work/list.json"
xcb=()
if command -v Xvfb >/dev/null; then
  python3 bench/list_rounds.py "$build" --rounds 1 --min-time 0 --platform xcb \
    --filter '^redraw/(colorlist_screen|qlistview_screen)/' > "$work/xcb.json"
  xcb=(--xcb-rounds "$work/xcb.json")
fi
"$bin/bench_rowfile" --rowfile="$rowfile" --benchmark_min_time=0 --benchmark_out_format=json \
  --benchmark_filter='^rowfile/parse_only/' --benchmark_out="$work/rowfile.json" > "$work/rowfile.txt"
# One round of the row-file figures: each loader and floor once, the Python
# peers, peak memory, a fresh process and the first load in the workbench.
python3 bench/rowfile_rounds.py "$build" "$rowfile" --rounds 1 > "$work/rounds.json"
frames=(--no-xcb)
[ ${#xcb[@]} -gt 0 ] && frames=()
python3 bench/firstframe_rounds.py "$build" --rounds 1 "${frames[@]}" > "$work/frames.json"
python3 bench/table.py --list-rounds "$work/list.json" "${xcb[@]}" --rowfile-rounds "$work/rounds.json" \
  --firstframe-rounds "$work/frames.json" --gbench "$work/rowfile.json" > "$work/table.md"

# A benchmark that stopped with an error leaves its figure out of the
# rounds, and the table says "missing".
if grep -q '| missing |' "$work/table.md"; then
  cat "$work/table.md"
  echo "bench-smoke: some figures are missing"
  exit 1
fi
python3 - "$work/rounds.json" <<'PY' || { echo "bench-smoke: a row-file figure did not read all 2000 rows"; exit 1; }
import json, sys
medians = json.load(open(sys.argv[1]))["medians"]
sys.exit(0 if medians["rows"] == 2000 and medians["python_rows"] == 2000 else 1)
PY
echo "bench-smoke: every benchmark ran once"
