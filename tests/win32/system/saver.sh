#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver under Wine's virtual desktop: "/s" switches the desktop to 800x600 (its window on the
# X server takes that size), animates, ends on a key press and on a pointer move of 6 pixels but
# not of 5, and the desktop is 1024x768 again after every end, even after the saver's process is
# killed (its guard puts the mode back); with "Switch display mode=0" the desktop stays 1024x768 and
# the scene fills it. Pictures of the run go to $FISHSAVER_SCREENSHOTS when set.
source "$(dirname "$0")/lib/winhost.sh"
win_no_settings

# Starts the saver with the pointer at (400, 300) and waits until it shows the scene at 800x600.
start_saver() {
  xdotool mousemove 400 300
  sleep 0.2
  win_start /s "$@"
  saver=$WIN_PID
  eventually 20 win_desktop_is 800x600 || fail "the desktop is $(win_desktop_size), not 800x600, with the saver"
  sleep 1.5
  kill -0 "$saver" 2>/dev/null || fail "the saver ended by itself"
}

# Waits for the saver to end with 0 and the desktop to be 1024x768 again.
saver_ended() {
  wait_exit "$saver" 10
  [ "$EXIT_STATUS" = 0 ] || fail "the saver ended with $EXIT_STATUS: $1"
  eventually 10 win_desktop_is 1024x768 || fail "the desktop is $(win_desktop_size) after $1"
}

# 1. It animates: two pictures of the screen a little apart differ; a key ends it.
start_saver
win_shot "$WIN_TMP/one.png"
sleep 0.3
win_shot "$WIN_TMP/two.png"
convert "$WIN_TMP/one.png" -crop 800x600+0+0 +repage "$WIN_TMP/one-scene.png"
convert "$WIN_TMP/two.png" -crop 800x600+0+0 +repage "$WIN_TMP/two-scene.png"
changed=$(differing "$WIN_TMP/one-scene.png" "$WIN_TMP/two-scene.png")
[ "${changed:-0}" -gt 1000 ] || fail "the scene does not move: $changed pixels changed in 0.3 s"
[ -n "${FISHSAVER_SCREENSHOTS:-}" ] && cp "$WIN_TMP/two-scene.png" "$FISHSAVER_SCREENSHOTS/saver.png"
xdotool key space
saver_ended "a key press"

# 2. A pointer move of 5 pixels on each axis leaves it running; 6 along one axis ends it.
start_saver
xdotool mousemove 405 305
sleep 1
kill -0 "$saver" 2>/dev/null || fail "a move of 5 pixels ended the saver"
win_desktop_is 800x600 || fail "the desktop changed while the saver runs"
xdotool mousemove 406 300
saver_ended "a move of 6 pixels"

# 3. While it runs, a second start of the saver or the dialog ends at once with 0 and leaves it
#    running: the copy only brings the saver's own window forward.
start_saver
for road in /s /c; do
  status=0
  timeout 30 wine "$FISHSAVER_SCR" $road >>"$WIN_TMP/program.log" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "a second start with $road ended with $status"
done
sleep 0.5
kill -0 "$saver" 2>/dev/null || fail "a second start ended the saver"
win_desktop_is 800x600 || fail "a second start changed the display"
xdotool key Return
saver_ended "a key press after the second starts"

# 4. A click without moving does not end it; a killed saver gets its mode back from its guard.
start_saver
xdotool click 1
sleep 1
kill -0 "$saver" 2>/dev/null || fail "a click ended the saver"
kill -KILL "$saver"
wait "$saver" 2>/dev/null || true
eventually 10 win_desktop_is 1024x768 || fail "the desktop is $(win_desktop_size) after the saver was killed"

# 5. With "Switch display mode=0" the desktop keeps 1024x768 and the scene fills it, moving, to
#    its bottom-right corner (the window's own colour shows nowhere, nor the desktop).
mkdir -p "$(dirname "$WIN_USER_INI")"
printf '[Settings]\r\nSwitch display mode=0\r\n' >"$WIN_USER_INI"
win_shot "$WIN_TMP/desktop.png"
xdotool mousemove 400 300
sleep 0.2
win_start /s
saver=$WIN_PID
sleep 3
kill -0 "$saver" 2>/dev/null || fail "the saver with switching off ended by itself"
win_desktop_is 1024x768 || fail "the desktop is $(win_desktop_size) with switching off"
win_shot "$WIN_TMP/kept-one.png"
sleep 0.4
win_shot "$WIN_TMP/kept-two.png"
[ -n "${FISHSAVER_SCREENSHOTS:-}" ] && cp "$WIN_TMP/kept-two.png" "$FISHSAVER_SCREENSHOTS/saver-kept.png"
changed=$(differing "$WIN_TMP/kept-one.png" "$WIN_TMP/kept-two.png")
[ "${changed:-0}" -gt 1000 ] || fail "the kept-mode scene does not move: $changed pixels changed"
# The corner beyond the old 800x600 scene: the scene's picture, not the desktop behind it.
for shot in desktop kept-two; do
  convert "$WIN_TMP/$shot.png" -crop 224x168+800+600 +repage "$WIN_TMP/$shot-corner.png"
done
corner=$(differing "$WIN_TMP/desktop-corner.png" "$WIN_TMP/kept-two-corner.png")
[ "${corner:-0}" -gt 30000 ] || fail "the bottom-right corner shows the desktop: $corner of 37632 pixels differ"
colours=$(convert "$WIN_TMP/kept-two-corner.png" -format '%k' info:)
[ "$colours" -gt 50 ] || fail "the bottom-right corner is flat ($colours colours), not the scene"
xdotool key space
saver_ended "a key press with switching off"
win_no_settings
echo "saver: all cases passed"
