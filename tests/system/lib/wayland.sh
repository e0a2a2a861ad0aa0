# SPDX-License-Identifier: MIT
# Helpers for the system tests of the Wayland saver: a headless compositor of the test's own
# (sway for layer-shell, weston for the full-screen toplevel path), pictures of each output,
# keys and pointer moves; with them the helpers that every system test shares
# (tests/lib/helpers.sh). Source it from a test; the compositor and every client started here
# are ended when the test ends (wl_cleanup, for a test that sets a trap of its own).
#
# sway refuses to run as root, so sway, the saver and the tools run as an unprivileged uid
# (WL_UID) with a runtime folder that uid owns. Needs FISHSAVER_BIN (and FISHSAVER_WLPOINTER
# for pointer moves).

set -euo pipefail
# shellcheck source=tests/lib/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/helpers.sh"
# shellcheck source=scripts/servers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/servers.sh"

WL_UID=${FISHSAVER_WAYLAND_UID:-4243}
WL_TMP=$(mktemp -d "${TMPDIR:-/tmp}/fishsaver-wltest-XXXXXX")
chmod 755 "$WL_TMP"
export XDG_RUNTIME_DIR=$WL_TMP/run XDG_CONFIG_HOME=$WL_TMP/config HOME=$WL_TMP
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME"
# The test's uid writes pictures here and owns its runtime folder.
[ "$(id -u)" -ne 0 ] || chown -R "$WL_UID:$WL_UID" "$WL_TMP"
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK FISHSAVER_SESSION
_wl_compositor=
# Where the saver writes (saver_start); a test whose saver another program starts names that
# program's log, for the messages of wait_for_scene.
WL_SAVER_LOG=$WL_TMP/saver.log

# Runs a command as the test's uid, when the test runs as root. "${WL_AS[@]}" CMD & gives the
# command's own pid in $! (a function run in the background would give a shell's).
WL_AS=()
[ "$(id -u)" -ne 0 ] || WL_AS=(setpriv --reuid="$WL_UID" --regid="$WL_UID" --clear-groups --)
as_user() { "${WL_AS[@]}" "$@"; }
# The compositor runs as the test's uid too.
SERVER_AS=("${WL_AS[@]}")

wl_cleanup()
{
    end_tracked KILL
    stop_servers
    wait 2>/dev/null || true
    rm -rf "$WL_TMP"
}
trap wl_cleanup EXIT

# sway_start SIZE [CONFIG LINE...]: headless sway with one output, HEADLESS-1, of the given size
# (WxH), and the config lines given; sway_add_output adds HEADLESS-2 (1920x1080, to the right of
# the first).
sway_start()
{
    skip_without sway swaymsg grim
    start_sway "$WL_TMP/compositor.log" "$@" || fail "sway did not start"
    _wl_compositor=$COMPOSITOR_PID
}

sway_add_output() { as_user swaymsg create_output >/dev/null; }

# Headless weston (no layer-shell) with one output of the given size (WxH), ready once it
# answers a screenshot.
weston_start()
{
    skip_without weston weston-screenshooter
    start_weston "$WL_TMP/compositor.log" "$1" || fail "weston did not start"
    _wl_compositor=$COMPOSITOR_PID
    eventually 10 grab output "$WL_TMP/ready.png" || fail "weston takes no screenshot: $(cat "$WL_TMP/compositor.log")"
}

# Starts the saver with the given arguments (as the test's uid); its pid in $saver.
saver_start()
{
    "${WL_AS[@]}" "$FISHSAVER_BIN" "$@" >"$WL_TMP/saver.log" 2>&1 &
    saver=$!
    track "$saver"
}

# The picture of one output (sway) into a file.
grab()
{
    if [ -n "${SWAYSOCK:-}" ]; then
        as_user grim -o "$1" "$2"
    else
        (cd "$WL_TMP" && rm -f wayland-screenshot-*.png && as_user weston-screenshooter >/dev/null 2>&1 &&
            mv wayland-screenshot-*.png "$2")
    fi
}

colours() { identify -format '%k' "$1"; }

# output_moves OUTPUT BEFORE AFTER: grabs OUTPUT into AFTER; true when more than 1000 pixels
# differ from the picture BEFORE. Sets moved. Call it through eventually.
output_moves() { grab "$1" "$3" && moved=$(changed_pixels "$2" "$3") && [ "$moved" -gt 1000 ]; }
size_of() { identify -format '%wx%h' "$1"; }
# How many pixels differ (compare exits 1 when any do); a fuzz such as 4% as $3.
changed_pixels() { { compare ${3:+-fuzz $3} -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{printf "%d", $1}'; }

# Waits up to 30 s (a loaded machine) until the output shows the scene (many colours).
wait_for_scene()
{
    _wl_scene=
    eventually 30 _wl_scene_or_end "$1" || true
    [ -z "$_wl_scene" ] || return 0
    cat "$WL_SAVER_LOG" >&2 || true
    process_ended "$saver" && fail "the saver ended before showing on $1"
    fail "$1 does not show the scene"
}

# The output $1 shows the scene (then sets _wl_scene), or the saver has ended.
_wl_scene_or_end()
{
    if grab "$1" "$WL_TMP/probe.png" 2>/dev/null && [ "$(colours "$WL_TMP/probe.png")" -gt 2000 ]; then
        _wl_scene=1
        return 0
    fi
    process_ended "$saver"
}

# Waits up to $2 seconds for the saver to end; its exit code in $saver_code.
wait_for_end()
{
    local fail_context="the saver, after $1"
    wait_exit "$saver" "$2"
    saver_code=$EXIT_STATUS
}
