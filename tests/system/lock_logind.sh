#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The idle watcher locks through logind (python3-dbusmock's logind template on a private system
# bus; Xvfb is the idle source): "--idle 0.05 --lock-after 0.05" calls Lock for its session about
# three seconds after the saver starts, not before; a lock nothing confirms (no LockedHint) is
# reported as not locked and the saver stays until input; a confirmed one ends the saver, and no
# saver starts while the session is locked. PrepareForSleep(true) leads to Lock before the delay
# inhibitor is let go, and the inhibitor is taken again after the wake. The watcher's end, by
# SIGTERM or SIGKILL, ends the saver it started.
source "$(dirname "$0")/lib/idle.sh"
source "$(dirname "$0")/lib/logind.sh"
host_start_xserver
idle_start_bus system
logind_start
idle_settings

saver_shown() { xdotool search --onlyvisible --name '^FishSaver$' >/dev/null 2>&1; }
saver_gone() { ! saver_shown; }
# process_start PID: when the process started, in seconds since the epoch (to 10 ms).
process_start()
{
  local ticks uptime now
  ticks=$(awk '{print $22}' "/proc/$1/stat")
  read -r uptime _ </proc/uptime
  now=$(date +%s.%N)
  awk -v n="$now" -v u="$uptime" -v t="$ticks" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.3f", n - (u - t / hz) }'
}
saver_pid() { grep -o 'started the saver (process [0-9]*' "$HOST_TMP/watcher.log" | sed -n "$1p" | grep -o '[0-9]*$'; }
# ms_between A B: B - A in milliseconds.
ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", (b - a) * 1000 }'; }
inhibitors_are() { [ "$(logind_sleep_inhibitors)" = "$1" ]; }
locks_above() { [ "$(logind_calls Lock)" -gt "$1" ]; }

xdotool key shift
idle_start_watcher "$FISHSAVER_BIN" --idle 0.05 --lock-after 0.05
idle_has_note 1 "locks the session 0.05 minutes after the saver starts, and before sleep, with logind (session c1)" ||
  fail "no note of the lock: $(idle_log)"
eventually 5 inhibitors_are 1 || fail "no sleep delay inhibitor held"

# 1. Lock comes about three seconds after the saver starts. Nothing sets LockedHint: the watcher
# says the session is not locked, keeps the saver up, and ends it on input.
fail_context="lock time, unconfirmed"
eventually 10 idle_has_note 1 "started the saver" || fail "no saver: $(idle_log)"
started=$(process_start "$(saver_pid 1)")
eventually 10 locks_above 0 || fail "no Lock: $(idle_log)"
after=$(ms_between "$started" "$(logind_call_time Lock 1)")
echo "Lock came $after ms after the saver started"
[ "$after" -ge 2900 ] || fail "Lock came $after ms after the saver started, before the lock time"
[ "$after" -lt 8000 ] || fail "Lock came only $after ms after the saver started"
eventually 10 idle_has_note 1 "the session is NOT locked" || fail "no word of the missing lock: $(idle_log)"
idle_has_note 1 "locked: " && fail "a lock was reported: $(idle_log)"
saver_shown || fail "the saver went before any input"
xdotool key shift
eventually 5 idle_has_note 1 "input came and the session is not locked: ended the saver" ||
  fail "the saver was not ended on input: $(idle_log)"
eventually 5 saver_gone || fail "the saver still shows"

# 2. The next saver: a LockedHint set by the desktop's locker ends it; while the session stays
# locked no saver starts, though the session is idle.
fail_context="lock time, confirmed"
eventually 10 idle_has_note 2 "started the saver" || fail "no second saver: $(idle_log)"
eventually 10 locks_above 1 || fail "no second Lock: $(idle_log)"
logind_set_locked true
eventually 5 idle_has_note 1 "locked: the session is locked (logind's LockedHint" ||
  fail "the lock was not seen: $(idle_log)"
eventually 5 idle_has_note 1 "the lock is up: ended the saver" || fail "the saver was not ended: $(idle_log)"
eventually 5 saver_gone || fail "the saver still shows over the lock"
sleep 5
idle_has_note 3 "started the saver" && fail "a saver started over the locked session: $(idle_log)"
logind_set_locked false
eventually 5 idle_has_note 1 "the session was unlocked" || fail "the unlock was not seen: $(idle_log)"

# 3. Before sleep: Lock, the inhibitor held until the lock is up, then let go; after the wake it
# is taken again.
fail_context="sleep"
xdotool key shift
locks=$(logind_calls Lock)
logind_sleep true
eventually 5 locks_above "$locks" || fail "no Lock before sleep: $(idle_log)"
inhibitors_are 1 || fail "the inhibitor went before the lock was up"
logind_set_locked true
eventually 5 inhibitors_are 0 || fail "the inhibitor was not let go"
idle_has_note 1 "the sleep may go on" || fail "no note of the sleep: $(idle_log)"
logind_sleep false
eventually 5 inhibitors_are 1 || fail "no inhibitor after the wake"
# Locked already: the next sleep goes on at once, without another Lock.
locks=$(logind_calls Lock)
logind_sleep true
eventually 5 inhibitors_are 0 || fail "a locked session held the sleep"
[ "$(logind_calls Lock)" = "$locks" ] || fail "a locked session was locked again"
logind_sleep false
logind_set_locked false

# 4. The watcher's end ends the saver it started: SIGTERM, and a crash (SIGKILL).
fail_context="the watcher's end"
xdotool key shift
eventually 10 saver_shown || fail "no saver: $(idle_log)"
saver=$(saver_pid '$')
idle_stop_watcher
[ "$IDLE_EXIT" = 0 ] || fail "the watcher ended with $IDLE_EXIT"
eventually 5 process_gone "$saver" || fail "the saver (process $saver) outlived the watcher"
eventually 5 saver_gone || fail "the saver still shows after the watcher's end"

idle_start_watcher "$FISHSAVER_BIN" --idle 0.05
eventually 10 saver_shown || fail "no saver from the second watcher: $(idle_log)"
saver=$(saver_pid '$')
{ kill -KILL "$IDLE_WATCHER" && wait "$IDLE_WATCHER"; } 2>/dev/null || true
eventually 5 process_gone "$saver" || fail "the saver (process $saver) outlived a killed watcher"
echo "locking through logind: ok"
