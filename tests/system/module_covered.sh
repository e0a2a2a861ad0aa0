# SPDX-License-Identifier: MIT
# The host module in a window that another window then covers: while nothing of it can be seen
# the module composes nothing (it all but stops using the processor); as soon as part of it shows
# again the scene is there and moves, and once the cover goes the whole window shows it.
source "$(dirname "$0")/lib/host.sh"
host_start_xserver
export XDG_CONFIG_HOME="$HOST_TMP/config"
mkdir -p "$XDG_CONFIG_HOME"

# The host's window (320x240, the size of a settings page's preview pane, at 10,10) with the
# module in it, and a cover of 400x300 over it, at the same place, shown on top.
host_window_start 320 240
"$FISHSAVER_BIN" --window-id "$HOST_WINDOW" --no-sound 2>"$HOST_TMP/module.err" &
module=$!
track "$module"

# shows_scene FILE: the host's window shows the scene: none of its magenta left, and the many
# colours of the backdrop and the fish.
shows_scene()
{
    host_grab "$HOST_WINDOW" "$1" &&
        [ "$(host_count_colour "$1" magenta)" = 0 ] && [ "$(identify -format '%k' "$1")" -gt 500 ]
}

# part_shows_scene FILE: the left 200 columns of the host's window show the scene.
part_shows_scene()
{
    host_grab "$HOST_WINDOW" "$1" && host_crop "$1" 200x240+0+0 "$HOST_TMP/left.png" &&
        [ "$(host_count_colour "$HOST_TMP/left.png" magenta)" = 0 ]
}

# Drawing at this size the module takes about 1.7% of a core, 5 ticks in 3 s; covered, next to
# nothing (quiet: at most 2).
eventually 10 shows_scene "$HOST_TMP/first.png" || fail "the module does not show the scene"
eventually 10 moves "$HOST_WINDOW" "$HOST_TMP/first.png" "$HOST_TMP/second.png" 300 ||
    fail "the scene does not move before the cover: $moved pixels changed"

for round in 1 2; do
    fail_context="round $round"
    cover_start 400 300
    # Covered whole: the module rests.
    rests "$module" || fail "the covered module still works: $used ticks in 3 s"

    # Moved aside, the cover leaves the left 200 columns seen: the scene moves there again.
    cover "move 210 10"
    eventually 10 part_shows_scene "$HOST_TMP/part.png" ||
        fail "the part of the window that shows again is not drawn"
    eventually 10 moves "$HOST_WINDOW" "$HOST_TMP/part.png" "$HOST_TMP/part2.png" 200 200x240+0+0 ||
        fail "the scene does not move where part of the window shows: $moved pixels changed"

    # Over it whole again, then gone: all of the window shows the scene, and it moves.
    cover "move 10 10"
    cover_quit
    eventually 10 shows_scene "$HOST_TMP/uncovered.png" ||
        fail "the uncovered window does not show the scene ($(host_count_colour "$HOST_TMP/uncovered.png" magenta) pixels not drawn)"
    eventually 10 moves "$HOST_WINDOW" "$HOST_TMP/uncovered.png" "$HOST_TMP/after.png" 300 ||
        fail "the scene does not move after the cover went: $moved pixels changed"
done
fail_context=

kill -TERM "$module"
wait_exit "$module" 3
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM ended the module with $EXIT_STATUS"
if grep -Eiq "X Error|BadWindow|BadDrawable|BadMatch|fatal" "$HOST_TMP/module.err"; then
    fail "X errors: $(cat "$HOST_TMP/module.err")"
fi
echo "module covered: dark while covered, drawn again as soon as it shows"
