#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How much of one core the program uses while it runs, read from /proc/PID/stat over 10 seconds
# after a 2-second start, with the X server's share beside it: the host module on a 1920x1080
# screen (--root, the scene fitted at 1.8 from the double-size art), the standalone saver
# (switched to 800x600) seen, then covered whole by another window (as a screen locker's
# covers it), and the module in a 320x240 window (a settings page's preview pane) seen, then
# covered whole; all on Xorg with the dummy video driver.
# Usage: bench/cpu.sh [path to fishsaver] (default build/src/app/fishsaver).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/src/app/fishsaver}
[ -x "$bin" ] || { echo "no program at $bin (build it first)"; exit 1; }
# The stand-in host window of the system tests, built beside the program.
testwindow=$(cd "$(dirname "$bin")/../.." && pwd)/tests/fishsaver_testwindow
[ -x "$testwindow" ] || { echo "no test window tool at $testwindow (build it first)"; exit 1; }
work=$(mktemp -d)
program=
windows=()
# shellcheck source=scripts/servers.sh
source "$root/scripts/servers.sh"
stop_program() {
  [ -n "$program" ] && kill -TERM "$program" 2>/dev/null && wait "$program" 2>/dev/null
  program=
}
cleanup() {
  stop_program || true
  local pid
  # A window ended by the signal makes wait fail: that must not end the cleanup (set -e) before
  # the server is stopped.
  for pid in "${windows[@]}"; do kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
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
# start ARGS...: starts the program and gives it 2 seconds.
start() {
  "$bin" "$@" >"$work/run.log" 2>&1 &
  program=$!
  sleep 2
}
# share WHAT: prints the share of one core the program and the X server used over 10 seconds.
share() {
  local p0 x0 start p1 x1 end
  p0=$(ticks "$program"); x0=$(ticks "$XORG_PID"); start=$(date +%s%N)
  sleep 10
  p1=$(ticks "$program"); x1=$(ticks "$XORG_PID"); end=$(date +%s%N)
  awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v hz="$(getconf CLK_TCK)" -v ns="$((end - start))" \
    -v what="$1" 'BEGIN { s = ns / 1e9; printf "%-44s %5.2f%% of one core (X server %5.2f%%)\n",
      what, 100 * p / hz / s, 100 * x / hz / s }'
}
# window W H: a stand-in host window of that size at 10,10, on top; its id in `window`. Its
# commands (window_says) come through a pipe that stays open until the end.
window() {
  local name=$work/window${#windows[@]}
  mkfifo "$name.in"
  "$testwindow" "$1" "$2" <"$name.in" >"$name.out" &
  windows+=("$!")
  exec {window_fd}>"$name.in"
  for _ in $(seq 1 100); do [ -s "$name.out" ] && break; sleep 0.1; done
  window=$(head -n 1 "$name.out")
  [ -n "$window" ] || { echo "the test window did not start"; exit 1; }
}
# window_says COMMAND: the last window made obeys the tool's command ("move X Y", "quit").
window_says() {
  echo "$1" >&"$window_fd"
  sleep 1
}

xrandr --output "$output" --mode 1920x1080
[ "$(xdpyinfo | awk '/dimensions:/ {print $2}')" = 1920x1080 ] || { echo "could not set 1920x1080"; exit 1; }
start --root
share "module --root at 1920x1080"
stop_program
start /s
share "saver /s (switched to 800x600)"
window 800 600 # over the whole screen, once at its corner
window_says "move 0 0"
share "saver /s (switched to 800x600), covered"
window_says quit
stop_program

window 320 240
start --window-id "$window" --no-sound
share "module in a 320x240 window, seen"
window 400 300 # over the first, whole
sleep 1
share "module in a 320x240 window, covered"
stop_program
