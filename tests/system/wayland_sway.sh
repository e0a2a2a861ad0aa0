#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The native Wayland saver on headless sway (layer-shell) with two outputs and no X server: each
# output shows the moving scene at its own size, fitted, not stretched (the 1920x1080 one is the
# scene the render makes at that size, but for the sprites); an output added while it runs gets
# a scene; a key ends it with 0, a pointer move of 6 pixels does and one of 5 does not, SIGTERM
# ends it within a second; while it runs a second copy, Wayland or X11, starts nothing. The
# settings dialog opens there too, and the scene runs as a moving backdrop.
set -euo pipefail
source "$(dirname "$0")/lib/wayland.sh"
bin=${FISHSAVER_BIN:?}
pointer=${FISHSAVER_WLPOINTER:?}
# A fixed backdrop, so that the render can show the scene the saver should be showing.
printf '[Settings]\nBackground=1\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
chmod a+r "$XDG_CONFIG_HOME/OrlaniSaver.ini"

sway_start 1024x768
sway_add_output

# 1. Both outputs show the scene, each at its own size, and it moves.
saver_start /s
wait_for_scene HEADLESS-1
wait_for_scene HEADLESS-2
for out in HEADLESS-1:1024x768 HEADLESS-2:1920x1080; do
    name=${out%%:*}
    grab "$name" "$WL_TMP/$name-a.png"
    [ "$(size_of "$WL_TMP/$name-a.png")" = "${out#*:}" ] || fail "$name is not ${out#*:}"
    eventually 10 output_moves "$name" "$WL_TMP/$name-a.png" "$WL_TMP/$name-b.png" || fail "the scene on $name does not move ($moved pixels changed)"
done

# 2. Covered whole and undistorted: the 1920x1080 picture is the render's frame at that size
# (the same backdrop, fitted the same way) wherever no sprite is; a stretched, shifted or
# partly drawn scene differs almost everywhere.
as_user "$bin" --render "$WL_TMP/render" --size 1920x1080 --frames 1 --seed 1 >"$WL_TMP/render.log" 2>&1 ||
    fail "the render at 1920x1080 failed: $(cat "$WL_TMP/render.log")"
same=$(changed_pixels "$WL_TMP/HEADLESS-2-a.png" "$WL_TMP/render/frame-0001.png" 4%)
[ "$same" -lt $((1920 * 1080 / 4)) ] ||
    fail "HEADLESS-2 does not show the scene fitted to 1920x1080 ($same of $((1920 * 1080)) pixels differ)"

# 3. One copy at a time, whichever window system the second one asks for.
for session in wayland x11; do
    FISHSAVER_SESSION=$session as_user timeout 10 "$bin" /s >"$WL_TMP/second.log" 2>&1 ||
        fail "a second copy ($session) failed: $(cat "$WL_TMP/second.log")"
done
kill -0 "$saver" 2>/dev/null || fail "the first copy ended when a second one started"

# 4. A key ends it with 0.
as_user wtype -s 300 q
wait_for_end "a key" 3
[ "$saver_code" -eq 0 ] || fail "the saver ended with $saver_code after a key"

# 5. The pointer may wander 5 pixels along each axis; the 6th ends the saver.
saver_start /s
wait_for_scene HEADLESS-1
as_user "$pointer" 5,5
sleep 0.3
kill -0 "$saver" 2>/dev/null || fail "the saver ended on a move within 5 pixels"
as_user "$pointer" 1,0
wait_for_end "a 6-pixel move" 3
[ "$saver_code" -eq 0 ] || fail "the saver ended with $saver_code after a pointer move"

# 6. An output added while it runs is covered; the output whose scene leads (and plays the
# sound) going away leaves the others moving; SIGTERM ends it within a second.
saver_start /s
wait_for_scene HEADLESS-1
sway_add_output
wait_for_scene HEADLESS-3
[ "$(size_of "$WL_TMP/probe.png")" = 1920x1080 ] || fail "HEADLESS-3 is not 1920x1080"
as_user swaymsg output HEADLESS-1 disable >/dev/null
sleep 1
kill -0 "$saver" 2>/dev/null || fail "the saver ended when an output went"
grab HEADLESS-2 "$WL_TMP/left-a.png"
eventually 10 output_moves HEADLESS-2 "$WL_TMP/left-a.png" "$WL_TMP/left-b.png" || fail "HEADLESS-2 stopped when HEADLESS-1 went ($moved pixels changed)"
kill -TERM "$saver"
wait_for_end SIGTERM 1
[ "$saver_code" -eq 0 ] || fail "the saver ended with $saver_code after SIGTERM"
as_user swaymsg output HEADLESS-1 enable >/dev/null
grab HEADLESS-2 "$WL_TMP/after.png"
[ "$(colours "$WL_TMP/after.png")" -lt 100 ] || fail "the scene stayed on HEADLESS-2 after the end"

# 7. The settings dialog opens in the Wayland session (Qt's Wayland plugin, no X server).
saver_start /c
shown=
for _ in $(seq 1 100); do
    for out in HEADLESS-1 HEADLESS-2 HEADLESS-3; do # on the output sway gives it
        grab "$out" "$WL_TMP/dialog.png" && [ "$(colours "$WL_TMP/dialog.png")" -gt 1000 ] && shown=$out
    done
    [ -n "$shown" ] && break
    kill -0 "$saver" 2>/dev/null || { cat "$WL_TMP/saver.log" >&2; fail "the dialog ended at once"; }
done
[ -n "$shown" ] || fail "the dialog does not show"
kill -TERM "$saver"
wait_for_end SIGTERM 5

# 8. As a backdrop (FISHSAVER_BACKDROP=1) the scene stays through keys and takes no claim: the
# saver still starts over it and ends on a key, and the backdrop stays.
FISHSAVER_BACKDROP=1 saver_start /s
backdrop=$saver
wait_for_scene HEADLESS-1
as_user wtype -s 300 q
sleep 0.5
kill -0 "$backdrop" 2>/dev/null || fail "the backdrop ended on a key"
saver_start /s
sleep 1
kill -0 "$saver" 2>/dev/null || fail "the saver did not start over the backdrop"
# Keys until the saver's surfaces (which the screen cannot tell from the backdrop's) take one.
for _ in $(seq 1 30); do
    kill -0 "$saver" 2>/dev/null || break
    as_user wtype -s 300 q
done
wait_for_end "keys over the backdrop" 3
kill -0 "$backdrop" 2>/dev/null || fail "the backdrop ended with the saver"
saver=$backdrop
kill -TERM "$saver"
wait_for_end SIGTERM 1
echo "PASS in ${SECONDS}s"
