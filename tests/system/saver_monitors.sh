#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver on a desk with two monitors (Xorg, dummy driver): a scene on each, both moving, one
# input over the second monitor ends the run, and both monitors come back exactly as they were.
#   A. Two outputs, a monitor each: the primary is switched to 800x600 and the other keeps its
#      mode, with a scene fitted to it.
#   B. One wide output split into two monitors (xrandr --fb, --setmonitor): a switch would take
#      the second monitor away, so nothing is switched and each half gets its scene.
set -euo pipefail
bin=${FISHSAVER_BIN:?}
source "$(dirname "$0")/lib/xorg.sh"
work=$(mktemp -d)
saver=
first=
pointer=
put_back() {
  xrandr --delmonitor LEFT >/dev/null 2>&1 || true
  xrandr --delmonitor RIGHT >/dev/null 2>&1 || true
  xrandr --output DUMMY1 --off >/dev/null 2>&1 || true
  xrandr --delmode DUMMY1 1024x768_75 >/dev/null 2>&1 || true
  [ -n "$first" ] && xrandr --output "$first" --mode 1024x768 --rate 75 >/dev/null 2>&1 || true
  xrandr --delmode "$first" fishsaver-wide >/dev/null 2>&1 || true
  xrandr --rmmode fishsaver-wide >/dev/null 2>&1 || true
  xrandr --fb 1024x768 >/dev/null 2>&1 || true
  # The pointer where it was: a pointer left at an edge could not make the moves other tests make.
  [ -n "$pointer" ] && xdotool mousemove $pointer >/dev/null 2>&1 || true
}
cleanup() {
  [ -n "$saver" ] && kill -KILL "$saver" 2>/dev/null
  put_back
  xorg_stop
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
own_user_dirs "$work"
xorg_take_turns
first=$(output)
pointer=$(xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1 \2/')
xrandr --output "$first" --mode 1024x768 --rate 75 >/dev/null

# The layout as the user has it: the monitors, the outputs' modes, the screen, and the picture.
layout() { xrandr --listactivemonitors; xrandr --current | grep -E '^Screen|connected|\*'; }
start_saver() {
  "$bin" /s >"$work/saver.log" 2>&1 &
  saver=$!
}
# run_case NAME PRIMARY SECOND MODE: PRIMARY and SECOND are the areas (WxH+X+Y) where the scenes
# must show while the saver runs, MODE the primary output's geometry meanwhile.
run_case() {
  local name=$1 primary=$2 second=$3 mode=$4
  local layout_before; layout_before=$(layout)
  # The pointer rests on the second monitor; the desktop's picture is kept to compare.
  xdotool mousemove 1500 300
  import -window root "$work/$name-before.png"
  start_saver "$name"
  # A loaded machine is slow to switch and to draw the first frames: wait for both, then compare.
  primary_at() { xrandr --current | grep -q "^$first connected primary $mode "; }
  eventually 10 primary_at || fail "$name: the primary output is not at $mode: $(xrandr --current | grep "^$first")"
  scenes_shown() {
    import -window root "$work/$name-1.png" || return 1
    [ "$(area_colours "$work/$name-1.png" "$primary")" -gt 1000 ] &&
      [ "$(area_colours "$work/$name-1.png" "$second")" -gt 1000 ]
  }
  eventually 10 scenes_shown || true
  kill -0 "$saver" 2>/dev/null || { cat "$work/saver.log"; fail "the saver did not start ($name)"; }
  for area in "$primary" "$second"; do
    [ "$(area_colours "$work/$name-1.png" "$area")" -gt 1000 ] || fail "$name: no scene at $area"
    eventually 10 moves root "$work/$name-1.png" "$work/$name-2.png" 500 "$area" ||
      fail "$name: the scene at $area does not move"
  done
  # Over the second monitor, 3 pixels do not end the run; 3 more along the same axis do.
  xdotool mousemove_relative -- 3 0
  sleep 0.3
  kill -0 "$saver" 2>/dev/null || fail "$name: a 3-pixel move ended the saver"
  xdotool mousemove_relative -- 3 0
  expect_end "$name: a move over the second monitor"
  [ "$(layout)" = "$layout_before" ] || fail "$name: the layout is not as it was:
$(layout)
--- before:
$layout_before"
  import -window root "$work/$name-after.png"
  [ "$(area_changed "$work/$name-before.png" "$work/$name-after.png" 2048x768+0+0)" = 0 ] ||
    fail "$name: the monitors do not show what they showed before"
}

# A. Two outputs side by side. (Once an output of the dummy driver has been lit, the driver may
# list the mode for it itself: taking it away may be refused.)
light_second_output 1024x768_75
run_case two-outputs 800x600+0+0 1024x768+1024+0 800x600+0+0
xrandr --output DUMMY1 --off

# B. One output twice as wide, split into two monitors: no switch, the mode stays in force.
xrandr --newmode fishsaver-wide 130.00 2048 2100 2200 2400 768 771 777 806
xrandr --addmode "$first" fishsaver-wide
xrandr --output "$first" --mode fishsaver-wide
xrandr --setmonitor LEFT 1024/270x768/203+0+0 "$first" >/dev/null
xrandr --setmonitor RIGHT 1024/270x768/203+1024+0 none >/dev/null
run_case split-output 1024x768+0+0 1024x768+1024+0 2048x768+0+0
echo "saver_monitors: two outputs and a split output covered, ended from the second, given back"
