#!/usr/bin/env bash
# Builds the whole tree under AddressSanitizer and UndefinedBehaviorSanitizer
# (gcc, RelWithDebInfo) in build-asan/ (or $KORVESSA_ASAN_BUILD_DIR) and runs
# every CTest test there, with leak detection on.
#
#   scripts/asan.sh [--jobs N] [--no-build] [--no-leaks] [CTEST ARGS...]
#
# --jobs      build jobs and tests run at the same time (default 4)
# --no-build  runs what build-asan/ already holds
# --no-leaks  leaves LeakSanitizer out (detect_leaks=0)
# CTEST ARGS  passed on to ctest, e.g. -R tst_jpegdec
#
# Leak reports whose every frame lies in an outside library (Qt's plugin and
# font loading, fontconfig, the X and GL libraries) are suppressed by
# tests/asan/lsan.supp; leaks in our own code are faults and stay reported.
# Undefined behaviour is printed with its stack and the test goes on, so one
# run shows every report. The log of the run is
# build-asan/Testing/Temporary/LastTest.log; at the end the script lists the
# tests whose output holds a sanitizer report and exits non-zero when a test
# failed or any report was found.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KORVESSA_ASAN_BUILD_DIR:-$root/build-asan}
jobs=4
build_first=1
leaks=1
ctest_args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --no-build) build_first=0; shift ;;
    --no-leaks) leaks=0; shift ;;
    -h|--help) sed -n '2,20p' "$0"; exit 0 ;;
    *) ctest_args+=("$1"); shift ;;
  esac
done

if [[ $build_first -eq 1 ]]; then
  sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer"
  launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # Programs the build itself runs are instrumented too; their leaks do not count.
  # korvessa_core is shared here: each test program would otherwise carry its
  # own instrumented copy of it, some 400 MB each.
  ASAN_OPTIONS=detect_leaks=0 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVESSA_CORE_SHARED=ON \
    "-DCMAKE_C_FLAGS=$sanitizers" "-DCMAKE_CXX_FLAGS=$sanitizers" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
    "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined" "${launcher[@]}" >/dev/null
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" --parallel "$jobs"
fi

# Allocation stacks come from the fast unwinder, which stops at the first Qt
# frame (Qt is built without frame pointers); the slow one makes the tests
# that allocate much several times slower than their time limit. The
# suppressions are written for these short stacks.
export ASAN_OPTIONS="detect_leaks=$leaks:abort_on_error=0:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/tests/asan/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=0"
cd "$build"
set +e
ctest --output-on-failure --parallel "$jobs" "${ctest_args[@]}"
status=$?
set -e

# A report in a test that still passed (e.g. one printed by a child process
# whose exit code the test does not look at) is listed as well.
log=$build/Testing/Temporary/LastTest.log
if [[ -f $log ]]; then
  reports=$(awk '/^[0-9]+\/[0-9]+ Testing: / { test = $3 }
                 /ERROR: (Address|Leak)Sanitizer|runtime error:/ { print test }' "$log" | sort -u)
  if [[ -n $reports ]]; then
    echo "Sanitizer reports in:"
    echo "$reports" | sed 's/^/  /'
    [[ $status -ne 0 ]] || status=1
  else
    echo "No sanitizer report in the run."
  fi
fi
exit $status
