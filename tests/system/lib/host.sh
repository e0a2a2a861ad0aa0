# SPDX-License-Identifier: MIT
# Helpers for the system tests that play a screen-saver host: a private X server, a stand-in host
# window (the fishsaver_testwindow tool), screenshots and pixel counts; with them the helpers that
# every system test shares (tests/lib/helpers.sh). Source it from a test.
# Needs FISHSAVER_BIN, FISHSAVER_SOURCE_DIR and FISHSAVER_TESTWINDOW.

set -euo pipefail
# shellcheck source=tests/lib/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/helpers.sh"
# shellcheck source=scripts/servers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/servers.sh"

HOST_TMP=$(mktemp -d "${TMPDIR:-/tmp}/fishsaver-hosttest-XXXXXX")
# A runtime folder of our own: the single-instance probe must not find copies that other tests
# (or the user) run at the same time.
export XDG_RUNTIME_DIR="$HOST_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Ends what the test started (track), the test window, the server, and removes the files.
# With KEEP_TMP set, the test's folder (its screenshots, logs) stays for a look after a failure.
host_cleanup()
{
    end_tracked TERM
    host_window_quit
    cover_quit
    stop_servers
    [ -n "${KEEP_TMP:-}" ] || rm -rf "$HOST_TMP"
}

# A private Xvfb (at 1024x768 unless a size WxH is given), so that nothing another test shows
# covers our windows.
host_start_xserver()
{
    trap host_cleanup EXIT
    start_xvfb "$@" || fail "Xvfb did not start"
}

# Starts the test window tool: host_window_start WIDTH HEIGHT [--hidden]. Sets HOST_WINDOW.
host_window_start()
{
    coproc HOSTWIN { exec "$FISHSAVER_TESTWINDOW" "$@"; }
    _host_window_pid=$HOSTWIN_PID
    read -r -t 10 HOST_WINDOW <&"${HOSTWIN[0]}" || fail "the test window did not start"
}

# _tool_say NAME FD_IN FD_OUT COMMAND: sends COMMAND to a test window tool and waits for its "ok".
_tool_say()
{
    local answer
    echo "$4" >&"$2"
    read -r -t 10 answer <&"$3" || fail "the $1 did not answer '$4'"
    [ "$answer" = ok ] || fail "the $1 answered '$answer' to '$4'"
}

# _tool_quit FD_IN PID: asks a test window tool to quit and waits for it.
_tool_quit()
{
    echo quit >&"$1" 2>/dev/null || true
    wait "$2" 2>/dev/null || true
}

# Sends a command to the test window and waits for its "ok".
host_window() { _tool_say "test window" "${HOSTWIN[1]}" "${HOSTWIN[0]}" "$1"; }

host_window_quit()
{
    if [ -n "${_host_window_pid:-}" ]; then
        _tool_quit "${HOSTWIN[1]}" "$_host_window_pid"
        _host_window_pid=
    fi
}

# A second window of the test window tool, shown on top of everything (at 10,10 until moved),
# to cover what the program draws into: cover_start WIDTH HEIGHT, then cover COMMAND (the tool's
# commands: "move X Y", "resize W H", ...), and cover_quit to take it away.
cover_start()
{
    coproc COVER { exec "$FISHSAVER_TESTWINDOW" "$1" "$2"; }
    _cover_pid=$COVER_PID
    read -r -t 10 _ <&"${COVER[0]}" || fail "the cover did not start"
}
cover() { _tool_say cover "${COVER[1]}" "${COVER[0]}" "$1"; }
cover_quit()
{
    if [ -n "${_cover_pid:-}" ]; then
        _tool_quit "${COVER[1]}" "$_cover_pid"
        _cover_pid=
    fi
}

# quiet PID: the process used at most 2 clock ticks (20 ms) of processor time in 3 s; sets used
# to the ticks it used. The figure is the processor time used, not the time waited: a loaded
# machine makes it no larger.
quiet()
{
    local before
    before=$(_ticks "$1")
    sleep 3
    used=$(($(_ticks "$1") - before))
    [ "$used" -le 2 ]
}
_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# rests PID: quiet within five spans of 3 s (the first may still hold the last frames before a
# change).
rests()
{
    local _
    for _ in 1 2 3 4 5; do
        quiet "$1" && return 0
    done
    return 1
}

# host_grab WINDOW FILE: the window's pixels as a PNG file.
host_grab() { import -window "$1" "$2"; }

# host_crop FILE GEOMETRY OUT: a part of a picture, like 150x113+0+0.
host_crop() { convert "$1" -crop "$2" +repage "$3"; }

# host_count_colour FILE COLOUR: how many pixels of a picture have this colour (e.g. black).
host_count_colour() { colour_count "$1" "$2"; }

# Milliseconds since some fixed moment.
host_now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# host_in_host_window PID: the module runs in a window its host made (XSCREENSAVER_WINDOW).
host_in_host_window() { tr '\0' '\n' <"/proc/$1/environ" | grep -q '^XSCREENSAVER_WINDOW=0x'; }

# host_shows_backdrop: the whole 1024x768 screen shows the scene over the default backdrop (built-in
# picture 1, stretched); leaves the picture in $HOST_TMP/screen.png. Fish, the submarine, the diver
# and the bubbles cover some of the backdrop; anything else covers most.
host_shows_backdrop()
{
    [ -f "$HOST_TMP/backdrop.png" ] ||
        convert "$FISHSAVER_SOURCE_DIR/assets/background1.png" -resize '1024x768!' "$HOST_TMP/backdrop.png"
    import -window root "$HOST_TMP/screen.png" 2>/dev/null || return 1
    local other
    other=$(compare -metric AE -fuzz 10% "$HOST_TMP/screen.png" "$HOST_TMP/backdrop.png" null: 2>&1) || true
    [ "${other%% *}" -lt $((1024 * 768 / 5)) ]
}

# host_shows WINDOW PICTURE [GEOMETRY]: the window (or the part at GEOMETRY) shows exactly PICTURE.
host_shows()
{
    host_grab "$1" "$HOST_TMP/shows.png" || return 1
    if [ -n "${3:-}" ]; then
        host_crop "$HOST_TMP/shows.png" "$3" "$HOST_TMP/shows-part.png"
        mv "$HOST_TMP/shows-part.png" "$HOST_TMP/shows.png"
    fi
    [ "$(differing "$HOST_TMP/shows.png" "$2")" = 0 ]
}
