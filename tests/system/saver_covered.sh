#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The full-screen saver on two monitors (one Xvfb screen split with xrandr --setmonitor) under a
# window that covers all of it, as a screen locker's does: while nothing of it can be seen it
# composes nothing (it all but stops using the processor); as soon as one monitor's window shows
# again the scene moves there, the other monitor's shows whole as soon as it is uncovered, and a
# key or a pointer move ends the saver while it is covered as at any other time.
source "$(dirname "$0")/lib/host.sh"
host_start_xserver 2048x768
export XDG_CONFIG_HOME="$HOST_TMP/config" SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME"
# Xvfb offers no other mode: the scene at the monitors' own size.
printf '[Settings]\nSwitch display mode=0\nEnable Sound=0\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
xrandr --setmonitor '*LEFT' 1024/270x768/203+0+0 screen >/dev/null || fail "no monitor LEFT"
xrandr --setmonitor RIGHT 1024/270x768/203+1024+0 none >/dev/null || fail "no monitor RIGHT"
left=1024x768+0+0
right=1024x768+1024+0

start_saver()
{
    "$FISHSAVER_BIN" /s >>"$HOST_TMP/saver.log" 2>&1 &
    saver=$!
    track "$saver"
}

# shows_scene FILE AREA: that part of the screen shows the scene: none of the cover's magenta
# left, and the many colours of the backdrop and the fish.
shows_scene()
{
    import -window root "$1" 2>/dev/null &&
        [ "$(colour_count "$1" magenta "$2")" = 0 ] && [ "$(area_colours "$1" "$2")" -gt 1000 ]
}

# shown_and_moving NAME AREA...: each area shows the scene, and it moves there.
shown_and_moving()
{
    local name=$1 area
    shift
    for area in "$@"; do
        eventually 10 shows_scene "$HOST_TMP/$name.png" "$area" ||
            fail "$name: no scene at $area ($(colour_count "$HOST_TMP/$name.png" magenta "$area") pixels not drawn)"
        eventually 10 moves root "$HOST_TMP/$name.png" "$HOST_TMP/$name-2.png" 500 "$area" ||
            fail "$name: the scene at $area does not move: $moved pixels changed"
    done
}

# cover_all: a window over both monitors, whole; the saver rests under it. Drawing both
# monitors the saver takes about 4% of a core, 12 ticks in 3 s; covered, next to nothing.
cover_all()
{
    cover_start 2048 768
    cover "move 0 0"
    rests "$saver" || fail "the covered saver still works: $used ticks in 3 s"
}

start_saver
shown_and_moving start "$left" "$right"

# Each monitor's window shows again first once, out of the dark.
fail_context="the right monitor first"
cover_all
# The cover leaves the right monitor: the scene moves there again.
cover "resize 1024 768"
shown_and_moving "right-shown" "$right"
# It goes over to the right monitor: the left shows the scene whole at once, and it moves.
cover "move 1024 0"
shown_and_moving "left-shown" "$left"
cover_quit
shown_and_moving "uncovered" "$left" "$right"

fail_context="the left monitor first"
cover_all
cover "move 1024 0"
shown_and_moving "left-first" "$left"
cover_quit
shown_and_moving "uncovered-again" "$left" "$right"
fail_context=

# Covered, a key ends the saver, and so does a pointer move of more than 5 pixels.
for input in "key a" "mousemove_relative -- 20 20"; do
    fail_context="$input"
    cover_all
    # shellcheck disable=SC2086 # the words are xdotool's arguments
    xdotool $input
    wait_exit "$saver" 5
    [ "$EXIT_STATUS" = 0 ] || fail "the saver ended with $EXIT_STATUS"
    cover_quit
    if [ "$input" = "key a" ]; then
        start_saver
        shown_and_moving "again" "$left" "$right"
    fi
done
fail_context=

if grep -Eiq "X Error|BadWindow|BadDrawable|BadMatch|fatal" "$HOST_TMP/saver.log"; then
    fail "X errors: $(cat "$HOST_TMP/saver.log")"
fi
echo "saver covered: dark while covered, drawn again as soon as a monitor shows"
