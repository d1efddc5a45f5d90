#!/usr/bin/env bash
# Builds the benchmarks in Release, runs every benchmark with its peer side
# by side and prints one table of figures, ratios and targets.
#
#   bash bench/run.sh
#
# BENCH_BUILD_DIR  build folder (default build-bench)
# BENCH_REPS       repetitions of each figure; the table shows medians (default 5)
# BENCH_OUT        folder for the raw JSON results (default: a new temp folder)
# The 1,000,000-line row file is generated once into the cache folder
# (COLORLIST_BENCH_CACHE, else $XDG_CACHE_HOME or ~/.cache, colorlist-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD_DIR:-build-bench}
reps=${BENCH_REPS:-5}
out=${BENCH_OUT:-$(mktemp -d)}
mkdir -p "$out"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOLORLIST_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_list bench_rowfile bench_rowfile_load bench_rowfile_first_load bench_make_rowfile

gbench=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true
        --benchmark_enable_random_interleaving=true --benchmark_out_format=json)
rowfile=$("$build/bench/bench_make_rowfile" 1000000)

echo "== list: the floor draws the list's pixels" >&2
QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= "$build/bench/bench_list" --check_floor >&2
echo "== list: redraw against the floor, QListView and QTableView; mixed fonts, scale, keys, jumps" >&2
QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= "$build/bench/bench_list" "${gbench[@]}" \
  --benchmark_out="$out/list.json" >&2
echo "== row file: in rounds, each loader and floor once per round (also on cores 0,1)" >&2
python3 bench/rowfile_rounds.py "$build" "$rowfile" --rounds "$reps" --two-cores 0,1 > "$out/rowfile_rounds.json"
# In a process of its own: what one figure leaves in the heap changes what a
# later read of the file costs.
echo "== row file: the parse alone, on bytes in memory" >&2
"$build/bench/bench_rowfile" --rowfile="$rowfile" "${gbench[@]}" --benchmark_filter='^rowfile/parse_only/' \
  --benchmark_out="$out/rowfile_parse_only.json" >&2

echo "date: $(date -u +%Y-%m-%dT%H:%MZ)  cores: $(nproc)  repetitions: $reps  results: $out"
python3 bench/table.py --gbench "$out/list.json" "$out/rowfile_parse_only.json" \
  --rowfile-rounds "$out/rowfile_rounds.json"
