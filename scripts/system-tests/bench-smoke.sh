#!/usr/bin/env bash
# Keeps the benchmarks building and running: every benchmark once, for one
# iteration, on a small row file, and the table made from what they wrote.
# Asserts no timing; fails only when a program fails or reports an error.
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
once=(--benchmark_min_time=0 --benchmark_out_format=json)

rowfile=$("$bin/bench_make_rowfile" 2000)
# The floor must draw the list's pixels, or its figures measure another picture.
QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= "$bin/bench_list" --check_floor > "$work/floor.txt" \
  || { cat "$work/floor.txt"; echo "bench-smoke: the drawing floor differs from the list"; exit 1; }
QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= "$bin/bench_list" "${once[@]}" \
  --benchmark_out="$work/list.json" > "$work/list.txt"
"$bin/bench_rowfile" --rowfile="$rowfile" "${once[@]}" --benchmark_filter='^rowfile/parse_only/' \
  --benchmark_out="$work/rowfile.json" > "$work/rowfile.txt"
# One round of the row-file figures: each loader and floor once, the Python
# peers, peak memory, a fresh process and the first load in the workbench.
python3 bench/rowfile_rounds.py "$build" "$rowfile" --rounds 1 > "$work/rounds.json"
python3 bench/table.py --gbench "$work/list.json" "$work/rowfile.json" \
  --rowfile-rounds "$work/rounds.json" > "$work/table.md"

# A benchmark that stopped with an error, or a figure that never came.
if python3 - "$work/list.json" "$work/rowfile.json" <<'PY'
import json, sys
bad = [b["name"] for p in sys.argv[1:] for b in json.load(open(p))["benchmarks"] if b.get("error_occurred")]
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
then :; else echo "bench-smoke: benchmarks reported errors"; exit 1; fi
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
