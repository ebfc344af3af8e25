#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz/ with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/ (or
# $KORVESSA_FUZZ_BUILD_DIR) and runs them.
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--seed] [--minimise] [--no-build] [NAME...]
#
# --seconds  run time per harness (default 600; 0 runs none, e.g. to minimise only)
# --jobs     harnesses run at the same time (default 1), each under nice
# --seed     first adds the seed inputs made from the test fixture builders
# --minimise afterwards merges each corpus down to the inputs that add coverage
# --no-build runs what build-fuzz/ already holds
# NAME       the harnesses to run (fuzz_NAME.cpp); all when none are given
#
# New inputs go to tests/fuzz/corpus/NAME/, crashes to build-fuzz/fuzz/findings/NAME/,
# each run's log to build-fuzz/fuzz/logs/NAME-<pid>.log. Needs the packages of
# scripts/fuzz-packages.txt.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KORVESSA_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=600
jobs=1
seed=0
minimise=0
build_first=1
names=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --seed) seed=1; shift ;;
    --minimise) minimise=1; shift ;;
    --no-build) build_first=0; shift ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done
if [[ ${#names[@]} -eq 0 ]]; then
  for harness in "$root"/tests/fuzz/fuzz_*.cpp; do
    base=$(basename "$harness" .cpp)
    names+=("${base#fuzz_}")
  done
fi

if [[ $build_first -eq 1 ]]; then
  sanitizers="-fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=undefined"
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # Tools that run during the build are instrumented too; their leaks do not count.
  export ASAN_OPTIONS=detect_leaks=0
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVESSA_FUZZ=ON \
    "-DCMAKE_C_FLAGS=$sanitizers -fsanitize=fuzzer-no-link -fno-omit-frame-pointer" \
    "-DCMAKE_CXX_FLAGS=$sanitizers -fsanitize=fuzzer-no-link -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitizers" "-DCMAKE_SHARED_LINKER_FLAGS=$sanitizers" "${launcher[@]}" >/dev/null
  targets=()
  for name in "${names[@]}"; do targets+=("fuzz_$name"); done
  [[ $seed -eq 1 ]] && targets+=(korvessa_fuzz_seeds)
  nice -n 19 cmake --build "$build" --parallel "${KORVESSA_JOBS:-2}" --target "${targets[@]}"
fi

names_to_run=("${names[@]}")
bin=$build/fuzz
mkdir -p "$bin/logs"
if [[ $seed -eq 1 ]]; then
  QT_QPA_PLATFORM=offscreen "$bin/korvessa_fuzz_seeds" "$root/tests/fuzz/corpus"
fi

# No memory goes back to the system between runs: on a busy machine that
# stalls a run long enough to count as a timeout.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1:allocator_release_to_os_interval_ms=-1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

run_one() {
  local name=$1
  local corpus=$root/tests/fuzz/corpus/$name findings=$bin/findings/$name
  local log=$bin/logs/$name-$BASHPID.log
  mkdir -p "$corpus" "$findings"
  # -rss_limit_mb and -malloc_limit_mb make an allocation sized by a bad
  # length a finding; -timeout an input that loops (generous: the machine
  # may be shared, and every run is niced).
  nice -n 19 "$bin/fuzz_$name" "$corpus" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -malloc_limit_mb=512 -timeout=60 -report_slow_units=60 -max_len=262144 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1 || true
  local runs seconds_run found
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  seconds_run=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo "?")
  found=$(find "$findings" -type f ! -name 'slow-unit-*' | wc -l)
  echo "$name: $runs executions in ${seconds_run:-?} s, $found findings (crash, leak, timeout, out of memory) in $findings"
}

running=0
[[ $seconds -gt 0 ]] || names_to_run=()
for name in "${names_to_run[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

if [[ $minimise -eq 1 ]]; then
  for name in "${names[@]}"; do
    corpus=$root/tests/fuzz/corpus/$name
    merged=$(mktemp -d)
    nice -n 19 "$bin/fuzz_$name" -merge=1 -max_len=262144 -timeout=60 "$merged" "$corpus" \
      >"$bin/logs/$name.merge.log" 2>&1
    rm -rf "$corpus"
    mv "$merged" "$corpus"
    echo "$name: $(find "$corpus" -type f | wc -l) inputs, $(du -sh "$corpus" | cut -f1) after minimising"
  done
fi
