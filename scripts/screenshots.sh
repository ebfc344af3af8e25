#!/usr/bin/env bash
# Developer aid: builds, then renders every registered window under Xvfb
# into build/screenshots/NAME.png. Names given as arguments limit the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KORVESSA_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" >/dev/null
cmake --build "$build" --target korvessa_screenshots --parallel "${KORVESSA_JOBS:-$(nproc)}" >/dev/null
tool=$build/tests/bin/korvessa_screenshots
out=$build/screenshots
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config"
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  mapfile -t names < <("$tool" --list)
fi
status=0
for name in "${names[@]}"; do
  if HOME=$home XDG_CONFIG_HOME=$home/.config TZ=UTC QT_QPA_PLATFORM=xcb \
     KORVESSA_BIN_DIR=$build/bin KORVESSA_SOURCE_DIR=$root \
     xvfb-run -a -s "-screen 0 1920x1080x24" "$tool" "$name" "$out/$name.png"; then
    echo "$out/$name.png"
  else
    echo "failed: $name" >&2
    status=1
  fi
done
exit $status
