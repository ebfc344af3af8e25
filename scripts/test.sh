#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits with ctest's code.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${KORVESSA_BUILD_DIR:-$root/build}
cd "$build"
set +e
# A test that fails under the full parallel load gets one more run; the
# output keeps both, so an intermittent failure is still seen.
ctest --output-on-failure --parallel "$(nproc)" --repeat until-pass:2 "$@"
exit $?
