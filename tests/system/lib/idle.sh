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
    track "$IDLE_WATCHER"
    eventually 10 grep -q "starts the saver after" "$HOST_TMP/watcher.log" ||
        fail "the watcher did not start: $(idle_log)"
}

idle_log() { cat "$HOST_TMP/watcher.log"; }

# idle_busy_start [KEY COMMAND...] / idle_busy_stop: a key (by default "xdotool key shift") every
# half second in between, so that the session is never idle while a test sets something up that
# takes a loaded machine a while (a program on the bus starting), however long that is. The stop
# types one more key: the idle time counts from it.
idle_busy_start()
{
    _idle_key=("$@")
    [ ${#_idle_key[@]} -gt 0 ] || _idle_key=(xdotool key shift)
    (while :; do "${_idle_key[@]}"; sleep 0.5; done) >/dev/null 2>&1 &
    _idle_busy=$!
    track "$_idle_busy"
}
idle_busy_stop()
{
    kill -TERM "$_idle_busy" 2>/dev/null || true
    wait "$_idle_busy" 2>/dev/null || true
    "${_idle_key[@]}"
}

# idle_note_count TEXT: how many of the watcher's lines hold TEXT.
idle_note_count() { grep -c -- "$1" "$HOST_TMP/watcher.log" || true; }

# idle_has_note N TEXT: at least N of the watcher's lines hold TEXT.
idle_has_note() { [ "$(idle_note_count "$2")" -ge "$1" ]; }

# Ends the watcher with SIGTERM; sets IDLE_EXIT.
idle_stop_watcher()
{
    kill -TERM "$IDLE_WATCHER"
    wait_exit "$IDLE_WATCHER" 5
    IDLE_EXIT=$EXIT_STATUS
}

# A private session bus for this test, stopped by its process id when the test ends. With
# "system", a second private bus that stands in for the system bus (DBUS_SYSTEM_BUS_ADDRESS), for
# a stand-in logind; it takes the session bus's rules, which let the test's own user own any name.
idle_start_bus() { start_bus "${1:-session}" || fail "the ${1:-session} bus did not start"; }

IDLE_BUS_TOOL="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/bus_tool.py"
IDLE_TOOL_RUNNER=()

# idle_tool NAME ARGS...: starts bus_tool.py ARGS in the background (through the command in the
# array IDLE_TOOL_RUNNER, when set), its input a FIFO kept open as
# fd IDLE_TOOL_FD_<NAME>, its output in $HOST_TMP/NAME.out; sets IDLE_TOOL_PID_<NAME>.
idle_tool()
{
    local name=$1 fd
    shift
    mkfifo "$HOST_TMP/$name.in"
    "${IDLE_TOOL_RUNNER[@]}" /usr/bin/python3 "$IDLE_BUS_TOOL" "$@" <"$HOST_TMP/$name.in" \
        >"$HOST_TMP/$name.out" 2>&1 &
    track $!
    printf -v "IDLE_TOOL_PID_$name" %s $!
    exec {fd}>"$HOST_TMP/$name.in"
    printf -v "IDLE_TOOL_FD_$name" %s "$fd"
}

# idle_tool_say NAME LINE EXPECT: sends a line and waits for the tool's answer line EXPECT.
idle_tool_say()
{
    local fd_var="IDLE_TOOL_FD_$1" count
    count=$(grep -c -x -- "$3" "$HOST_TMP/$1.out" || true)
    echo "$2" >&"${!fd_var}"
    eventually 10 bash -c '[ "$(grep -c -x -- "$1" "$2" || true)" -gt "$3" ]' _ "$3" \
        "$HOST_TMP/$1.out" "$count" || fail "$1 did not answer $3 to $2: $(cat "$HOST_TMP/$1.out")"
}
