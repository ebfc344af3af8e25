#!/usr/bin/env bash
# Installs what is missing, builds the program and what it loads at run time
# (not the tests, benchmarks or developer tools), and starts Korvessa.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" korvessa_runtime
build=${KORVESSA_BUILD_DIR:-$root/build}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  exec xvfb-run -a "$build/bin/Korvessa" "$@"
fi
exec "$build/bin/Korvessa" "$@"
