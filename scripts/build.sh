#!/usr/bin/env bash
# Configures and builds build/ (or $KORVESSA_BUILD_DIR): the whole tree, or
# only the targets given, e.g. scripts/build.sh korvessa_runtime.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KORVESSA_BUILD_DIR:-$root/build}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# An existing tree keeps its build type unless one is asked for. Release by
# default: with debug info the test programs outgrow a CI machine's disk.
type=()
if [[ -n ${CMAKE_BUILD_TYPE:-} || ! -f $build/CMakeCache.txt ]]; then
  type=(-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-Release})
fi
targets=()
if [[ $# -gt 0 ]]; then
  targets=(--target "$@")
fi
cmake -S "$root" -B "$build" "${type[@]}" "${launcher[@]}"
cmake --build "$build" --parallel "${KORVESSA_JOBS:-$(nproc)}" "${targets[@]}"
