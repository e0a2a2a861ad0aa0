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
# Every grab: the box whole, with text in it, and the strip's colour filling the 80x25 under the
# box (the box stays above the strip), whatever letters scroll through it. The figures are renewed
# about once a second; two readings in a row may well be the same, so the grabs go on until they
# have changed, for up to 15 s (the renewal itself is the meter's unit test).
first_text=
grabs=0
figures_changed()
{
    grabs=$((grabs + 1))
    local i=$grabs black
    host_grab "$HOST_WINDOW" "$HOST_TMP/fps$i.png"
    corner "$HOST_TMP/fps$i.png" "$HOST_TMP/corner$i.png"
    neutral "$HOST_TMP/corner$i.png" || fail "the --fps box is not whole in grab $i (the scene shows in it)"
    black=$(host_count_colour "$HOST_TMP/corner$i.png" black)
    [ "$black" -gt 1200 ] && [ "$black" -lt 2350 ] || fail "grab $i: the corner is no box with text ($black of 2400 pixels black)"
    strip_in "$HOST_TMP/fps$i.png" 80x25+0+575 || fail "the message strip is gone under the --fps box (grab $i)"
    local text
    text=$(md5sum <"$HOST_TMP/corner$i.png")
    [ -n "$first_text" ] || first_text=$text
    [ "$text" != "$first_text" ]
}
eventually 15 figures_changed || fail "the --fps figures did not change in 15 s ($grabs grabs)"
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
        no_strip_in "$HOST_TMP/nomessage.png" 800x25+0+575
}
eventually 10 no_strip || fail "--message '' still shows the file's message strip"
echo "module --fps: box whole, figures renewed; options reach the module"
