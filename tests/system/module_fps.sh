# SPDX-License-Identifier: MIT
# --fps in the host module: a small black box with white figures at the bottom-left corner of the
# scene (above the message strip), whole however the fish swim over it, its figures renewed about
# once a second; without --fps no box. Settings options reach the module as well.
source "$(dirname "$0")/lib/host.sh"
host_start_xserver
export XDG_CONFIG_HOME="$HOST_TMP/config"
mkdir -p "$XDG_CONFIG_HOME"
printf '[Settings]\nMessage=From the file\nEnable Sound=0\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"

start_module()
{
    "$FISHSAVER_BIN" "$@" 2>"$HOST_TMP/module.err" &
    module=$!
    track "$module"
}

# corner FILE OUT: the bottom-left corner of the scene in an 800x600 window with a message
# strip (575 rows of scene): 80x30 pixels, inside the box.
corner() { host_crop "$1" 80x30+0+545 "$2"; }

# neutral FILE: every pixel grey, black or white: nothing of the scene shows through.
neutral()
{
    [ "$(convert "$1" -colorspace HSL -channel G -separate +channel -format '%[fx:maxima]' info:)" = 0 ]
}

host_window_start 800 600
start_module --window-id "$HOST_WINDOW" --fps --speed 10
# The box is drawn from the first frame on, once the art for the window's size is made.
box_shown() {
    host_grab "$HOST_WINDOW" "$HOST_TMP/first.png" && corner "$HOST_TMP/first.png" "$HOST_TMP/firstcorner.png" &&
        neutral "$HOST_TMP/firstcorner.png"
}
eventually 10 box_shown || fail "no --fps box in the corner"
declare -a texts=()
for i in $(seq 1 12); do
    host_grab "$HOST_WINDOW" "$HOST_TMP/fps$i.png"
    corner "$HOST_TMP/fps$i.png" "$HOST_TMP/corner$i.png"
    neutral "$HOST_TMP/corner$i.png" || fail "the --fps box is not whole in grab $i (the scene shows in it)"
    black=$(host_count_colour "$HOST_TMP/corner$i.png" black)
    [ "$black" -gt 1200 ] && [ "$black" -lt 2350 ] || fail "grab $i: the corner is no box with text ($black of 2400 pixels black)"
    texts+=("$(md5sum <"$HOST_TMP/corner$i.png")")
    sleep 0.25
done
[ "$(printf '%s\n' "${texts[@]}" | sort -u | wc -l)" -ge 2 ] || fail "the --fps figures did not change in 3 s"
# The strip below the box still shows the message (the box stays above it).
[ "$(convert "$HOST_TMP/fps12.png" -format '%[pixel:p{2,590}]' info:)" = "srgb(11,45,82)" ] ||
    fail "the message strip is gone under the --fps box"
grep -Eiq "X Error|BadWindow|BadDrawable|BadMatch" "$HOST_TMP/module.err" && fail "X errors: $(cat "$HOST_TMP/module.err")"
kill -TERM "$module"
wait_exit "$module" 5
[ "$EXIT_STATUS" = 0 ] || fail "the module with --fps ended with $EXIT_STATUS"

# Without --fps: no box in the corner.
start_module --window-id "$HOST_WINDOW"
# The window shows the run before until this one's first picture comes.
no_box() {
    host_grab "$HOST_WINDOW" "$HOST_TMP/plain.png" && corner "$HOST_TMP/plain.png" "$HOST_TMP/plaincorner.png" &&
        ! neutral "$HOST_TMP/plaincorner.png"
}
eventually 10 no_box || fail "a box in the corner without --fps"
kill -TERM "$module"
wait_exit "$module" 5

# A setting option on the module road: no message strip with --message ''.
start_module --window-id "$HOST_WINDOW" --message '' --no-bubbles
# The window shows the run before until this one's first picture comes.
no_strip() {
    host_grab "$HOST_WINDOW" "$HOST_TMP/nomessage.png" &&
        [ "$(convert "$HOST_TMP/nomessage.png" -format '%[pixel:p{2,590}]' info:)" != "srgb(11,45,82)" ]
}
eventually 10 no_strip || fail "--message '' still shows the file's message strip"
echo "module --fps: box whole, figures renewed; options reach the module"
