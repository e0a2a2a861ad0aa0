#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The preview's life across processes: "/p HWND" with a host window of another program. It waits
# for the window to be shown, puts a child window of its own into it, keeps painting while the
# window is visible and ends when it is hidden or destroyed; a handle of no window ends it at
# once, a window never shown after ten seconds, and text that is no number gives an error box
# and exit code 1. Wine does not show one process's painting in another's window, so the pixels
# are looked at with the painter in the host's own process (the helper tool paints them).
source "$(dirname "$0")/lib/winhost.sh"

# A window that is never shown is given up after ten seconds: started first, looked at last.
win_tool host 150 113 hidden
never=$WIN_ANSWER
win_start /p "$never"
never_pid=$WIN_PID
never_started=$(date +%s%N)

# Shown: the painter's child window appears in it, and the painter runs until the window is
# hidden.
win_tool host 150 113
host=$WIN_ANSWER
win_start /p "$host"
painter=$WIN_PID
child_is_ours() { win_tool child; [ "$WIN_ANSWER" = FishSaverPreview ]; }
eventually 20 child_is_ours || fail "no preview window of ours in the host's window (found $WIN_ANSWER)"
sleep 0.5
kill -0 "$painter" 2>/dev/null || fail "the preview ended while its window was visible"
hidden_at=$(date +%s%N)
win_tool hide
wait_exit "$painter" 5
[ "$EXIT_STATUS" = 0 ] || fail "the preview ended with $EXIT_STATUS after the window was hidden"
echo "preview ended $(( ($(date +%s%N) - hidden_at) / 1000000 )) ms after the window was hidden"
win_tool child
[ "$WIN_ANSWER" = - ] || fail "the preview left its window ($WIN_ANSWER) in the host's"

# Shown again for a new painter, then destroyed: the painter ends quietly.
win_tool show
win_start /p "$host"
painter=$WIN_PID
eventually 20 child_is_ours || fail "no preview window in the host's window shown again"
win_tool destroy
wait_exit "$painter" 5
[ "$EXIT_STATUS" = 0 ] || fail "the preview ended with $EXIT_STATUS after the window was destroyed"

# A handle that names no window (the one just destroyed) ends at once: nothing was painted, a
# failure (exit code 1), as on Linux.
started=$(date +%s%N)
status=0
timeout 20 wine "$FISHSAVER_SCR" /p "$host" 2>"$WIN_TMP/gone.err" || status=$?
[ "$status" = 1 ] || fail "a handle of no window ended with $status, not 1"
[ $(( ($(date +%s%N) - started) / 1000000 )) -lt 5000 ] || fail "a handle of no window did not end at once"
grep -q "no window" "$WIN_TMP/gone.err" || fail "no message for a handle of no window: $(cat "$WIN_TMP/gone.err")"

# Text that is no number: an error box, nothing painted, exit code 1.
win_start /p abc
abc=$WIN_PID
box_shown() { win_tool text fishsaver; [ "$WIN_ANSWER" != none ]; }
eventually 20 box_shown || fail "no error box for \"abc\""
[ "$WIN_ANSWER" = "'abc' is not a valid integer value." ] || fail "the box says \"$WIN_ANSWER\""
win_tool press fishsaver
wait_exit "$abc" 10
[ "$EXIT_STATUS" = 1 ] || fail "\"abc\" ended with $EXIT_STATUS, not 1"

# In one process the painter's pixels reach the screen: the picture at the window's top-left,
# unscaled, black beyond it.
win_tool host 320 200
win_tool paint
sleep 0.5
win_tool origin
read -r x y <<<"$WIN_ANSWER"
win_shot "$WIN_TMP/screen.png"
convert "$WIN_TMP/screen.png" -crop "150x113+$x+$y" +repage "$WIN_TMP/picture.png"
convert "$FISHSAVER_SOURCE_DIR/packaging/windows/screenshot.bmp" "$WIN_TMP/expected.png"
[ "$(differing "$WIN_TMP/picture.png" "$WIN_TMP/expected.png")" = 0 ] ||
    fail "the preview's picture is not on the screen pixel for pixel"
convert "$WIN_TMP/screen.png" -crop "170x200+$((x + 150))+$y" +repage "$WIN_TMP/right.png"
convert -size 170x200 xc:black "$WIN_TMP/black.png"
[ "$(differing "$WIN_TMP/right.png" "$WIN_TMP/black.png")" = 0 ] || fail "right of the picture is not black"
if [ -n "${FISHSAVER_SCREENSHOTS:-}" ]; then
    convert "$WIN_TMP/screen.png" -crop "$((320 + 8))x$((200 + 34))+$((x - 4))+$((y - 30))" +repage \
        "$FISHSAVER_SCREENSHOTS/preview.png"
fi
win_tool destroy

# The window never shown: given up after ten seconds, not before.
wait_exit "$never_pid" 20
waited=$(( ($(date +%s%N) - never_started) / 1000000 ))
[ "$EXIT_STATUS" = 0 ] || fail "giving up on a window never shown ended with $EXIT_STATUS"
[ "$waited" -ge 9500 ] || fail "the preview gave up on the hidden window after only $waited ms"
grep -q "was not shown" "$WIN_TMP/program.log" || fail "no message for a window never shown"
echo "preview: all cases passed"
