#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How much of one core the program uses while it runs, read from /proc/PID/stat over 10 seconds
# after a 2-second start: the host module on a 1920x1080 screen (--root, the scene fitted at 1.8
# from the double-size art) and the standalone saver (switched to 800x600), both on Xorg with the
# dummy video driver. Usage: bench/cpu.sh [path to fishsaver] (default build/src/app/fishsaver).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/src/app/fishsaver}
[ -x "$bin" ] || { echo "no program at $bin (build it first)"; exit 1; }
work=$(mktemp -d)
program=
# shellcheck source=scripts/servers.sh
source "$root/scripts/servers.sh"
cleanup() {
  [ -n "$program" ] && kill -TERM "$program" 2>/dev/null && wait "$program" 2>/dev/null
  stop_servers
  rm -rf "$work"
}
trap cleanup EXIT

# The test servers' Xorg, with room for a 1920x1080 screen.
start_xorg_dummy 1920x1080
export DISPLAY=$FISHSAVER_XORG_DISPLAY XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
output=$(xrandr --current | awk '/ connected/ {print $1; exit}')

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# measure WHAT ARGS...: starts the program, and prints the share of one core it used.
measure() {
  local what=$1; shift
  "$bin" "$@" >"$work/run.log" 2>&1 &
  program=$!
  sleep 2
  local t0 start t1 end
  t0=$(ticks "$program"); start=$(date +%s%N)
  sleep 10
  t1=$(ticks "$program"); end=$(date +%s%N)
  kill -TERM "$program"; wait "$program" 2>/dev/null || true; program=
  awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v ns="$((end - start))" -v what="$what" \
    'BEGIN { printf "%-40s %5.1f%% of one core\n", what, 100 * t / hz / (ns / 1e9) }'
}

xrandr --output "$output" --mode 1920x1080
[ "$(xdpyinfo | awk '/dimensions:/ {print $2}')" = 1920x1080 ] || { echo "could not set 1920x1080"; exit 1; }
measure "module --root at 1920x1080" --root
measure "saver /s (switched to 800x600)" /s
