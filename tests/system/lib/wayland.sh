# SPDX-License-Identifier: MIT
# Helpers for the system tests of the Wayland saver: a headless compositor of the test's own
# (sway for layer-shell, weston for the full-screen toplevel path), pictures of each output,
# keys and pointer moves. Source it from a test; the compositor and every client started here
# are ended when the test ends.
#
# sway refuses to run as root, so sway, the saver and the tools run as an unprivileged uid
# (WL_UID) with a runtime folder that uid owns. Needs FISHSAVER_BIN (and FISHSAVER_WLPOINTER
# for pointer moves).

set -euo pipefail

WL_UID=${FISHSAVER_WAYLAND_UID:-4243}
WL_TMP=$(mktemp -d /tmp/fishsaver-wltest-XXXXXX)
chmod 755 "$WL_TMP"
export XDG_RUNTIME_DIR=$WL_TMP/run XDG_CONFIG_HOME=$WL_TMP/config HOME=$WL_TMP
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME"
# The test's uid writes pictures here and owns its runtime folder.
[ "$(id -u)" -ne 0 ] || chown -R "$WL_UID:$WL_UID" "$WL_TMP"
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK FISHSAVER_SESSION
_wl_compositor=
_wl_children=()

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# Runs a command as the test's uid, when the test runs as root. "${WL_AS[@]}" CMD & gives the
# command's own pid in $! (a function run in the background would give a shell's).
WL_AS=()
[ "$(id -u)" -ne 0 ] || WL_AS=(setpriv --reuid="$WL_UID" --regid="$WL_UID" --clear-groups --)
as_user() { "${WL_AS[@]}" "$@"; }

wl_cleanup()
{
    local pid
    for pid in "${_wl_children[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    if [ -n "$_wl_compositor" ]; then
        kill -TERM "$_wl_compositor" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$_wl_compositor" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$_wl_compositor" 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$WL_TMP"
}
trap wl_cleanup EXIT

_wl_wait_socket()
{
    for _ in $(seq 1 100); do
        [ -S "$XDG_RUNTIME_DIR/$1" ] && return 0
        kill -0 "$_wl_compositor" 2>/dev/null || break
        sleep 0.05
    done
    cat "$WL_TMP/compositor.log" >&2
    fail "the compositor did not start"
}

# Headless sway with one output, HEADLESS-1, of the given size; sway_add_output adds HEADLESS-2
# (1920x1080, to the right of the first).
sway_start()
{
    printf 'output HEADLESS-1 resolution %s position 0 0\nxwayland disable\n' "$1" >"$WL_TMP/sway.cfg"
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        "${WL_AS[@]}" sway -c "$WL_TMP/sway.cfg" >"$WL_TMP/compositor.log" 2>&1 &
    _wl_compositor=$!
    for _ in $(seq 1 100); do
        WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* 2>/dev/null | grep -v lock | head -1) || true
        SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.* 2>/dev/null | head -1) || true
        [ -n "$WAYLAND_DISPLAY" ] && [ -n "$SWAYSOCK" ] && break
        sleep 0.05
    done
    export WAYLAND_DISPLAY SWAYSOCK
    _wl_wait_socket "$WAYLAND_DISPLAY"
    for _ in $(seq 1 50); do as_user swaymsg -t get_outputs >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "sway does not answer"
}

sway_add_output() { as_user swaymsg create_output >/dev/null; }

# Headless weston (no layer-shell) with one output of the given size (WxH).
weston_start()
{
    export WAYLAND_DISPLAY=fishsaver-weston
    "${WL_AS[@]}" weston --backend=headless-backend.so --use-pixman --debug --width="${1%x*}" \
        --height="${1#*x}" --socket="$WAYLAND_DISPLAY" --idle-time=0 \
        >"$WL_TMP/compositor.log" 2>&1 &
    _wl_compositor=$!
    _wl_wait_socket "$WAYLAND_DISPLAY"
    sleep 0.3
}

# Starts the saver with the given arguments (as the test's uid); its pid in $saver.
saver_start()
{
    "${WL_AS[@]}" "$FISHSAVER_BIN" "$@" >"$WL_TMP/saver.log" 2>&1 &
    saver=$!
    _wl_children+=("$saver")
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
size_of() { identify -format '%wx%h' "$1"; }
# How many pixels differ (compare exits 1 when any do); a fuzz such as 4% as $3.
changed_pixels() { { compare ${3:+-fuzz $3} -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{printf "%d", $1}'; }

# Waits up to 30 s (a loaded machine) until the output shows the scene (many colours).
wait_for_scene()
{
    for _ in $(seq 1 300); do
        grab "$1" "$WL_TMP/probe.png" 2>/dev/null && [ "$(colours "$WL_TMP/probe.png")" -gt 2000 ] && return 0
        kill -0 "$saver" 2>/dev/null || { cat "$WL_TMP/saver.log" >&2; fail "the saver ended before showing on $1"; }
        sleep 0.1
    done
    cat "$WL_TMP/saver.log" >&2
    fail "$1 does not show the scene"
}

# Waits up to $2 seconds for the saver to end; its exit code in $saver_code.
wait_for_end()
{
    local tenths=$(($2 * 10))
    for _ in $(seq 1 "$tenths"); do
        kill -0 "$saver" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$saver" 2>/dev/null && fail "the saver still runs $2 s after $1"
    saver_code=0
    wait "$saver" || saver_code=$?
}
