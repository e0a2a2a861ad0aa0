#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a display that offers no 800x600 mode (Xvfb has one screen size only) the saver says so in
# a message box captioned with the program's title, and once it is dismissed the run ends with
# exit code 0, nothing drawn and the display as it was.
# A private server from the shared host helpers (the test types into it); they also give a
# runtime folder of our own and end every tracked child.
source "$(dirname "$0")/lib/host.sh"
bin=${FISHSAVER_BIN:?}
host_start_xserver
export XDG_CONFIG_HOME=$HOST_TMP/config SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME"

"$bin" /s >"$HOST_TMP/saver.log" 2>&1 &
saver=$!
track "$saver"
box=
for _ in $(seq 1 100); do
  box=$(xdotool search --name '^TOLVA Fish Screensaver$' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no message box appeared"
text=$(xdotool getwindowname "$box")
[ "$text" = "TOLVA Fish Screensaver" ] || fail "the box is captioned '$text'"
[ "$(xdpyinfo | awk '/dimensions:/ {print $2; exit}')" = 1024x768 ] || fail "the screen size changed"
kill -0 "$saver" || fail "the saver ended before the box was dismissed"

xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 1 50); do kill -0 "$saver" 2>/dev/null || break; sleep 0.1; done
kill -0 "$saver" 2>/dev/null && fail "the saver did not end after the box was dismissed"
rc=0; wait "$saver" || rc=$?
[ "$rc" -eq 0 ] || fail "the saver ended with $rc"
[ "$(xdpyinfo | awk '/dimensions:/ {print $2; exit}')" = 1024x768 ] || fail "the screen size changed"
[ ! -e "$XDG_CONFIG_HOME/OrlaniSaver.ini" ] || fail "the settings file was written"

# The box gives way to a stop signal as to a key: each of them ends the run within a second, also
# when the box came from "/p" without a window.
wait_for_box()
{
  for _ in $(seq 1 100); do
    xdotool search --name '^TOLVA Fish Screensaver$' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
for case in "TERM /s" "INT /s" "HUP /s" "TERM /p"; do
  read -r signal road <<<"$case"
  if [ "$road" = /p ]; then "$bin" /p "" >>"$HOST_TMP/saver.log" 2>&1 &
  else "$bin" "$road" >>"$HOST_TMP/saver.log" 2>&1 &
  fi
  saver=$!
  track "$saver"
  wait_for_box || fail "$case: no message box appeared"
  sleep 0.2
  kill "-$signal" "$saver"
  for _ in $(seq 1 10); do kill -0 "$saver" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$saver" 2>/dev/null && fail "$case: the box ignored SIG$signal"
  wait "$saver" 2>/dev/null || true
  for _ in $(seq 1 20); do xdotool search --name '^TOLVA Fish Screensaver$' >/dev/null 2>&1 || break; sleep 0.1; done
done
[ "$(xdpyinfo | awk '/dimensions:/ {print $2; exit}')" = 1024x768 ] || fail "the screen size changed"
