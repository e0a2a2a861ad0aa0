#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver on an X server with real display modes (Xorg, dummy driver): it switches to 800x600 at
# the highest rate, animates, ends on a key or a pointer move of more than 5 pixels but not on a
# click, and always gives the earlier mode back: on a normal end, on SIGTERM and on SIGKILL.
set -euo pipefail
bin=${FISHSAVER_BIN:?}
source "$(dirname "$0")/lib/xorg.sh"
work=$(mktemp -d)
saver=
cleanup() {
  [ -n "$saver" ] && kill -KILL "$saver" 2>/dev/null
  xrandr --output "$(output)" --mode 1024x768 --rate 75 >/dev/null 2>&1 || true
  xorg_stop # before the wait below, which would otherwise wait for a server started here
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
own_user_dirs "$work"
xorg_take_turns

wait_for_mode() {
  for _ in $(seq 1 100); do [ "$(mode_now)" = "$1" ] && return 0; sleep 0.05; done
  fail "expected the display at $1, it is at $(mode_now) ($2)"
}
start_saver() {
  "$bin" /s >"$work/saver.log" 2>&1 &
  saver=$!
  wait_for_mode 800x600@85 "after the start"
  # The window is up and shows the scene (its first frames drawn, the pointer's start taken).
  eventually 10 shows_scene || fail "the saver shows no scene: $(cat "$work/saver.log")"
}
# shows_scene: the screen is 800x600 and full of the scene's colours; the picture in $work/a.png.
shows_scene() {
  import -display "$DISPLAY" -window root "$work/a.png" 2>/dev/null &&
    [ "$(identify -format '%wx%h' "$work/a.png")" = 800x600 ] && [ "$(identify -format '%k' "$work/a.png")" -gt 2000 ]
}
expect_running() {
  sleep 0.6
  kill -0 "$saver" 2>/dev/null || fail "the saver ended ($1)"
}

xrandr --output "$(output)" --mode 1024x768 --rate 75 >/dev/null
before=$(mode_now)
[ "$before" = 1024x768@75 ] || fail "could not set the starting mode ($before)"

# 1. It shows the scene (an 800x600 screen full of colour) and animates: a later picture differs.
start_saver
eventually 10 moves root "$work/a.png" "$work/b.png" 1000 || fail "the scene does not move ($moved pixels changed)"

# 2. The pointer may wander 5 pixels along each axis; the 6th pixel ends the saver.
xdotool mousemove_relative -- 5 5
expect_running "after a 5-pixel move"
xdotool click 1
expect_running "after a click"
xdotool mousemove_relative -- 1 0
expect_end "after a 6-pixel move"
wait_for_mode "$before" "after the pointer ended the saver"

# 3. A key ends it.
start_saver
xdotool key a
expect_end "after a key"
wait_for_mode "$before" "after a key ended the saver"

# 4. SIGTERM ends it in order.
start_saver
kill -TERM "$saver"
expect_end "after SIGTERM"
wait_for_mode "$before" "after SIGTERM"

# 5. SIGKILL leaves no chance to clean up: the display guard gives the mode back.
start_saver
kill -KILL "$saver"; wait "$saver" 2>/dev/null || true; saver=
wait_for_mode "$before" "after SIGKILL"

# 6. With a message the bottom 25 rows are the ticker strip (dark sea blue, yellow text).
printf '[Settings]\nMessage=Hello from the deep\nShow bubbles=0\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
start_saver
import -display "$DISPLAY" -window root "$work/m.png"
for row in 575 587 599; do
  strip_in "$work/m.png" 800x1+0+$row || fail "row $row is not the ticker strip"
done
no_strip_in "$work/m.png" 800x1+0+574 || fail "the strip reaches above the bottom 25 rows"
kill -TERM "$saver"
expect_end "with a message"
wait_for_mode "$before" "after the message run"
