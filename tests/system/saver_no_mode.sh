#!/usr/bin/env bash
# On a display that offers no 800x600 mode (Xvfb has one screen size only) the saver says so in
# a message box captioned with the program's title, and once it is dismissed the run ends with
# exit code 0, nothing drawn and the display as it was.
set -euo pipefail
bin=${FISHSAVER_BIN:?}
work=$(mktemp -d)
xvfb= saver=
cleanup() {
  [ -n "$saver" ] && kill -KILL "$saver" 2>/dev/null
  [ -n "$xvfb" ] && kill -TERM "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A private server: the test types into it.
exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec {fd}>&-
for _ in $(seq 1 100); do grep -q '^[0-9]' "$work/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
export SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

"$bin" /s >"$work/saver.log" 2>&1 &
saver=$!
box=
for _ in $(seq 1 100); do
  box=$(xdotool search --name '^TOLVA Fish Screensaver$' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no message box appeared"
import -window "$box" "$work/box.png" 2>/dev/null || true
text=$(xdotool getwindowname "$box")
[ "$text" = "TOLVA Fish Screensaver" ] || fail "the box is captioned '$text'"
[ "$(xdpyinfo | awk '/dimensions:/ {print $2; exit}')" = 1024x768 ] || fail "the screen size changed"
kill -0 "$saver" || fail "the saver ended before the box was dismissed"

xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 1 50); do kill -0 "$saver" 2>/dev/null || break; sleep 0.1; done
kill -0 "$saver" 2>/dev/null && fail "the saver did not end after the box was dismissed"
rc=0; wait "$saver" || rc=$?; saver=
[ "$rc" -eq 0 ] || fail "the saver ended with $rc"
[ "$(xdpyinfo | awk '/dimensions:/ {print $2; exit}')" = 1024x768 ] || fail "the screen size changed"
[ ! -e "$XDG_CONFIG_HOME/OrlaniSaver.ini" ] || fail "the settings file was written"
