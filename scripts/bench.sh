#!/usr/bin/env bash
# Installs the benches' peer libraries (scripts/bench-packages.txt, never
# needed by CI), builds the tree and runs the benches, each printing ours
# beside its peer. Usage: scripts/bench.sh [bench name...] (default: all)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KORVESSA_BUILD_DIR:-$root/build}

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$root/scripts/bench-packages.txt" | tr -d ' \t')
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  echo "Installing bench peers: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Peers are found when the tree is configured: configure again after installing.
CMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-Release} KORVESSA_BUILD_DIR=$build "$root/scripts/build.sh"

benches=("$@")
if [[ ${#benches[@]} -eq 0 ]]; then
  mapfile -t benches < <(find "$build/bench" -maxdepth 1 -type f -executable -printf '%f\n' | sort)
  benches+=(startup)
fi
echo "load before the run: $(cut -d' ' -f1-3 /proc/loadavg)"
for name in "${benches[@]}"; do
  echo "== $name"
  case $name in
    startup) "$root/bench/startup/startup.sh" "$build" ;;
    startup_bare_window | startup_map_timer) ;;  # the start-up bench's peer and timer, run by startup.sh
    *) (cd "$build" && nice -n 0 "./bench/$name") ;;
  esac
done
echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
