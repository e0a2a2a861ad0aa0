#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Wayland saver sends frames only as the compositor asks for them, on headless sway with its
# output refreshing at 30 Hz: after a surface's first frame, every buffer it attaches comes after
# the frame callback of the frame before it was done (never two frames for one callback), on
# each of two outputs at different rates; and frames keep coming that way.
set -euo pipefail
source "$(dirname "$0")/lib/wayland.sh"

sway_start 1280x720
as_user swaymsg -- output HEADLESS-1 mode --custom 1280x720@30Hz >/dev/null
sway_add_output

WAYLAND_DEBUG=1 saver_start /s
wait_for_scene HEADLESS-1
wait_for_scene HEADLESS-2
log=$WL_TMP/saver.log

# check_frames: reads the saver's protocol log; prints "FRAMES" (buffers attached in all) or the
# first attach made while that surface's last frame callback was still pending.
check_frames()
{
    awk '
        # Requests: "-> wl_surface@12.attach(wl_buffer@30, 0, 0)", "-> wl_surface@12.frame(new id
        # wl_callback@41)"; events: "wl_callback@41.done(...)".
        /-> wl_surface@[0-9]+\.attach\(wl_buffer@/ {
            surface = $0; sub(/.*wl_surface@/, "", surface); sub(/\..*/, "", surface)
            if (surface in pending) { print "surface " surface " attached a buffer before its callback came: " $0; bad = 1; exit }
            ++frames
        }
        /-> wl_surface@[0-9]+\.frame\(new id wl_callback@/ {
            surface = $0; sub(/.*wl_surface@/, "", surface); sub(/\..*/, "", surface)
            callback = $0; sub(/.*wl_callback@/, "", callback); sub(/\).*/, "", callback)
            pending[surface] = callback; owner[callback] = surface
        }
        /^\[[0-9. ]*\] +wl_callback@[0-9]+\.done\(/ {
            callback = $0; sub(/.*wl_callback@/, "", callback); sub(/\..*/, "", callback)
            if (callback in owner) { delete pending[owner[callback]]; delete owner[callback] }
        }
        END { if (!bad) print frames + 0 }
    ' "$log"
}
enough_frames() { result=$(check_frames) && [[ "$result" =~ ^[0-9]+$ ]] && [ "$result" -ge 120 ]; }
eventually 30 enough_frames || true
[[ "$result" =~ ^[0-9]+$ ]] || fail "$result"
[ "$result" -ge 120 ] || fail "only $result frames went out"
grep -q 'wl_callback@[0-9]*\.done(' "$log" || fail "no frame callback in the log"

kill -TERM "$saver"
wait_for_end SIGTERM 2
[ "$saver_code" -eq 0 ] || fail "the saver ended with $saver_code after SIGTERM"
echo "PASS in ${SECONDS}s"
