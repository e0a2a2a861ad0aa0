# SPDX-License-Identifier: MIT
# Helpers for the system tests that play a screen-saver host: a private X server, a stand-in host
# window (the fishsaver_testwindow tool), screenshots and pixel counts. Source it from a test.
# Needs FISHSAVER_BIN, FISHSAVER_SOURCE_DIR and FISHSAVER_TESTWINDOW.

set -euo pipefail

HOST_TMP=$(mktemp -d /tmp/fishsaver-hosttest-XXXXXX)
# A runtime folder of our own: the single-instance probe must not find copies that other tests
# (or the user) run at the same time.
export XDG_RUNTIME_DIR="$HOST_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
_host_children=()

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# Remembers a child process to be ended and waited for when the test ends.
host_track() { _host_children+=("$1"); }

host_cleanup()
{
    local pid
    for pid in "${_host_children[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "${_host_children[@]}"; do wait "$pid" 2>/dev/null || true; done
    host_window_quit
    if [ -n "${_host_xvfb:-}" ]; then
        kill -TERM "$_host_xvfb" 2>/dev/null || true
        wait "$_host_xvfb" 2>/dev/null || true
    fi
    rm -rf "$HOST_TMP"
}

# A private Xvfb at 1024x768x24, so that nothing another test shows covers our windows. The
# server picks a free display number itself (-displayfd): tests starting at the same moment
# never end up on one server.
host_start_xserver()
{
    trap host_cleanup EXIT
    local number="$HOST_TMP/display" fd
    exec {fd}>"$number"
    Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$HOST_TMP/xvfb.log" 2>&1 &
    _host_xvfb=$!
    exec {fd}>&-
    for _ in $(seq 1 100); do
        grep -q '^[0-9][0-9]*$' "$number" 2>/dev/null && break
        kill -0 "$_host_xvfb" 2>/dev/null || break
        sleep 0.1
    done
    grep -q '^[0-9][0-9]*$' "$number" || fail "Xvfb did not start: $(cat "$HOST_TMP/xvfb.log")"
    export DISPLAY=":$(cat "$number")"
}

# Starts the test window tool: host_window_start WIDTH HEIGHT [--hidden]. Sets HOST_WINDOW.
host_window_start()
{
    coproc HOSTWIN { exec "$FISHSAVER_TESTWINDOW" "$@"; }
    _host_window_pid=$HOSTWIN_PID
    read -r -t 10 HOST_WINDOW <&"${HOSTWIN[0]}" || fail "the test window did not start"
}

# Sends a command to the test window and waits for its "ok".
host_window()
{
    local answer
    echo "$1" >&"${HOSTWIN[1]}"
    read -r -t 10 answer <&"${HOSTWIN[0]}" || fail "the test window did not answer '$1'"
    [ "$answer" = ok ] || fail "the test window answered '$answer' to '$1'"
}

host_window_quit()
{
    if [ -n "${_host_window_pid:-}" ]; then
        echo quit >&"${HOSTWIN[1]}" 2>/dev/null || true
        wait "$_host_window_pid" 2>/dev/null || true
        _host_window_pid=
    fi
}

# host_grab WINDOW FILE: the window's pixels as a PNG file.
host_grab() { import -window "$1" "$2"; }

# host_crop FILE GEOMETRY OUT: a part of a picture, like 150x113+0+0.
host_crop() { convert "$1" -crop "$2" +repage "$3"; }

# host_differing A B: how many pixels of two pictures of the same size differ.
host_differing()
{
    local count
    count=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null) || true
    echo "${count%% *}"
}

# host_count_colour FILE COLOUR: how many pixels of a picture have this colour (e.g. black).
host_count_colour()
{
    local size
    size=$(identify -format '%wx%h' "$1")
    convert -size "$size" "xc:$2" "$HOST_TMP/solid.png"
    local differing total
    differing=$(host_differing "$1" "$HOST_TMP/solid.png")
    total=$(( ${size%x*} * ${size#*x} ))
    echo $(( total - differing ))
}

# host_wait_exit PID SECONDS: waits for a child to end; sets HOST_EXIT to its exit code.
# Fails when it is still running after SECONDS.
host_wait_exit()
{
    local pid=$1 limit=$2 waited=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -le $((limit * 20)) ] || fail "process $pid still runs after $limit s"
    done
    HOST_EXIT=0
    wait "$pid" || HOST_EXIT=$?
}

# Milliseconds since some fixed moment.
host_now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# host_eventually SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; false when it
# has not succeeded within SECONDS. Machines under load are slow to draw; the bound is generous.
host_eventually()
{
    local limit=$1 i
    shift
    for ((i = 0; i < limit * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# host_shows WINDOW PICTURE [GEOMETRY]: the window (or the part at GEOMETRY) shows exactly PICTURE.
host_shows()
{
    host_grab "$1" "$HOST_TMP/shows.png" || return 1
    if [ -n "${3:-}" ]; then
        host_crop "$HOST_TMP/shows.png" "$3" "$HOST_TMP/shows-part.png"
        mv "$HOST_TMP/shows-part.png" "$HOST_TMP/shows.png"
    fi
    [ "$(host_differing "$HOST_TMP/shows.png" "$2")" = 0 ]
}
