#!/usr/bin/env bash
# Builds the benchmarks in Release, runs every benchmark with its peer in
# paired rounds on pinned cores, and prints one table of figures, ratios,
# their spread and targets.
#
#   bash bench/run.sh
#
# In every round each figure is measured once, in shuffled order; a ratio is
# taken within a round and the table gives the median of the rounds' ratios
# with their spread. Everything runs under taskset on BENCH_CPUS, and the
# load average is printed before and after, since other work on the machine
# moves the figures.
#
# BENCH_BUILD_DIR  build folder (default build-bench)
# BENCH_REPS       rounds (default 5)
# BENCH_LIST_REPS  rounds of the drawing figures (default three times that)
# BENCH_CPUS       the cores to pin to, as taskset takes them (default: the
#                  first 4 this shell may use); the two-core figures use the
#                  first two of them
# BENCH_OUT        folder for the raw JSON results (default: a new temp folder)
# The 1,000,000-line row file is generated once into the cache folder
# (COLORLIST_BENCH_CACHE, else $XDG_CACHE_HOME or ~/.cache, colorlist-bench).
#
# The 10 GB row-file figures come from bench_big_rowfile and
# bench_big_rowfile_list, run in rounds by bench/bigrowfile_rounds.py over a
# file of BENCH_BIG_GB gigabytes (10) kept in the cache folder; it needs that
# much free space there. BENCH_BIG_GB=0 leaves them out ("not measured").
# Beside it, a UTF-8 file and one with quoted items of BENCH_KIND_GB
# gigabytes each (3) are indexed against the same floor.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD_DIR:-build-bench}
reps=${BENCH_REPS:-5}
# The drawing figures are a fraction of a millisecond each and move with
# every other process on the machine: three times the rounds (a round of
# them takes seconds) give a median that one noisy round cannot tip.
list_reps=${BENCH_LIST_REPS:-$((reps * 3))}
out=${BENCH_OUT:-$(mktemp -d)}
cpus=${BENCH_CPUS:-$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:4])))')}
two=$(python3 -c 'import sys; from itertools import chain
def cpus(spec):
    for part in spec.split(","):
        a, _, b = part.partition("-")
        yield from range(int(a), int(b or a) + 1)
print(",".join(map(str, list(cpus(sys.argv[1]))[:2])))' "$cpus")
pin=(taskset -c "$cpus")
mkdir -p "$out"
load() { cut -d' ' -f1-3 /proc/loadavg; }
load_before=$(load)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOLORLIST_BENCH=ON >/dev/null
targets=(bench_list bench_rowfile bench_rowfile_load bench_rowfile_first_load bench_make_rowfile
         bench_first_frame_workbench bench_first_frame_listview)
targets+=(bench_big_rowfile bench_big_rowfile_list)
# The workbench starts with the component's translation, as a user's does.
targets+=(colorlist_translations)
cmake --build "$build" -j 4 --target "${targets[@]}" >&2

rowfile=$("$build/bench/bench_make_rowfile" 1000000)

echo "== list: the floor draws the list's pixels" >&2
QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= "$build/bench/bench_list" --check_floor >&2
echo "== list: redraw against the floors, QListView and QTableView; mixed fonts, scale, keys, jumps ($list_reps rounds)" >&2
"${pin[@]}" python3 bench/list_rounds.py "$build" --rounds "$list_reps" > "$out/list_rounds.json"
echo "== list: on screen under xcb (a private Xvfb), against QListView ($list_reps rounds)" >&2
"${pin[@]}" python3 bench/list_rounds.py "$build" --rounds "$list_reps" --platform xcb \
  --filter '^redraw/(colorlist_screen|qlistview_screen)/' > "$out/xcb_rounds.json"
echo "== row file: in rounds, each loader and floor once per round (also on cores $two)" >&2
"${pin[@]}" python3 bench/rowfile_rounds.py "$build" "$rowfile" --rounds "$reps" --two-cores "$two" \
  > "$out/rowfile_rounds.json"
# In a process of its own: what one figure leaves in the heap changes what a
# later read of the file costs.
echo "== row file: the parse alone, on bytes in memory" >&2
"${pin[@]}" "$build/bench/bench_rowfile" --rowfile="$rowfile" --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true --benchmark_out_format=json --benchmark_filter='^rowfile/parse_only/' \
  --benchmark_out="$out/rowfile_parse_only.json" >&2
echo "== first painted frame: the workbench and a minimal QListView program, offscreen and under xcb ($reps rounds)" >&2
"${pin[@]}" python3 bench/firstframe_rounds.py "$build" --rounds "$reps" > "$out/firstframe_rounds.json"
big=()
big_gb=${BENCH_BIG_GB:-10}
if [ -x "$build/bench/bench_big_rowfile" ] && [ -x "$build/bench/bench_big_rowfile_list" ] && [ "$big_gb" != 0 ]; then
  echo "== ${big_gb} GB row file ($reps rounds)" >&2
  "${pin[@]}" python3 bench/bigrowfile_rounds.py "$build" "$(dirname "$rowfile")/big-rowfile-${big_gb}g.txt" \
    --gigabytes "$big_gb" --rounds "$reps" --kinds utf8 quoted --kind-gigabytes "${BENCH_KIND_GB:-3}" \
    > "$out/bigrowfile_rounds.json"
  big=(--bigrowfile "$out/bigrowfile_rounds.json")
fi

echo "date: $(date -u +%Y-%m-%dT%H:%MZ)  cores: $cpus (taskset; two-core figures: $two; the machine has $(nproc))" \
  " rounds: $reps (drawing figures: $list_reps)  load average before: $load_before  after: $(load)  results: $out"
python3 bench/table.py --list-rounds "$out/list_rounds.json" --xcb-rounds "$out/xcb_rounds.json" \
  --rowfile-rounds "$out/rowfile_rounds.json" --firstframe-rounds "$out/firstframe_rounds.json" \
  --gbench "$out/rowfile_parse_only.json" "${big[@]}"
