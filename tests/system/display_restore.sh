#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The display mode comes back however a run ends. A stand-in for the saver switches the Xorg dummy
# server to 800x600 at 85 Hz, then ends in one of many ways: in order, by an error, by exit()
# with no clean-up, by a crash, by abort(), by SIGTERM, SIGINT, SIGHUP, and by SIGKILL. Each time
# the server must show exactly the mode it showed before (same mode id, same screen size), and
# the display guard must be gone. Where the process could still act (all but exit() and SIGKILL)
# the mode must already be back when its end is seen; otherwise the guard brings it back shortly.
set -uo pipefail

source "$(dirname "$0")/lib/xorg.sh"
hold=$(dirname "$FISHSAVER_BIN")/fishsaver-display-hold
[ -x "$hold" ] || fail "$hold is not built"
ulimit -c 0

xorg_take_turns

work=$(mktemp -d)
output=$(xrandr | awk '/ connected primary /{print $1; exit}')
original=$(xrandr --verbose | awk '/\*current/{gsub(/[()]/, "", $2); print $2; exit}')
cleanup()
{
  xrandr --output "$output" --mode "$original" >/dev/null 2>&1
  rm -rf "$work"
  xorg_stop
}
trap cleanup EXIT

# A failed case is counted and the next case runs: every kind of end is tried in one run.
failures=0
case_fail() { echo "FAIL [$case_name]: $*"; failures=$((failures + 1)); }

current_id() { xrandr --verbose | awk '/\*current/{gsub(/[()]/, "", $2); print $2; exit}'; }
screen_size() { xrandr | sed -n 's/^Screen 0:.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
current_rate() { xrandr | grep -o '[0-9.]*\*' | tr -d '*' | head -n 1; }

restored() { [ "$(current_id)" = "$start_id" ] && [ "$(screen_size)" = 1024x768 ]; }
switched() { grep -q '^switched ' "$work/out"; }

# run_case NAME ACTION EXPECTED_STATUS AT_END: ACTION is a line for the stand-in or "kill SIGNAL";
# AT_END is "now" when the mode must be back by the time the process has ended.
run_case()
{
  case_name=$1
  local action=$2 expected=$3 at_end=$4 pid guard status=0 failures_before=$failures
  xrandr --output "$output" --mode 1024x768_75 || { case_fail "cannot set the start mode"; return; }
  start_id=$(current_id)
  rm -f "$work/in" "$work/out"
  mkfifo "$work/in"
  "$hold" <"$work/in" >"$work/out" 2>"$work/err" &
  pid=$!
  exec 8>"$work/in"
  if ! eventually 10 switched; then
    case_fail "the stand-in did not switch: $(cat "$work/out" "$work/err")"
    kill -KILL "$pid" 2>/dev/null; exec 8>&-; wait "$pid" 2>/dev/null
    return
  fi
  guard=$(awk '{print $2}' "$work/out")
  [ "$guard" -gt 0 ] 2>/dev/null || case_fail "no display guard started"

  [ "$(screen_size)" = 800x600 ] || case_fail "screen is $(screen_size) during the run, not 800x600"
  rate=$(current_rate)
  [ "${rate%.*}" = 85 ] || case_fail "refresh is $rate Hz during the run, not 85"

  case $action in
    kill\ *) kill -s "${action#kill }" "$pid" ;;
    *) echo "$action" >&8 ;;
  esac
  wait "$pid" 2>/dev/null || status=$?
  exec 8>&-
  [ "$status" = "$expected" ] || case_fail "exit status $status, expected $expected: $(cat "$work/err")"

  if [ "$at_end" = now ]; then
    restored || case_fail "mode $(current_id) at $(screen_size) when the process ended; expected $start_id at 1024x768"
  fi
  eventually 5 restored || case_fail "mode $(current_id) at $(screen_size); expected $start_id at 1024x768"
  eventually 5 process_gone "$guard" || case_fail "the display guard $guard is still running"
  [ "$failures" -gt "$failures_before" ] || echo "ok [$case_name]"
}

run_case "orderly end"          end         0   now
run_case "error inside a frame" throw       1   now
run_case "exit without clean-up" exit       3   later
run_case "crash"                segv        139 now
run_case "abort"                abort       134 now
run_case "SIGTERM"              "kill TERM" 143 now
run_case "SIGINT"               "kill INT"  130 now
run_case "SIGHUP"               "kill HUP"  129 now
run_case "SIGKILL"              "kill KILL" 137 later

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "display restored after every kind of end"
