# SPDX-License-Identifier: MIT
# Helpers for the idle watcher's tests: a settings file that keeps the display as it is, the
# watcher started and stopped by its process id, and its notes. Source it from a test (it sources
# host.sh, whose cleanup ends what idle_track'ed).

source "$(dirname "${BASH_SOURCE[0]}")/host.sh"
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$HOST_TMP/config"
mkdir -p "$XDG_CONFIG_HOME"

# The saver leaves the display mode alone and keeps quiet.
idle_settings()
{
    printf '[Settings]\nSwitch display mode=0\nEnable Sound=0\n%s' "${1:-}" \
        >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
}

# idle_start_watcher PROGRAM ARGS...: starts the watcher in the background; sets IDLE_WATCHER.
idle_start_watcher()
{
    "$@" >"$HOST_TMP/watcher.log" 2>&1 &
    IDLE_WATCHER=$!
    host_track "$IDLE_WATCHER"
    host_eventually 10 grep -q "starts the saver after" "$HOST_TMP/watcher.log" ||
        fail "the watcher did not start: $(idle_log)"
}

idle_log() { cat "$HOST_TMP/watcher.log"; }

# idle_note_count TEXT: how many of the watcher's lines hold TEXT.
idle_note_count() { grep -c -- "$1" "$HOST_TMP/watcher.log" || true; }

# idle_has_note N TEXT: at least N of the watcher's lines hold TEXT.
idle_has_note() { [ "$(idle_note_count "$2")" -ge "$1" ]; }

# Ends the watcher with SIGTERM; sets IDLE_EXIT.
idle_stop_watcher()
{
    kill -TERM "$IDLE_WATCHER"
    host_wait_exit "$IDLE_WATCHER" 5
    IDLE_EXIT=$HOST_EXIT
}
