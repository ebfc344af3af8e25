#!/usr/bin/env bash
# Time from start to a shown main window: the program beside a bare
# QMainWindow, both started the same way on one virtual X server with a
# fresh home. Prints the median of the runs and the ratio.
# Usage: bench/startup/startup.sh [build dir] [runs, default 5]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
program=$build/bin/Korvessa
bare=$build/bench/startup_bare_window
for f in "$program" "$bare"; do
  [[ -x $f ]] || { echo "missing $f (build first)" >&2; exit 1; }
done
command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || { echo "needs Xvfb and xwininfo" >&2; exit 1; }

display=:$((90 + RANDOM % 100))
# -noreset: otherwise the server resets each time its last client leaves
# (every poll below), and a start may wait for that reset.
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done

# Seconds from start until a viewable top-level window with the title shows.
startup_seconds() {
  local title=$1; shift
  local home=$work/home.$RANDOM
  mkdir -p "$home"
  local start end pid
  start=$(date +%s.%N)
  HOME=$home XDG_CONFIG_HOME=$home/.config "$@" >/dev/null 2>&1 &
  pid=$!
  while :; do
    if xwininfo -name "$title" 2>/dev/null | grep -q "IsViewable"; then
      end=$(date +%s.%N)
      break
    fi
    if ! kill -0 $pid 2>/dev/null; then
      echo "failed" ; return
    fi
    sleep 0.005
  done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  echo "$end - $start" | bc -l
}

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# The program does without the OpenGL driver unless the user chose one; the
# third line gives the bare window the same footing.
ours=(); peer=(); peerNoGl=()
for _ in $(seq "$runs"); do
  ours+=("$(startup_seconds Korvessa "$program")")
  peer+=("$(startup_seconds BareMainWindow "$bare")")
  peerNoGl+=("$(startup_seconds BareMainWindow env QT_XCB_GL_INTEGRATION=none "$bare")")
done
o=$(printf '%s\n' "${ours[@]}" | median)
p=$(printf '%s\n' "${peer[@]}" | median)
q=$(printf '%s\n' "${peerNoGl[@]}" | median)
printf 'start-up to a shown main window, median of %d runs\n' "$runs"
printf '  %-28s %8.3f s   (runs: %s)\n' "Korvessa" "$o" "${ours[*]}"
printf '  %-28s %8.3f s   (runs: %s)\n' "bare QMainWindow" "$p" "${peer[*]}"
printf '  %-28s %8.3f s   (runs: %s)\n' "bare, no OpenGL integration" "$q" "${peerNoGl[*]}"
printf '  ratio ours / peer %.2f (against the bare window without OpenGL integration %.2f)\n' \
  "$(echo "$o / $p" | bc -l)" "$(echo "$o / $q" | bc -l)"
