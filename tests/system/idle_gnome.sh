#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The idle watcher in a GNOME session, played by a stand-in on a private session bus that speaks
# GNOME's idle monitor (org.gnome.Mutter.IdleMonitor) and session manager
# (org.gnome.SessionManager), on Xvfb for the saver's window. The watcher prefers GNOME's monitor
# to the X server's idle time; it starts the saver when the monitor's idle watch fires, not while
# GNOME's session holds an idle inhibitor, and after that inhibitor goes once the idle time has
# passed again.
source "$(dirname "$0")/lib/idle.sh"
host_start_xserver
idle_start_bus
idle_settings

saver_gone() { ! saver_shown; }

idle_tool gnome gnome
eventually 10 grep -qx ready "$HOST_TMP/gnome.out" || fail "the GNOME stand-in did not start: $(cat "$HOST_TMP/gnome.out")"
idle_start_watcher "$FISHSAVER_BIN" --idle 0.05
grep -q "GNOME's idle monitor" "$HOST_TMP/watcher.log" || fail "not GNOME's idle monitor: $(idle_log)"

# 1. The X server's idle time passes three seconds, but GNOME's monitor has said nothing.
sleep 4.5
idle_has_note 1 "started the saver" && fail "the saver started without GNOME's idle watch: $(idle_log)"

# 2. The idle watch fires: the saver starts at once.
idle_tool_say gnome idle ok
eventually 10 saver_shown || fail "no saver after GNOME's idle watch: $(idle_log)"
xdotool key shift
eventually 5 saver_gone || fail "the saver did not end on a key"
idle_tool_say gnome active ok
eventually 5 idle_has_note 1 "the saver ended" || fail "the saver's end was not seen: $(idle_log)"

# 3. While GNOME's session holds an idle inhibitor, the idle watch starts nothing.
idle_tool_say gnome inhibit ok
eventually 5 idle_has_note 1 "inhibitor of GNOME's session" || fail "the inhibitor was not seen: $(idle_log)"
idle_tool_say gnome idle ok
sleep 4
idle_has_note 2 "started the saver" && fail "the saver started while GNOME's session held it off"

# 4. Once the inhibitor goes, the saver starts after the idle time.
released=$(host_now_ms)
idle_tool_say gnome uninhibit ok
eventually 10 idle_has_note 2 "started the saver" || fail "no start after the inhibitor went: $(idle_log)"
after=$(( $(host_now_ms) - released ))
[ "$after" -ge 2900 ] || fail "the saver started $after ms after the inhibitor went"
eventually 10 saver_shown || fail "no saver window after the inhibitor went"
xdotool key shift
eventually 5 idle_has_note 2 "the saver ended" || fail "the second saver did not end: $(idle_log)"

idle_stop_watcher
[ "$IDLE_EXIT" = 0 ] || fail "the watcher ended with $IDLE_EXIT"
echo "idle watcher with GNOME's idle monitor: ok"
