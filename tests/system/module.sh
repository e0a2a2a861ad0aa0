# SPDX-License-Identifier: MIT
# The host module: the animated scene inside a window that a screen-saver host gives
# (--window-id, --root with XSCREENSAVER_WINDOW) or in a window of its own (--window), stretched to
# the window, with the user's settings; it ends on SIGTERM and, quietly, when the window is
# destroyed.
source "$(dirname "$0")/lib/host.sh"
host_start_xserver
export XDG_CONFIG_HOME="$HOST_TMP/config"
mkdir -p "$XDG_CONFIG_HOME"

start_module()
{
    "$FISHSAVER_BIN" "$@" 2>"$HOST_TMP/module.err" &
    module=$!
    track "$module"
}

# find_own_window: sets `own` to the module's own window (--window), waiting up to 4 s for it.
find_own_window()
{
    own=
    for _ in $(seq 1 40); do
        own=$(xdotool search --name "TOLVA Fish Screensaver" 2>/dev/null | head -n 1) || true
        [ -n "$own" ] && return 0
        sleep 0.1
    done
}

# is_scene FILE: the picture is the scene: no magenta of the host window left, and the many
# colours of the backdrop and the fish.
is_scene()
{
    [ "$(host_count_colour "$1" magenta)" = 0 ] && [ "$(identify -format '%k' "$1")" -gt 500 ]
}

# shows_scene WINDOW FILE: grabs the window into FILE; true when it shows the scene.
shows_scene()
{
    host_grab "$1" "$2" && is_scene "$2"
}

# check_scene WINDOW FILE WHAT: fails unless the window soon shows the scene.
check_scene()
{
    eventually 5 shows_scene "$1" "$2" && return 0
    fail "$3: the window does not show the scene ($(host_count_colour "$2" magenta) pixels not drawn, $(identify -format '%k' "$2") colours)"
}

check_no_x_errors()
{
    if grep -Eiq "X Error|BadWindow|BadDrawable|BadMatch|fatal" "$HOST_TMP/module.err"; then
        fail "$1: $(cat "$HOST_TMP/module.err")"
    fi
}

# shows_message WINDOW: the ticker strip along the bottom of an 800x600 window, dark sea blue with
# the yellow message scrolling in from the right.
shows_message()
{
    host_grab "$1" "$HOST_TMP/message.png"
    host_crop "$HOST_TMP/message.png" 800x25+0+575 "$HOST_TMP/strip.png"
    strip=$(host_count_colour "$HOST_TMP/strip.png" 'rgb(11,45,82)')
    yellow=$(host_count_colour "$HOST_TMP/strip.png" 'rgb(255,255,0)')
    [ "$strip" -gt 10000 ] && [ "$yellow" -gt 100 ]
}

# --window-id: moving frames stretched over the whole window, then SIGTERM ends it cleanly.
host_window_start 400 300
start_module --window-id "$HOST_WINDOW"
check_scene "$HOST_WINDOW" "$HOST_TMP/first.png" "--window-id"
# The first picture may be the still sketch of the scene; the fish move once the art for the
# window's size is made, a moment later.
eventually 10 moves "$HOST_WINDOW" "$HOST_TMP/first.png" "$HOST_TMP/second.png" 500 || fail "the scene does not move: $moved pixels changed"

# The host resizes its window: the scene follows.
host_window "resize 520 410"
check_scene "$HOST_WINDOW" "$HOST_TMP/resized.png" "after a resize"
[ "$(identify -format '%wx%h' "$HOST_TMP/resized.png")" = 520x410 ] || fail "the window was not resized"

# The window is hidden and shown again (the host's screen is uncovered): all of it is drawn again.
host_window unmap
host_window map
check_scene "$HOST_WINDOW" "$HOST_TMP/uncovered.png" "after the window was shown again"

started=$(host_now_ms)
kill -TERM "$module"
wait_exit "$module" 3
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM ended the module with $EXIT_STATUS"
echo "module ended $(( $(host_now_ms) - started )) ms after SIGTERM"
check_no_x_errors "--window-id"

# The host destroys its window without a signal (a settings dialog's preview pane): the module
# ends by itself, quietly.
start_module --window-id "$HOST_WINDOW"
check_scene "$HOST_WINDOW" "$HOST_TMP/before-destroy.png" "--window-id again"
host_window destroy
wait_exit "$module" 3
[ "$EXIT_STATUS" = 0 ] || fail "the module ended with $EXIT_STATUS when its window was destroyed"
check_no_x_errors "window destroyed"
host_window_quit

# --root with XSCREENSAVER_WINDOW, as the daemon starts its modules, in hexadecimal and decimal.
# The user's settings count: a message puts the ticker strip along the bottom.
printf '[Settings]\nMessage=Hello from the reef\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
host_window_start 800 600
hex=$(printf '0x%x' "$HOST_WINDOW")
for id in "$hex" "$HOST_WINDOW"; do
    XSCREENSAVER_WINDOW=$id start_module --root
    check_scene "$HOST_WINDOW" "$HOST_TMP/root.png" "--root with XSCREENSAVER_WINDOW=$id"
    eventually 10 shows_message "$HOST_WINDOW" ||
        fail "no message strip at the bottom ($strip strip pixels, $yellow yellow)"
    kill -TERM "$module"
    wait_exit "$module" 3
    [ "$EXIT_STATUS" = 0 ] || fail "--root ended with $EXIT_STATUS"
done
host_window_quit
rm "$XDG_CONFIG_HOME/OrlaniSaver.ini"

# Ids that cannot name a window are refused with a clear message.
for bad in "not-a-window" "0x1234567890"; do
    status=0
    XSCREENSAVER_WINDOW=$bad "$FISHSAVER_BIN" --root 2>"$HOST_TMP/bad.err" || status=$?
    [ "$status" = 1 ] || fail "XSCREENSAVER_WINDOW=$bad ended with $status"
    grep -q "XSCREENSAVER_WINDOW is not a window id" "$HOST_TMP/bad.err" || fail "no clear message for $bad"
done
status=0
"$FISHSAVER_BIN" --window-id 12345 2>"$HOST_TMP/bad.err" || status=$?
[ "$status" = 1 ] && grep -q "no window 12345" "$HOST_TMP/bad.err" || fail "--window-id of no window: $status"

# --window: an ordinary window of its own, 800 x 600, titled with the program's name.
start_module --window
find_own_window
[ -n "$own" ] || fail "--window showed no window"
check_scene "$own" "$HOST_TMP/own.png" "--window"
[ "$(identify -format '%wx%h' "$HOST_TMP/own.png")" = 800x600 ] || fail "the own window is not 800x600"
kill -TERM "$module"
wait_exit "$module" 3
[ "$EXIT_STATUS" = 0 ] || fail "--window ended with $EXIT_STATUS on SIGTERM"

# Closing its own window (the window manager's close button) ends it too.
start_module --window
find_own_window
[ -n "$own" ] || fail "--window showed no window the second time"
"$FISHSAVER_TESTWINDOW" --close "$own"
wait_exit "$module" 3
[ "$EXIT_STATUS" = 0 ] || fail "--window ended with $EXIT_STATUS when its window was closed"
echo "module: all cases passed"
