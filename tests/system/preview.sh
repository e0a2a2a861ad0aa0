# SPDX-License-Identifier: MIT
# The preview: "/p <window>" paints the stored screenshot into a host's window, unscaled at its
# top-left corner, black beyond it, every 100 ms while the window is shown, and ends when the
# window is hidden or destroyed.
source "$(dirname "$0")/lib/host.sh"
host_start_xserver
picture="$FISHSAVER_SOURCE_DIR/assets/screenshot.png"

start_preview()
{
    "$FISHSAVER_BIN" /p "$HOST_WINDOW" 2>"$HOST_TMP/preview.err" &
    preview=$!
    track "$preview"
}

# A window of exactly the picture's size shows the whole picture, pixel for pixel.
host_window_start 150 113
start_preview
eventually 5 host_shows "$HOST_WINDOW" "$picture" ||
    fail "the 150x113 window does not show the screenshot pixel for pixel $(cat "$HOST_TMP/preview.err")"

# Whatever the host draws over its window is painted over again at the next repaint.
host_window clear
eventually 5 host_shows "$HOST_WINDOW" "$picture" ||
    fail "the picture was not painted again after the host cleared its window"

# Hiding the window ends the preview within about 100 ms (a generous bound here), even when the
# host shows it again at once, and it is not painted again.
started=$(host_now_ms)
host_window unmap
host_window map
wait_exit "$preview" 3
[ "$EXIT_STATUS" = 0 ] || fail "the preview ended with $EXIT_STATUS after the window was hidden"
echo "preview ended $(( $(host_now_ms) - started )) ms after the window was hidden"
sleep 0.3
host_grab "$HOST_WINDOW" "$HOST_TMP/after.png"
[ "$(host_count_colour "$HOST_TMP/after.png" magenta)" = $((150 * 113)) ] ||
    fail "something painted into the window after the preview ended"
host_window_quit

# A larger window: the picture at the top-left corner, unscaled, black everywhere else.
host_window_start 320 200
start_preview
eventually 5 host_shows "$HOST_WINDOW" "$picture" 150x113+0+0 ||
    fail "the picture is not at the top-left corner of the larger window, unscaled"
host_grab "$HOST_WINDOW" "$HOST_TMP/large.png"
host_crop "$HOST_TMP/large.png" 170x200+150+0 "$HOST_TMP/large-right.png"
host_crop "$HOST_TMP/large.png" 150x87+0+113 "$HOST_TMP/large-below.png"
[ "$(host_count_colour "$HOST_TMP/large-right.png" black)" = $((170 * 200)) ] ||
    fail "the part of the window right of the picture is not black"
[ "$(host_count_colour "$HOST_TMP/large-below.png" black)" = $((150 * 87)) ] ||
    fail "the part of the window below the picture is not black"

# Destroying the window ends the preview quietly.
host_window destroy
wait_exit "$preview" 3
[ "$EXIT_STATUS" = 0 ] || fail "the preview ended with $EXIT_STATUS after the window was destroyed"
grep -qi "error" "$HOST_TMP/preview.err" && fail "X errors after the window was destroyed: $(cat "$HOST_TMP/preview.err")"
host_window_quit

# A smaller window shows the picture's top-left part, unscaled.
host_window_start 100 80
start_preview
host_crop "$picture" 100x80+0+0 "$HOST_TMP/picture-part.png"
eventually 5 host_shows "$HOST_WINDOW" "$HOST_TMP/picture-part.png" ||
    fail "the 100x80 window does not show the picture's top-left 100x80 pixels"
host_window_quit
wait_exit "$preview" 3

# A window that is shown only later is painted once it is shown.
host_window_start 150 113 --hidden
start_preview
sleep 0.5
kill -0 "$preview" 2>/dev/null || fail "the preview did not wait for the hidden window"
host_window map
eventually 5 host_shows "$HOST_WINDOW" "$picture" ||
    fail "the window shown later was not painted $(cat "$HOST_TMP/preview.err")"
host_window_quit
wait_exit "$preview" 3

# A window that is never shown is given up after ten seconds.
host_window_start 150 113 --hidden
started=$(host_now_ms)
start_preview
wait_exit "$preview" 14
waited=$(( $(host_now_ms) - started ))
[ "$EXIT_STATUS" = 0 ] || fail "giving up on a hidden window ended with $EXIT_STATUS"
[ "$waited" -ge 9500 ] || fail "the preview gave up on the hidden window after only $waited ms"
grep -q "was not shown" "$HOST_TMP/preview.err" || fail "no message for a window never shown"
host_window_quit

# Text that is no number paints nothing and ends with exit code 1 and a clear message.
host_window_start 150 113
status=0
"$FISHSAVER_BIN" /p abc 2>"$HOST_TMP/abc.err" || status=$?
[ "$status" = 1 ] || fail "\"abc\" ended with exit code $status, not 1"
grep -q '"abc" is not a window id' "$HOST_TMP/abc.err" || fail "no clear message for \"abc\": $(cat "$HOST_TMP/abc.err")"
host_grab "$HOST_WINDOW" "$HOST_TMP/abc.png"
[ "$(host_count_colour "$HOST_TMP/abc.png" magenta)" = $((150 * 113)) ] || fail "\"abc\" painted something"

# An id that names no window ends at once: nothing was painted, a failure (exit code 1).
host_window destroy
started=$(host_now_ms)
status=0
timeout 5 "$FISHSAVER_BIN" /p "$HOST_WINDOW" 2>"$HOST_TMP/gone.err" || status=$?
[ "$status" = 1 ] || fail "an id naming no window ended with $status, not 1"
[ $(( $(host_now_ms) - started )) -lt 3000 ] || fail "an id naming no window did not end at once"
grep -q "no window" "$HOST_TMP/gone.err" || fail "no message for an id naming no window"
echo "preview: all cases passed"
