#!/usr/bin/env bash
# One copy at a time: while a copy shows its window, a second start of any road but "/l" asks it
# to come forward and ends with exit code 0; a socket left by a killed copy blocks nobody.
set -euo pipefail
bin=${FISHSAVER_BIN:?}
work=$(mktemp -d)
first=
cleanup() { [ -n "$first" ] && kill -KILL "$first" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
mkdir -m 700 "$work/run"
socket=$work/run/fishsaver-$(id -u).socket
fail() { echo "FAIL: $*"; exit 1; }

# "/l" does nothing at all, even without a display.
env -u DISPLAY timeout 5 "$bin" /l || fail "/l did not exit 0"
[ ! -e "$socket" ] || fail "/l created the probe socket"

start_first() {
  "$bin" /c >"$work/first.log" 2>&1 &
  first=$!
  for _ in $(seq 1 100); do [ -S "$socket" ] && return 0; sleep 0.05; done
  fail "the first copy never listened"
}

start_first
for road in /s /c -S "" "/p 99"; do
  # shellcheck disable=SC2086
  timeout 10 "$bin" $road || fail "a second start with '$road' did not end with 0"
done
kill -0 "$first" || fail "the first copy did not survive the probes"
[ ! -e "$XDG_CONFIG_HOME/OrlaniSaver.ini" ] || fail "a probed copy touched the settings"

# A killed copy leaves its socket behind; the next copy takes over the name.
kill -KILL "$first"; wait "$first" 2>/dev/null || true; first=
[ -S "$socket" ] || fail "expected the killed copy's socket to remain"
start_first
sleep 0.5
kill -0 "$first" || fail "the new copy did not start over the stale socket"
timeout 10 "$bin" /s || fail "the probe did not reach the new copy"
