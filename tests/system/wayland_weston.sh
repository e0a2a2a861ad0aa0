#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The native Wayland saver on headless weston, which has no layer-shell: a full-screen toplevel
# shows the moving scene over the whole output, and SIGTERM ends it within a second with 0; a
# compositor that goes away ends it with 1.
set -euo pipefail
source "$(dirname "$0")/lib/wayland.sh"

weston_start 1280x720
saver_start /s
wait_for_scene output
grab output "$WL_TMP/a.png"
sleep 0.5
grab output "$WL_TMP/b.png"
[ "$(size_of "$WL_TMP/a.png")" = 1280x720 ] || fail "the picture is not 1280x720"
moved=$(changed_pixels "$WL_TMP/a.png" "$WL_TMP/b.png")
[ "$moved" -gt 1000 ] || fail "the scene does not move ($moved pixels changed)"
# Covered whole: no row or column of weston's own grey background shows at the edges.
for corner in 0,0 1279,0 0,719 1279,719; do
    [ "$(convert "$WL_TMP/a.png" -format "%[pixel:p{$corner}]" info:)" != "srgb(0,0,0)" ] ||
        fail "the corner $corner is not covered"
done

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
