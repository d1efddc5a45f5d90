#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each one in turn.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     run each target for SECONDS (default 60)
#   scripts/fuzz.sh --runs N [TARGET...]      run each target for N inputs instead
# FUZZ_WORKERS=K shares each target's work among K processes (at most 6 on a
# shared machine); N is then the total over them.
# Targets: style_file row_file numbers style_draw style_load style_report
# cp1251 print_answer (default: all). New inputs go to the
# build directory's corpus, never into the committed seeds; crashes are kept
# in the build directory's crashes/ and end the script with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
cxx=${FUZZ_CXX:-clang++-14}

limit=(-max_total_time=60)
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="${2:?--runs needs a number}")
  shift 2
elif [ -n "${1:-}" ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1")
  shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(style_file row_file numbers style_draw style_load style_report cp1251 print_answer)
workers=${FUZZ_WORKERS:-1}
if [ "$workers" -gt 1 ] && [[ "${limit[0]}" == -runs=* ]]; then
  limit=(-runs=$(( (${limit[0]#-runs=} + workers - 1) / workers )))
fi

CXX="$cxx" cmake -S fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null

# Fresh style seeds from the codec as it is now, beside the committed ones.
mkdir -p "$build/seeds/style_file"
"$build/write_style_seeds" "$build/seeds/style_file"

status=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  crashes="$build/crashes/$t"
  mkdir -p "$work" "$crashes"
  log="$build/$t.log"
  # The style load reads style files: it starts from the style seeds.
  seeds=$t
  [ "$t" = style_load ] && seeds=style_file
  parallel=()
  [ "$workers" -gt 1 ] && parallel=(-jobs="$workers" -workers="$workers")
  echo "== $t (${limit[*]} ${parallel[*]})"
  rm -f fuzz-*.log
  if "$build/$t" "${limit[@]}" "${parallel[@]}" -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$work" $([ -d "fuzz/corpus/$seeds" ] && echo "fuzz/corpus/$seeds") \
      $([ -d "$build/seeds/$seeds" ] && echo "$build/seeds/$seeds") >"$log" 2>&1; then
    :
  else
    status=1
    echo "   FAILED: see $log and $crashes/"
  fi
  # Workers write logs of their own, beside the script's.
  logs=("$log")
  for w in fuzz-*.log; do [ -e "$w" ] && mv "$w" "$build/$t.$w" && logs+=("$build/$t.$w"); done
  runs=0 speed=0 cov=0 ft=0
  for l in "${logs[@]}"; do
    r=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$l" | grep -o '[0-9]*$' | tail -1 || true)
    s=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$l" | grep -o '[0-9]*$' | tail -1 || true)
    c=$(grep -o 'cov: [0-9]*' "$l" | tail -1 | grep -o '[0-9]*' || true)
    f=$(grep -o 'ft: [0-9]*' "$l" | tail -1 | grep -o '[0-9]*' || true)
    runs=$((runs + ${r:-0})); speed=$((speed + ${s:-0}))
    [ "${c:-0}" -gt "$cov" ] && cov=$c
    [ "${f:-0}" -gt "$ft" ] && ft=$f
  done
  echo "   executions: $runs  exec/s: $speed (all workers)  cov: $cov  ft: $ft"
done
exit $status
