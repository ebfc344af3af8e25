#!/usr/bin/env bash
# Time from start to a shown main window: the program beside a bare
# QMainWindow, both started the same way on one virtual X server: a first
# run in a fresh home, and a returning user's start in a home where the
# command already ran once. A start ends when the X server maps the window;
# the timer listens for that map, so no polling adds to either side. Prints
# the medians of the runs and the ratios.
# Usage: bench/startup/startup.sh [build dir] [runs, default 5]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}
program=$build/bin/Korvessa
bare=$build/bench/startup_bare_window
timer=$build/bench/startup_map_timer
for f in "$program" "$bare" "$timer"; do
  [[ -x $f ]] || { echo "missing $f (build first)" >&2; exit 1; }
done
command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || { echo "needs Xvfb and xwininfo" >&2; exit 1; }

display=:$((90 + RANDOM % 100))
# -noreset: otherwise the server resets each time its last client leaves
# (the timer's connection too), and a start may wait for that reset.
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done

# Seconds from start until a top-level window with the title is mapped, in
# the home given (made if missing). The command is ended at once, or
# $linger seconds later.
startup_seconds() {
  local home=$1 title=$2; shift 2
  mkdir -p "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config "$timer" "$title" "${linger:-0}" "$@" 2>/dev/null || true
}

# A home in which the command already ran once: started, left running until
# its start-up work after the window settles, and ended the way a user's
# session ends it.
used_home() { linger=2 startup_seconds "$@" >/dev/null; }

# First run: a fresh home. Returning user: a copy of the used home, so each
# start finds the same settings and database.
first_run() { startup_seconds "$work/home.$RANDOM$RANDOM" "$@"; }
returning() {
  local template=$1; shift
  local home=$work/home.$RANDOM$RANDOM
  cp -a "$template" "$home"
  startup_seconds "$home" "$@"
}

median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# The program does without the OpenGL driver unless the user chose one; the
# third line gives the bare window the same footing.
oursCmd=(Korvessa "$program")
peerCmd=(BareMainWindow "$bare")
peerNoGlCmd=(BareMainWindow env QT_XCB_GL_INTEGRATION=none "$bare")
used_home "$work/used.ours" "${oursCmd[@]}"
used_home "$work/used.peer" "${peerCmd[@]}"
used_home "$work/used.peerNoGl" "${peerNoGlCmd[@]}"

ours=(); peer=(); peerNoGl=(); oursBack=(); peerBack=(); peerNoGlBack=()
for _ in $(seq "$runs"); do
  ours+=("$(first_run "${oursCmd[@]}")")
  peer+=("$(first_run "${peerCmd[@]}")")
  peerNoGl+=("$(first_run "${peerNoGlCmd[@]}")")
  oursBack+=("$(returning "$work/used.ours" "${oursCmd[@]}")")
  peerBack+=("$(returning "$work/used.peer" "${peerCmd[@]}")")
  peerNoGlBack+=("$(returning "$work/used.peerNoGl" "${peerNoGlCmd[@]}")")
done
m() { printf '%s\n' "$@" | median; }
o=$(m "${ours[@]}"); p=$(m "${peer[@]}"); q=$(m "${peerNoGl[@]}")
ob=$(m "${oursBack[@]}"); pb=$(m "${peerBack[@]}"); qb=$(m "${peerNoGlBack[@]}")
printf 'start-up to a shown main window, median of %d runs\n' "$runs"
printf '  %-28s %10s %15s\n' "" "first run" "returning user"
printf '  %-28s %8.3f s %13.3f s\n' "Korvessa" "$o" "$ob"
printf '  %-28s %8.3f s %13.3f s\n' "bare QMainWindow" "$p" "$pb"
printf '  %-28s %8.3f s %13.3f s\n' "bare, no OpenGL integration" "$q" "$qb"
printf '  %-28s %10.2f %15.2f\n' "ratio ours / bare" "$(echo "$o / $p" | bc -l)" "$(echo "$ob / $pb" | bc -l)"
printf '  %-28s %10.2f %15.2f\n' "ratio ours / bare, no OpenGL" "$(echo "$o / $q" | bc -l)" "$(echo "$ob / $qb" | bc -l)"
printf 'runs, first run / returning user:\n'
printf '  %-28s %s / %s\n' "Korvessa" "${ours[*]}" "${oursBack[*]}"
printf '  %-28s %s / %s\n' "bare QMainWindow" "${peer[*]}" "${peerBack[*]}"
printf '  %-28s %s / %s\n' "bare, no OpenGL integration" "${peerNoGl[*]}" "${peerNoGlBack[*]}"
