#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The idle watcher on X11 (Xvfb): "fishsaver --idle 0.05" shows the saver's window after three
# seconds without input and not before; keys typed now and then keep it away; after the saver
# ends on a key it comes back after the next idle period; a second watcher for the same display
# ends at once with 0; the watcher stays small while it waits.
source "$(dirname "$0")/lib/idle.sh"
host_start_xserver
idle_settings


# 1. Input every second keeps the session busy: no saver for six seconds of typing.
xdotool key shift
idle_start_watcher "$FISHSAVER_BIN" --idle 0.05
xdotool key shift
for _ in 1 2 3 4 5 6; do
  sleep 1
  saver_shown && fail "the saver started while keys were typed"
  xdotool key shift
done
idle_note_count "started the saver" | grep -qx 0 || fail "the watcher started a saver: $(idle_log)"

# 2. A second watcher for the same session ends at once with 0 and leaves the first alone.
"$FISHSAVER_BIN" --idle 0.05 >"$HOST_TMP/second.log" 2>&1 || fail "a second watcher ended with $?"
grep -q "another idle watcher" "$HOST_TMP/second.log" || fail "second watcher: $(cat "$HOST_TMP/second.log")"
kill -0 "$IDLE_WATCHER" || fail "the first watcher ended"

# 3. Without input the window shows after about three seconds, not before.
xdotool key shift
quiet_from=$(host_now_ms)
eventually 10 idle_has_note 1 "started the saver" || fail "no start 10 s after the last key: $(idle_log)"
started_after=$(( $(host_now_ms) - quiet_from ))
eventually 10 saver_shown || fail "no saver window 10 s after the last key: $(idle_log)"
shown_after=$(( $(host_now_ms) - quiet_from ))
[ "$started_after" -ge 2900 ] || fail "the saver started after $started_after ms, before the idle time"
echo "the watcher started the saver $started_after ms after the last key"
[ "$shown_after" -ge 2900 ] || fail "the saver showed after $shown_after ms, before the idle time"
echo "the saver showed $shown_after ms after the last key"

# 4. A key ends it; the next idle period brings it back, once, and not before: until 2.5 s after
# the key the window stays away (watched from the saver's end on, however long that took).
xdotool key shift
key_at=$(host_now_ms)
eventually 5 bash -c '! xdotool search --onlyvisible --name "^FishSaver$" >/dev/null 2>&1' ||
  fail "the saver did not end on a key"
eventually 5 idle_has_note 1 "the saver ended" || fail "the watcher did not see the saver end: $(idle_log)"
while [ $(($(host_now_ms) - key_at)) -lt 2500 ]; do
  saver_shown && fail "the saver came back $(($(host_now_ms) - key_at)) ms after the key"
  sleep 0.1
done
eventually 10 saver_shown || fail "the saver did not come back after the next idle period: $(idle_log)"
[ "$(idle_note_count "started the saver")" = 2 ] || fail "expected two starts: $(idle_log)"

# 5. Waiting costs little: a few megabytes of memory.
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$IDLE_WATCHER/status")
echo "watcher RSS: $rss kB"
[ "$rss" -lt 12000 ] || fail "the watcher holds $rss kB while it waits"

# The saver ends on a key before the watcher goes; the watcher ends in order on SIGTERM.
xdotool key shift
eventually 5 idle_has_note 2 "the saver ended" || fail "the second saver did not end: $(idle_log)"
idle_stop_watcher
[ "$IDLE_EXIT" = 0 ] || fail "the watcher ended with $IDLE_EXIT on SIGTERM"
echo "idle watcher on X11: ok"
