#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The idle watcher locks with a lock command on X11 (Xvfb, a magenta desktop that no scene
# shows). A command that does not exist is named in a message, and the watcher goes on: the saver
# stays until input, which the watcher then ends it on. With "Lock command=xsecurelock" and the
# module as xsecurelock's saver (XSECURELOCK_SAVER, as the README shows), xsecurelock locks after
# the lock time: its window covers the whole screen, showing the aquarium; the watcher's saver
# ends and uncovers nothing; a key brings the lock prompt, not the desktop; the watcher's end
# leaves the locker running.
source "$(dirname "$0")/lib/idle.sh"
skip_without xsecurelock
host_start_xserver
desktop='#FF00FF'
xsetroot -solid "$desktop"

saver_shown() { xdotool search --onlyvisible --name '^FishSaver$' >/dev/null 2>&1; }
saver_gone() { ! saver_shown; }
# desktop_pixels: how many pixels of the desktop show anywhere on the screen.
desktop_pixels()
{
  import -window root "$HOST_TMP/screen.png" 2>/dev/null || return 1
  host_count_colour "$HOST_TMP/screen.png" "$desktop"
}
desktop_hidden() { [ "$(desktop_pixels)" = 0 ]; }
# The whole screen shows the moving scene (many colours), no pixel of the desktop.
lock_shows_scene() { desktop_hidden && [ "$(identify -format '%k' "$HOST_TMP/screen.png")" -gt 2000 ]; }

# 1. A lock command that does not exist: said, by name; the watcher goes on.
fail_context="missing lock command"
idle_settings 'Lock command=/nonexistent/fish-locker --now
'
xdotool key shift
idle_start_watcher "$FISHSAVER_BIN" --idle 0.05 --lock-after 0.05
eventually 15 idle_has_note 1 "cannot start the lock command /nonexistent/fish-locker --now: No such file or directory: the session is NOT locked" ||
  fail "no message naming the command: $(idle_log)"
idle_has_note 1 "locked: " && fail "a lock was reported: $(idle_log)"
kill -0 "$IDLE_WATCHER" || fail "the watcher ended"
saver_shown || fail "the saver went before any input"
xdotool key shift
eventually 5 idle_has_note 1 "input came and the session is not locked: ended the saver" ||
  fail "the saver was not ended on input: $(idle_log)"
eventually 5 saver_gone || fail "the saver still shows"
idle_stop_watcher

# 2. xsecurelock, with the aquarium as its saver.
fail_context="xsecurelock"
printf '#!/bin/sh\nexec "%s" --root\n' "$FISHSAVER_BIN" >"$HOST_TMP/saver_fishsaver"
chmod 755 "$HOST_TMP/saver_fishsaver"
export XSECURELOCK_SAVER="$HOST_TMP/saver_fishsaver"
idle_settings 'Lock command=xsecurelock
'
xdotool key shift
idle_start_watcher "$FISHSAVER_BIN" --idle 0.05 --lock-after 0.05
eventually 10 idle_has_note 1 "started the saver" || fail "no saver: $(idle_log)"
eventually 10 idle_has_note 1 "locked: the lock command xsecurelock (process [0-9]*) says it has locked the session" ||
  fail "no lock: $(idle_log)"
locker=$(grep -o 'xsecurelock (process [0-9]*' "$HOST_TMP/watcher.log" | grep -o '[0-9]*$')
track "$locker"
[ "$(ps -o comm= -p "$locker")" = xsecurelock ] || fail "process $locker is no xsecurelock"
eventually 5 idle_has_note 1 "the lock is up: ended the saver" || fail "the saver was not ended: $(idle_log)"
eventually 5 saver_gone || fail "the saver still shows over the lock"
# The lock covers the whole screen, and shows the aquarium: the module runs in its window.
eventually 20 desktop_hidden || fail "$(desktop_pixels) pixels of the desktop show under the lock"
# Only the locker's own module counts: other tests run the same program with --root beside this one.
eventually 10 descendant_running "$locker" "^$FISHSAVER_BIN --root" >/dev/null ||
  fail "the module does not run in the lock"
module=$(descendant_running "$locker" "^$FISHSAVER_BIN --root") || fail "the module left the lock"
# The environment reads empty for the moment the launcher becomes the program proper.
in_lock_window()
{
  window=$(tr '\0' '\n' <"/proc/$module/environ" 2>/dev/null | sed -n 's/^XSCREENSAVER_WINDOW=//p')
  [ -n "$window" ] && xwininfo -id "$window" >/dev/null 2>&1
}
eventually 5 in_lock_window ||
  fail "the module does not draw into a window of xsecurelock's (XSCREENSAVER_WINDOW=$window)"
eventually 20 lock_shows_scene || fail "the lock shows no scene"

# A key brings the lock prompt (xsecurelock's authentication child), not the desktop.
xdotool key shift
eventually 10 pgrep -f -P "$locker" auth_x11 >/dev/null || fail "no lock prompt after a key"
eventually 10 desktop_hidden || fail "$(desktop_pixels) pixels of the desktop show after a key"

# The watcher's end leaves the lock up: only the unlock ends a locker.
idle_stop_watcher
[ "$IDLE_EXIT" = 0 ] || fail "the watcher ended with $IDLE_EXIT"
sleep 1
kill -0 "$locker" || fail "xsecurelock ended with the watcher"
[ "$(ps -o sid= -p "$locker" | tr -d ' ')" = "$locker" ] || fail "xsecurelock shares the watcher's session"
desktop_hidden || fail "the desktop shows after the watcher's end"
echo "locking with xsecurelock: ok"
