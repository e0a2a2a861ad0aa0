#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The native Wayland saver on headless weston, which has no layer-shell: a full-screen toplevel
# shows the moving scene over the whole output with the message strip along the bottom, and SIGTERM ends it within a second with 0; a
# compositor that goes away ends it with 1.
set -euo pipefail
source "$(dirname "$0")/lib/wayland.sh"

printf '[Settings]\nMessage=Hello from the reef\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
chmod a+r "$XDG_CONFIG_HOME/OrlaniSaver.ini"
weston_start 1280x720
grab output "$WL_TMP/desktop.png" # weston's own background and panel, before the saver
saver_start /s
wait_for_scene output
grab output "$WL_TMP/a.png"
[ "$(size_of "$WL_TMP/a.png")" = 1280x720 ] || fail "the picture is not 1280x720"
eventually 10 output_moves output "$WL_TMP/a.png" "$WL_TMP/b.png" || fail "the scene does not move ($moved pixels changed)"
# The message strip along the bottom, 25 design rows at 720 / 600 = 1.2: 30 rows.
strip_in "$WL_TMP/a.png" 1280x30+0+690 || fail "no message strip at the bottom"
no_strip_in "$WL_TMP/a.png" 1280x1+0+689 || fail "the message strip is higher than 30 rows"
# Covered whole: next to no pixel is still weston's own (its panel, its background).
left=$(( 1280 * 720 - $(changed_pixels "$WL_TMP/desktop.png" "$WL_TMP/a.png" 1%) ))
[ "$left" -lt $((1280 * 720 / 100)) ] || fail "$left pixels of weston's desktop still show"

kill -TERM "$saver"
wait_for_end SIGTERM 1
[ "$saver_code" -eq 0 ] || fail "the saver ended with $saver_code after SIGTERM"

# A compositor that goes away ends the run with 1 and a message, at once.
saver_start /s
wait_for_scene output
kill -KILL "$_wl_compositor"
wait_for_end "the compositor went away" 2
[ "$saver_code" -eq 1 ] || fail "the saver ended with $saver_code when the compositor went away"
grep -q "compositor went away" "$WL_TMP/saver.log" || fail "no message when the compositor went away"
echo "PASS in ${SECONDS}s"
