#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Inhibitors on the session bus (a private one, with Xvfb as the idle source): while a program
# holds an org.freedesktop.ScreenSaver inhibitor, the watcher it serves starts no saver; after
# UnInhibit the saver starts once the session has been idle for the idle time again, and so it
# does after a holder leaves the bus without letting go. Nobody but the holder can give a cookie
# back. While another program owns the name the watcher waits for it, and takes it when it goes;
# a desktop service that asks to replace the watcher gets the name.
source "$(dirname "$0")/lib/idle.sh"
host_start_xserver
idle_start_bus
idle_settings

saver_gone() { ! saver_shown; }

get_active() {
  dbus-send --session --print-reply --dest=org.freedesktop.ScreenSaver "$1" \
    org.freedesktop.ScreenSaver.GetActive >/dev/null 2>&1
}

# 0. Another program owns the name: the watcher waits for it and takes it over when it goes.
# (A watcher of its own with a long idle time: this part may take longer than three seconds.)
idle_tool other own org.freedesktop.ScreenSaver
eventually 10 grep -qx owned "$HOST_TMP/other.out" || fail "the other owner did not start"
idle_start_watcher "$FISHSAVER_BIN" --idle 10
idle_has_note 1 "another program serves org.freedesktop.ScreenSaver" || fail "no note of the other owner: $(idle_log)"
get_active /ScreenSaver && fail "the watcher answered in place of the name's owner"
echo quit >&"$IDLE_TOOL_FD_other"
wait_exit "$IDLE_TOOL_PID_other" 5
eventually 10 get_active /ScreenSaver || fail "the watcher did not take over org.freedesktop.ScreenSaver"
get_active /org/freedesktop/ScreenSaver || fail "no object at /org/freedesktop/ScreenSaver"
idle_stop_watcher
[ "$IDLE_EXIT" = 0 ] || fail "the first watcher ended with $IDLE_EXIT"

# 1. Held: no saver in six quiet seconds. (The key just before the hold leaves it the idle time
# to be taken in.)
idle_busy_start
idle_start_watcher "$FISHSAVER_BIN" --idle 0.05
idle_tool player hold "Film Player" "playing a film"
eventually 10 grep -qx '[0-9][0-9]*' "$HOST_TMP/player.out" || fail "no cookie: $(cat "$HOST_TMP/player.out")"
cookie=$(head -n 1 "$HOST_TMP/player.out")
eventually 5 idle_has_note 1 "held off by Film Player (playing a film)" || fail "no note of the inhibitor: $(idle_log)"
idle_busy_stop
sleep 6
saver_shown && fail "the saver started while an inhibitor was held"

# Another connection cannot give the player's cookie back.
if dbus-send --session --print-reply --dest=org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver \
  org.freedesktop.ScreenSaver.UnInhibit "uint32:$cookie" >/dev/null 2>&1; then
  fail "a stranger gave back the player's inhibitor"
fi
sleep 1
saver_shown && fail "the saver started after a stranger's UnInhibit"

# 2. UnInhibit: the saver starts after the idle time counted from the release, not before.
released=$(host_now_ms) # taken before the release, so the time measured is never too short
idle_tool_say player release released
eventually 10 idle_has_note 1 "started the saver" || fail "no start after the release: $(idle_log)"
after=$(( $(host_now_ms) - released ))
[ "$after" -ge 2900 ] || fail "the saver started $after ms after the release, before the idle time"
eventually 10 saver_shown || fail "no saver window after the release: $(idle_log)"
echo "started $after ms after UnInhibit"
xdotool key shift
eventually 5 saver_gone || fail "the saver did not end on a key"

# 3. A holder that leaves the bus without UnInhibit lets go all the same.
idle_busy_start
idle_tool browser hold "Browser" "video call"
eventually 10 grep -qx '[0-9][0-9]*' "$HOST_TMP/browser.out" || fail "no cookie for the browser"
eventually 5 idle_has_note 1 "held off by Browser" || fail "no note of the browser's inhibitor: $(idle_log)"
idle_busy_stop
sleep 4
saver_shown && fail "the saver started while the browser held an inhibitor"
left=$(host_now_ms)
kill -TERM "$IDLE_TOOL_PID_browser"
eventually 5 idle_has_note 1 "left the bus" || fail "the leaving holder was not dropped: $(idle_log)"
eventually 10 saver_shown || fail "no saver after the holder left: $(idle_log)"
after=$(( $(host_now_ms) - left ))
[ "$after" -ge 2900 ] || fail "the saver showed $after ms after the holder left"
[ "$(idle_note_count "started the saver")" = 2 ] || fail "expected two starts: $(idle_log)"
xdotool key shift
eventually 5 idle_has_note 2 "the saver ended" || fail "the saver did not end: $(idle_log)"

# 4. One connection gets a few dozen inhibitors, not without end; its leaving gives them back.
granted=$(/usr/bin/python3 "$IDLE_BUS_TOOL" flood 100)
[ "$granted" = 64 ] || fail "a flood of Inhibit calls got $granted inhibitors, not 64"
eventually 5 bash -c '[ "$(grep -c "Flood (x* *x) left the bus" "$1")" = 64 ]' _ "$HOST_TMP/watcher.log" ||
  fail "the flood's inhibitors were not all dropped: $(idle_note_count "left the bus")"

# 5. A desktop service that asks to replace the watcher gets the name; the watcher waits for it.
idle_tool desktop own org.freedesktop.ScreenSaver replace
eventually 10 grep -qx owned "$HOST_TMP/desktop.out" || fail "the desktop's service did not get the name"
get_active /ScreenSaver && fail "the watcher still answers after the desktop's service took the name"
echo quit >&"$IDLE_TOOL_FD_desktop"
wait_exit "$IDLE_TOOL_PID_desktop" 5
eventually 10 get_active /ScreenSaver || fail "the watcher did not take the name back"
# A saver started meanwhile ends before the watcher does.
xdotool key shift
eventually 5 saver_gone || fail "a saver did not end on a key"

idle_stop_watcher
[ "$IDLE_EXIT" = 0 ] || fail "the watcher ended with $IDLE_EXIT"
echo "idle watcher with inhibitors: ok"
