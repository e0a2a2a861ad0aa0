#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Wayland saver at the outputs' real pixel density, on headless sway: a 1920x1080 output at
# scale 2 gets 1920x1080 buffers marked with buffer scale 2, one at scale 1.5 gets 1920x1080
# buffers shown through a viewport at its 1280x720 logical size (never a 960x540 or 1280x720
# picture blown up); an output whose scale changes while the saver runs is drawn again at its new
# density; and each output's picture is the scene the render makes at 1920x1080, but for the
# sprites.
set -euo pipefail
source "$(dirname "$0")/lib/wayland.sh"
bin=${FISHSAVER_BIN:?}
printf '[Settings]\nBackground=1\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
chmod a+r "$XDG_CONFIG_HOME/OrlaniSaver.ini"

sway_start 1920x1080
as_user swaymsg output HEADLESS-1 scale 2 >/dev/null
sway_add_output
as_user swaymsg output HEADLESS-2 scale 1.5 >/dev/null

WAYLAND_DEBUG=1 saver_start /s
wait_for_scene HEADLESS-1
wait_for_scene HEADLESS-2
sleep 1
log=$WL_TMP/saver.log
grep -q 'set_buffer_scale(2)' "$log" || fail "no surface was marked with buffer scale 2"
grep -q 'set_destination(1280, 720)' "$log" || fail "no viewport shows 1920x1080 pixels at 1280x720"
grep -Eq 'create_buffer\(.*, 0, (960, 540|1280, 720)' "$log" && fail "a buffer below the output's density"
[ "$(grep -Ec 'create_buffer\(.*, 0, 1920, 1080, 7680' "$log")" -ge 2 ] ||
    fail "not every output got 1920x1080 buffers"

as_user "$bin" --render "$WL_TMP/render" --size 1920x1080 --frames 1 --seed 1 >"$WL_TMP/render.log" 2>&1 ||
    fail "the render at 1920x1080 failed: $(cat "$WL_TMP/render.log")"
fitted()
{
    grab "$1" "$WL_TMP/$1.png"
    [ "$(size_of "$WL_TMP/$1.png")" = 1920x1080 ] || fail "$1 is not 1920x1080 pixels"
    local differ
    differ=$(changed_pixels "$WL_TMP/$1.png" "$WL_TMP/render/frame-0001.png" 4%)
    [ "$differ" -lt $((1920 * 1080 / 4)) ] ||
        fail "$1 does not show the scene sharp at 1920x1080 ($differ pixels differ) $2"
}
fitted HEADLESS-1 "at scale 2"
fitted HEADLESS-2 "at scale 1.5"

# Back to scale 1 while it runs: the same pixels, now without a viewport or buffer scale.
as_user swaymsg output HEADLESS-2 scale 1 >/dev/null
eventually 10 grep -q 'set_destination(-1, -1)' "$log" || fail "the viewport was not let go at scale 1"
# The next frames at the new scale reach the screen a moment after.
rescaled() { grab HEADLESS-2 "$WL_TMP/rescaled.png" &&
    [ "$(changed_pixels "$WL_TMP/rescaled.png" "$WL_TMP/render/frame-0001.png" 4%)" -lt $((1920 * 1080 / 4)) ]; }
eventually 10 rescaled || true
fitted HEADLESS-2 "back at scale 1"

kill -TERM "$saver"
wait_for_end SIGTERM 2
echo "PASS in ${SECONDS}s"
