#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each one in turn.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     run each target for SECONDS (default 60)
#   scripts/fuzz.sh --runs N [TARGET...]      run each target for N inputs instead
# Targets: style_file row_file numbers style_draw (default: all). New inputs go to the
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
[ ${#targets[@]} -gt 0 ] || targets=(style_file row_file numbers style_draw)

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
  echo "== $t (${limit[*]})"
  if "$build/$t" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$work" "fuzz/corpus/$t" $([ -d "$build/seeds/$t" ] && echo "$build/seeds/$t") >"$log" 2>&1; then
    :
  else
    status=1
    echo "   FAILED: see $log and $crashes/"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  echo "   executions: ${runs:-?}  exec/s: ${speed:-?}  ${cov}"
done
exit $status
