#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One copy at a time: while a copy shows its window, a second start of any road but "/l" asks it
# to come forward and ends with exit code 0; copies started at the same moment still give one
# window; a socket left by a killed copy blocks nobody.
source "$(dirname "$0")/lib/host.sh"
bin=${FISHSAVER_BIN:?}
export XDG_CONFIG_HOME=$HOST_TMP/config SDL_AUDIODRIVER=dummy
socket=$XDG_RUNTIME_DIR/fishsaver-$(id -u).socket

# "/l" does nothing at all, even without a display.
env -u DISPLAY timeout 5 "$bin" /l || fail "/l did not exit 0"
[ ! -e "$socket" ] || fail "/l created the probe socket"

host_start_xserver

dialogs() { xdotool search --onlyvisible --name "^TOLVA's Orlani Screensaver" 2>/dev/null | wc -l; }
some_dialog() { [ "$(dialogs)" -ge 1 ]; }
no_dialog() { [ "$(dialogs)" -eq 0 ]; }

start_first() {
  "$bin" /c >"$HOST_TMP/first.log" 2>&1 &
  first=$!
  track "$first"
  eventually 10 test -S "$socket" || fail "the first copy never listened"
}

start_first
for road in /s /c -S "" "/p 99"; do
  # shellcheck disable=SC2086
  timeout 10 "$bin" $road || fail "a second start with '$road' did not end with 0"
done
kill -0 "$first" || fail "the first copy did not survive the probes"
[ ! -e "$XDG_CONFIG_HOME/OrlaniSaver.ini" ] || fail "a probed copy touched the settings"

# A killed copy leaves its socket behind; the next copy takes over the name.
kill -KILL "$first"; wait "$first" 2>/dev/null || true
[ -S "$socket" ] || fail "expected the killed copy's socket to remain"
start_first
sleep 0.5
kill -0 "$first" || fail "the new copy did not start over the stale socket"
timeout 10 "$bin" /s || fail "the probe did not reach the new copy"
kill -TERM "$first"; wait "$first" 2>/dev/null || true

# Copies started together: however many, exactly one shows its dialog and the others end with 0.
for count in 2 20; do
  pids=()
  for _ in $(seq 1 "$count"); do
    "$bin" /c >>"$HOST_TMP/crowd.log" 2>&1 &
    pids+=("$!"); track "$!"
    [ "$count" -eq 2 ] && sleep 0.05
  done
  eventually 20 some_dialog || fail "$count at once: no dialog appeared"
  # Twenty programs starting at once on a busy machine take their time: all but one must end,
  # within a minute all told.
  one_left() {
    local alive=0 pid
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
    [ "$alive" -le 1 ]
  }
  eventually 60 one_left || true
  ended=0
  for pid in "${pids[@]}"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      rc=0; wait "$pid" || rc=$?
      [ "$rc" -eq 0 ] || fail "$count at once: a copy ended with $rc"
      ended=$((ended + 1))
    fi
  done
  [ "$ended" -eq $((count - 1)) ] || fail "$count at once: $((count - ended)) copies stayed"
  [ "$(dialogs)" -eq 1 ] || fail "$count at once: $(dialogs) dialogs are shown"
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  eventually 10 no_dialog || fail "the dialog did not close"
done
