#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver under Wine on a desk of two monitors: Wine without a virtual desktop on Xorg with the
# dummy driver and two lit outputs side by side, so EnumDisplayMonitors lists both.
#   A. "/s" switches the primary output to 800x600 and leaves the second at 1024x768; both show a
#      moving scene; a key ends the run and both outputs are back at 1024x768, showing what they
#      showed before.
#   B. With "Switch display mode=0" nothing is switched: both monitors show a moving scene to
#      their bottom-right corners; a pointer move over the second monitor ends the run.
#   C. A killed saver: its guard puts the primary's mode back; the second was never switched.
# The X root is painted red: wherever no window covers a monitor, red shows. Pictures of the runs
# go to $FISHSAVER_SCREENSHOTS when set.
set -euo pipefail
: "${FISHSAVER_SCR:?}"
# shellcheck source=tests/win32/system/lib/wine.sh
source "$(dirname "$0")/lib/wine.sh"
saver=
# On failure, what the program said and which windows the X server holds.
finish() {
  local status=$?
  if [ "$status" != 0 ] && [ -n "${WINE_TMP:-}" ]; then
    echo "-- the program said:" >&2; grep -v '^ALSA lib' "$WINE_TMP/program.log" >&2 || true
    echo "-- the windows on the X server:" >&2
    xwininfo -root -children 2>&1 | grep -E '^ +0x' | head -20 >&2 || true
  fi
  [ -n "$saver" ] && kill -KILL "$saver" 2>/dev/null
  wine_stop || status=1
  exit "$status"
}
trap finish EXIT
# A Wine of our own without a virtual desktop, on a private Xorg with two lit outputs.
wine_start two-monitors
work=$WINE_TMP
ini="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/OrlaniSaver.ini"
rm -f "$ini" "$WINEPREFIX/drive_c/windows/OrlaniSaver.ini"
first=$(xrandr --current | awk '/ connected primary/ {print $1; exit}')
xsetroot -solid red

# The mode of an output now, "WIDTHxHEIGHT".
mode_of() { xrandr --current | awk -v o="$1" '$1 == o { on = 1; next } /^[^ ]/ { on = 0 } on && /\*/ { m = $1; sub(/_.*/, "", m); print m; exit }'; }
# How many pure red pixels (the bare root) that part of a picture shows.
red_in() {
  convert "$1" -crop "$2" +repage -fill black +opaque red -fill white -opaque red -format '%[fx:mean*w*h]' info: |
    awk '{ printf "%d\n", $1 + 0.5 }'
}

mode_is() { [ "$(mode_of "$1")" = "$2" ]; }
# covered AREA: a picture of the screen now shows no bare root in AREA.
covered() {
  import -window root "$work/start.png"
  [ "$(red_in "$work/start.png" "$1")" = 0 ]
}

# start_saver MODE AREA: starts the saver, waits for the primary in MODE and AREA covered.
start_saver() {
  xdotool mousemove 400 300
  sleep 0.2
  wine "$FISHSAVER_SCR" /s >>"$work/program.log" 2>&1 &
  saver=$!
  eventually 10 mode_is "$first" "$1" || true
  # Covered (the art for each scale takes a moment on a busy machine), the first frames drawn.
  eventually 30 covered "$2" || true
  sleep 1
  kill -0 "$saver" 2>/dev/null || fail "the saver ended by itself"
}
saver_ended() {
  eventually 10 process_ended "$saver" || fail "the saver did not end after $1"
  local rc=0; wait "$saver" || rc=$?; saver=
  [ "$rc" = 0 ] || fail "the saver ended with $rc after $1"
  eventually 5 mode_is "$first" 1024x768 || fail "the primary is $(mode_of "$first") after $1"
  mode_is DUMMY1 1024x768 || fail "the second is $(mode_of DUMMY1) after $1"
  sleep 0.5
  import -window root "$work/after.png"
  [ "$(red_in "$work/after.png" 2048x768+0+0)" -gt 1500000 ] ||
    fail "after $1 the monitors do not show the bare root again"
}
# look NAME PRIMARY_AREA SECOND_AREA: two pictures a little apart; each monitor covered (no red)
# and moving.
look() {
  import -window root "$work/$1-one.png"
  sleep 0.4
  import -window root "$work/$1-two.png"
  [ -n "${FISHSAVER_SCREENSHOTS:-}" ] && cp "$work/$1-two.png" "$FISHSAVER_SCREENSHOTS/wine-$1.png"
  local area
  for area in "$2" "$3"; do
    [ "$(red_in "$work/$1-two.png" "$area")" = 0 ] || fail "$1: the monitor at $area is not covered"
    [ "$(area_changed "$work/$1-one.png" "$work/$1-two.png" "$area")" -gt 500 ] ||
      fail "$1: the monitor at $area shows no moving scene"
  done
}

# A. The primary switched, the second covered at its own size; a key ends it.
start_saver 800x600 800x600+0+0
[ "$(mode_of DUMMY1)" = 1024x768 ] || fail "the second output was switched to $(mode_of DUMMY1)"
# Wine lays the outputs out again after the switch: the second now starts where the primary ends.
look switched 800x600+0+0 1024x768+800+0
xdotool key space
saver_ended "a key"

# B. Nothing switched; both scenes to their corners; a move over the second monitor ends it.
mkdir -p "$(dirname "$ini")"
printf '[Settings]\r\nSwitch display mode=0\r\n' >"$ini"
start_saver 1024x768 1024x768+0+0
look kept 1024x768+0+0 1024x768+1024+0
xdotool mousemove 1500 400
saver_ended "a move over the second monitor"

# C. Killed: the guard puts the primary back.
rm -f "$ini"
start_saver 800x600 800x600+0+0
kill -KILL "$saver"
wait "$saver" 2>/dev/null || true
saver=
eventually 10 mode_is "$first" 1024x768 || fail "the primary is $(mode_of "$first") after the saver was killed"
[ "$(mode_of DUMMY1)" = 1024x768 ] || fail "the second is $(mode_of DUMMY1) after the saver was killed"
echo "saver_monitors: both monitors covered and moving, ended from either, given back"
