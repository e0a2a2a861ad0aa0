#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Savers started together, on a server with real display modes (Xorg, dummy driver): in each of
# ten rounds five copies of "/s" start at the same moment; exactly one saver window may ever be
# seen, the others end with 0, a key ends the run, and the display is back at the user's mode
# with no record of it left behind.
set -euo pipefail
bin=${FISHSAVER_BIN:?}
source "$(dirname "$0")/lib/xorg.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  xrandr --output "$(output)" --mode 1024x768 --rate 75 >/dev/null 2>&1 || true
  xorg_stop
  rm -rf "$work"
}
trap cleanup EXIT
own_user_dirs "$work"
printf '[Settings]\nEnable Sound=0\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
xorg_take_turns

saver_windows() { { xdotool search --onlyvisible --name '^FishSaver$' 2>/dev/null || true; } | wc -l; }

xrandr --output "$(output)" --mode 1024x768 --rate 75 >/dev/null
[ "$(mode_now)" = 1024x768@75 ] || fail "could not set the starting mode"

for round in $(seq 1 10); do
  fail_context="round $round" # leads every failure's message
  pids=()
  for _ in 1 2 3 4 5; do
    "$bin" /s >>"$work/savers.log" 2>&1 &
    pids+=("$!")
  done
  # Watch until one copy is left with its window (a loaded machine starts five programs slowly),
  # then two seconds more: never more than one window, never more than one copy left.
  most=0
  watch_windows() {
    local n
    n=$(saver_windows)
    [ "$n" -gt "$most" ] && most=$n
    running=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=$((running + 1)); done
    [ "$n" -ge 1 ] && [ "$running" -le 1 ]
  }
  eventually 30 watch_windows || fail "after 30 s: $most windows seen, $running copies running"
  for _ in $(seq 1 20); do watch_windows || true; sleep 0.1; done
  [ "$most" -eq 1 ] || fail "$most saver windows were seen at once"
  [ "$(mode_now)" = 800x600@85 ] || fail "the display is at $(mode_now) during the run"
  [ "$running" -eq 1 ] || fail "$running copies run"

  xdotool key space
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && fail "a copy still runs after the key"
    rc=0; wait "$pid" || rc=$?
    [ "$rc" -eq 0 ] || fail "a copy ended with $rc"
  done
  pids=()
  for _ in $(seq 1 40); do [ "$(mode_now)" = 1024x768@75 ] && break; sleep 0.05; done
  [ "$(mode_now)" = 1024x768@75 ] || fail "the display stayed at $(mode_now)"
  xprop -root _FISHSAVER_USER_MODE | grep -q 'not found' || fail "the record of the user's mode was left behind"
done
