#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The idle watcher in a Wayland session (headless sway 1.7, which offers the KDE idle protocol):
# "fishsaver --idle 0.05" starts the saver after three seconds without input and not before; keys
# typed now and then (wtype's virtual keyboard) keep it away; after input it starts again after
# the next idle period; a window that inhibits idle holds it off until it closes, and so does an
# org.freedesktop.ScreenSaver inhibitor on a private session bus until UnInhibit. The saver it
# starts shows the moving scene on the output until a key ends it, and the desktop is back. The
# compositor runs as lib/wayland.sh starts it (as an unprivileged uid when the test runs as root);
# its clients run as the test does (a bus of that uid's own would need a name for it in the
# password database).
source "$(dirname "$0")/lib/idle.sh"
source "$(dirname "$0")/lib/wayland.sh"
# The watcher and the bus first, then the compositor: its end also ends a saver still showing.
trap 'host_cleanup; wl_cleanup' EXIT
idle_settings

# in_session COMMAND...: runs a program of the session with the session's environment only. In
# the background the process started is the one tracked (and stopped): hence exec.
in_session()
{
    exec env -i HOME="$HOME" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
        XDG_CONFIG_HOME="$XDG_CONFIG_HOME" SDL_AUDIODRIVER=dummy WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
        ${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS} "$@"
}

# A player's idle inhibitor, played by weston-flower's window: sway inhibits idle while it is open.
sway_start 1024x768 'for_window [app_id="^org.freedesktop.weston.flower$"] inhibit_idle open'
type_key() { (in_session wtype -s 300 q); }
# The session's bus, for programs that hold the saver off there.
idle_start_bus
IDLE_TOOL_RUNNER=(in_session)
# The saver writes where the watcher does.
WL_SAVER_LOG=$HOST_TMP/watcher.log

# saver_shows N: the watcher's Nth saver is "fishsaver /s" and shows the scene on the output.
saver_shows()
{
  saver=$(grep -o 'started the saver (process [0-9]*' "$HOST_TMP/watcher.log" | sed -n "$1p" | grep -o '[0-9]*$')
  [ -n "$saver" ] || fail "no process for saver $1: $(idle_log)"
  wait_for_scene HEADLESS-1
  local command_line
  command_line=$(tr '\0' ' ' <"/proc/$saver/cmdline" 2>/dev/null || true)
  [[ "$command_line" == *"fishsaver /s"* ]] || fail "process $saver is '$command_line', not the saver"
}

# key_ends_saver N: a key ends the watcher's Nth saver, and the desktop shows again.
key_ends_saver()
{
  idle_has_note "$1" "the saver ended" && fail "saver $1 ended before a key: $(idle_log)"
  type_key
  key_at=$(host_now_ms)
  eventually 5 idle_has_note "$1" "the saver ended" || fail "a key did not end saver $1: $(idle_log)"
  process_gone "$saver" || fail "saver $1 (process $saver) still runs after the watcher saw it end"
  grab HEADLESS-1 "$WL_TMP/desktop.png"
  [ "$(colours "$WL_TMP/desktop.png")" -lt 100 ] || fail "the scene still shows after saver $1 ended"
}

# 1. Keys every second keep the session busy.
type_key
idle_start_watcher in_session "$FISHSAVER_BIN" --idle 0.05
type_key
grep -q "org_kde_kwin_idle" "$HOST_TMP/watcher.log" || fail "not the KDE idle protocol: $(idle_log)"
for _ in 1 2 3 4 5; do
  sleep 0.7
  type_key
done
idle_has_note 1 "started the saver" && fail "the saver started while keys were typed: $(idle_log)"

# 2. Quiet: the saver starts after about three seconds, not before, and shows the scene.
type_key
quiet_from=$(host_now_ms)
eventually 10 idle_has_note 1 "started the saver" || fail "no start 10 s after the last key: $(idle_log)"
after=$(( $(host_now_ms) - quiet_from ))
[ "$after" -ge 2900 ] || fail "the saver started $after ms after the last key, before the idle time"
echo "started the saver $after ms after the last key"
saver_shows 1

# 3. A key ends it; the watcher then waits for the next idle period, counted from that key.
key_ends_saver 1
eventually 10 idle_has_note 2 "started the saver" || fail "no second start: $(idle_log)"
after=$(( $(host_now_ms) - key_at ))
[ "$after" -ge 2900 ] || fail "the saver started again $after ms after the key that ended it"
echo "started the saver again $after ms after the key that ended it"
saver_shows 2
key_ends_saver 2

# 4. The compositor's idle inhibitor holds the saver off; after it goes, the idle time counts anew.
# (sway 1.7 ignores input while idle is inhibited, so the user is back before the player starts.)
idle_busy_start type_key
idle_start_player() { in_session weston-flower >"$HOST_TMP/player.log" 2>&1; }
idle_start_player &
player=$!
track "$player"
player_shown() { as_user swaymsg -t get_tree | grep -q weston.flower; }
eventually 10 player_shown ||
  fail "the player's window did not show: $(cat "$HOST_TMP/player.log")"
idle_busy_stop
sleep 5
idle_has_note 3 "started the saver" && fail "the saver started while the compositor's idle inhibitor was held"
released=$(host_now_ms)
kill -TERM "$player"
eventually 10 idle_has_note 3 "started the saver" || fail "no start after the player closed: $(idle_log)"
after=$(( $(host_now_ms) - released ))
[ "$after" -ge 2900 ] || fail "the saver started $after ms after the player closed"
echo "started the saver $after ms after the idle inhibitor went"
saver_shows 3
key_ends_saver 3

# 5. So does a program holding an org.freedesktop.ScreenSaver inhibitor; after UnInhibit the
# idle time counts from the release.
idle_busy_start type_key
idle_tool player hold "Film Player" "playing a film"
eventually 10 grep -qx '[0-9][0-9]*' "$HOST_TMP/player.out" || fail "no cookie: $(cat "$HOST_TMP/player.out")"
eventually 5 idle_has_note 1 "held off by Film Player" || fail "no note of the inhibitor: $(idle_log)"
idle_busy_stop
sleep 5
idle_has_note 4 "started the saver" && fail "the saver started while an org.freedesktop.ScreenSaver inhibitor was held"
released=$(host_now_ms)
idle_tool_say player release released
eventually 10 idle_has_note 4 "started the saver" || fail "no start after UnInhibit: $(idle_log)"
after=$(( $(host_now_ms) - released ))
[ "$after" -ge 2900 ] || fail "the saver started $after ms after UnInhibit"
echo "started the saver $after ms after UnInhibit"

# 6. Waiting costs little.
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$IDLE_WATCHER/status")
echo "watcher RSS: $rss kB"
[ "$rss" -lt 12000 ] || fail "the watcher holds $rss kB while it waits"

idle_stop_watcher
[ "$IDLE_EXIT" = 0 ] || fail "the watcher ended with $IDLE_EXIT"
echo "idle watcher on Wayland (sway): ok"
