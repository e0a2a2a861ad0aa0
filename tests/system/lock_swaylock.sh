#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The idle watcher locks a Wayland session with "Lock command=swaylock -f" (headless sway 1.7, as
# idle_wayland.sh starts it): after the lock time swaylock's surface, in a colour no scene shows,
# covers the output; the watcher ends its saver once swaylock has gone to the background, and the
# saver's end uncovers nothing: the output still shows only the lock, and a key shows swaylock's
# prompt, not the desktop.
source "$(dirname "$0")/lib/idle.sh"
skip_without swaylock
source "$(dirname "$0")/lib/wayland.sh"
trap 'host_cleanup; wl_cleanup' EXIT

in_session()
{
  exec env -i HOME="$HOME" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    XDG_CONFIG_HOME="$XDG_CONFIG_HOME" SDL_AUDIODRIVER=dummy WAYLAND_DISPLAY="$WAYLAND_DISPLAY" "$@"
}
sway_start 1024x768
type_key() { (in_session wtype -s 300 q); }
WL_SAVER_LOG=$HOST_TMP/watcher.log
lock_colour='#00AA55'
idle_settings "Lock command=swaylock -f --color ${lock_colour#\#}
"
# lock_covers PERCENT: at least PERCENT of the output shows the lock's colour.
lock_covers()
{
  grab HEADLESS-1 "$WL_TMP/lock.png" 2>/dev/null || return 1
  local lock
  lock=$(host_count_colour "$WL_TMP/lock.png" "$lock_colour")
  [ $((lock * 100)) -ge $((1024 * 768 * $1)) ]
}

type_key
idle_start_watcher in_session "$FISHSAVER_BIN" --idle 0.05 --lock-after 0.05
eventually 10 idle_has_note 1 "started the saver" || fail "no saver: $(idle_log)"
saver=$(grep -o 'started the saver (process [0-9]*' "$HOST_TMP/watcher.log" | head -1 | grep -o '[0-9]*$')
wait_for_scene HEADLESS-1
eventually 15 idle_has_note 1 "locked: the lock command swaylock -f" || fail "no lock: $(idle_log)"
eventually 5 idle_has_note 1 "the lock is up: ended the saver" || fail "the saver was not ended: $(idle_log)"
eventually 5 process_gone "$saver" || fail "the saver still runs"
# The whole output shows the lock, and so it stays after the saver's end.
eventually 10 lock_covers 100 || fail "the lock does not cover the output after the saver's end"
sleep 1
lock_covers 100 || fail "the desktop showed after the saver's end"
# A key shows swaylock's prompt over its colour, never the desktop or the scene.
type_key
sleep 0.5
grab HEADLESS-1 "$WL_TMP/prompt.png"
lock_covers 90 || fail "a key uncovered the output"
[ "$(colours "$WL_TMP/prompt.png")" -lt 2000 ] || fail "the scene shows after the lock"
idle_stop_watcher
[ "$IDLE_EXIT" = 0 ] || fail "the watcher ended with $IDLE_EXIT"
lock_covers 90 || fail "the lock went with the watcher"
echo "locking with swaylock on sway: ok"
