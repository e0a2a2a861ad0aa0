# SPDX-License-Identifier: MIT
# Our page in the real xscreensaver-settings: it opens with its controls from fishsaver.xml, and
# the command line the app composes for values chosen there (the programs: line it saves in
# ~/.xscreensaver) runs the module with those settings: a faster speed, backdrop 2, the message,
# no submarine, over what the settings file says, which stays as it was.
#
# xscreensaver-settings reads the pages only from /usr/share/xscreensaver/config. So that nothing
# is installed, it runs in a mount namespace of its own where that folder is ours; that, and
# running it as the unprivileged uid 4242 (it refuses root, like the daemon), needs root.
source "$(dirname "$0")/lib/host.sh"
skip_without xscreensaver-settings
if [ "$(id -u)" != 0 ] || ! unshare -m --propagation private true 2>/dev/null; then
    skip "xscreensaver_settings needs root and mount namespaces"
fi
host_start_xserver
source "$(dirname "$0")/lib/xscreensaver.sh"

chmod 711 "$HOST_TMP"
home="$HOST_TMP/home"
mkdir -p "$home" "$HOST_TMP/bin" "$HOST_TMP/pages"
program="$HOST_TMP/bin/fishsaver"
copy_program "$program"
cp "$FISHSAVER_SOURCE_DIR/packaging/fishsaver.xml" "$HOST_TMP/pages/"
chmod 755 "$HOST_TMP/bin" "$program" "$HOST_TMP/pages"
xss_config "$home" "$program"
xss_user "$home"
trap 'xss_stop "^$program"; host_cleanup' EXIT

unshare -m --propagation private sh -c 'mount --bind "$1" /usr/share/xscreensaver/config && shift && exec "$@"' \
    sh "$HOST_TMP/pages" "${as_saver[@]}" "${saver_env[@]}" xscreensaver-settings >"$HOST_TMP/settings.log" 2>&1 &
track $!

# Windows named for our page: first the app's own, then, asked for, the page's dialog.
shown_named() { xdotool search --onlyvisible --name "^XScreenSaver: Fishsaver Settings$" 2>/dev/null || true; }
one_shown() { [ "$(shown_named | wc -l)" -ge 1 ]; }
two_shown() { [ "$(shown_named | wc -l)" -ge 2 ]; }
eventually 20 one_shown || fail "xscreensaver-settings did not show our module: $(tail -n 5 "$HOST_TMP/settings.log")"
main=$(shown_named | head -n 1)
# "Settings..." (Alt+S) opens the page. There is no window manager: focus is given by hand.
xdotool windowfocus "$main" key alt+s
eventually 10 two_shown || fail "the Settings button did not open our page"
page=$(shown_named | grep -vx "$main" | head -n 1)
read -r width height < <(xwininfo -id "$page" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
[ "$width" -ge 450 ] && [ "$height" -ge 350 ] || fail "our page is ${width}x${height}: no controls on it"
xdotool windowmove "$page" 0 0 windowraise "$page"
# The check boxes are ticked: their blue squares are there (Adwaita's checked-box blue), once the
# page has been drawn where it was moved.
ticked_shown()
{
    import -window root "$HOST_TMP/page.png" &&
        convert "$HOST_TMP/page.png" -crop "${width}x${height}+0+0" +repage "$HOST_TMP/page.png" &&
        [ "$(convert "$HOST_TMP/page.png" -crop 40x140+400+40 -fuzz 10% -fill white +opaque '#3584e4' -fill black -opaque '#3584e4' -format '%[fx:int(w*h*(1-mean))]' info:)" -gt 200 ]
}
eventually 10 ticked_shown || fail "our page shows no ticked check boxes"

# Chosen values, by pointer and keys at the places of the page's layout: the message, the
# submarine off, backdrop 2 from the menu, the speed slider well to the right.
xdotool windowfocus "$page"
xdotool mousemove 191 166 click 1 sleep 0.3 type --delay 40 "Hi"
xdotool mousemove 422 115 click 1 sleep 0.3
xdotool mousemove 116 124 click 1 sleep 0.8 key Down Return sleep 0.3
xdotool mousemove 200 82 click 1 sleep 0.3
import -window root "$HOST_TMP/chosen.png"
xdotool mousemove 515 448 click 1 # Save

# The programs: line as saved: our entry, its continuation lines joined.
entry()
{
    python3 - "$home/.xscreensaver" "$program" <<'EOF_PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
at = next(i for i, l in enumerate(lines) if l.startswith("programs:"))
value = lines[at][len("programs:"):]
while value.endswith("\\") and at + 1 < len(lines):
    at += 1
    value = value[:-1] + " " + lines[at]
for item in value.split("\\n"):
    item = " ".join(item.split())
    if sys.argv[2] in item:
        print(item)
        break
EOF_PY
}
saved() { entry | grep -q -- "--no-submarine"; }
eventually 10 saved || fail "no saved command line with the chosen values: $(grep -A3 '^programs' "$home/.xscreensaver")"
line=$(entry)
echo "xscreensaver-settings composed: $line"
case "$line" in "$program --root "*) ;; *) fail "the composed line does not start the module: $line" ;; esac
for want in "--background 2" "--message Hi" "--no-submarine"; do
    [[ " $line " == *" $want "* ]] || fail "the composed line lacks $want: $line"
done
[[ "$line" =~ --speed\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -gt 2 ] || fail "no faster speed in: $line"
speed=${BASH_REMATCH[1]}
for unwanted in "--no-sound" "--no-bubbles" "--no-diver" "--fps" "--picture"; do
    [[ " $line " != *" $unwanted "* ]] || fail "the composed line has $unwanted, which was not chosen: $line"
done

# The line runs the module as the daemon runs it (a shell, XSCREENSAVER_WINDOW), over a file
# that says otherwise.
export XDG_CONFIG_HOME="$HOST_TMP/config"
mkdir -p "$XDG_CONFIG_HOME"
ini=$XDG_CONFIG_HOME/OrlaniSaver.ini
printf '[Settings]\nSpeed=2\nShow submarine=1\nBackground=0\nMessage=From the file\nEnable Sound=0\n' >"$ini"
touch -d '2020-01-01 00:00' "$ini"
before=$(stat -c '%Y %s' "$ini")
host_window_start 800 600
XSCREENSAVER_WINDOW=$HOST_WINDOW sh -c "exec $line" 2>"$HOST_TMP/module.err" &
track $!
convert "$FISHSAVER_SOURCE_DIR/assets/background2.png" -resize '800x575!' "$HOST_TMP/bg2.png"
convert "$FISHSAVER_SOURCE_DIR/assets/background1.png" -resize '800x575!' "$HOST_TMP/bg1.png"
off() { local n; n=$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true); echo "${n%% *}"; }
backdrop2()
{
    host_grab "$HOST_WINDOW" "$HOST_TMP/module.png" && host_crop "$HOST_TMP/module.png" 800x575+0+0 "$HOST_TMP/scene.png" &&
        [ "$(off "$HOST_TMP/scene.png" "$HOST_TMP/bg2.png")" -lt $((800 * 575 / 5)) ] &&
        [ "$(off "$HOST_TMP/scene.png" "$HOST_TMP/bg1.png")" -gt $((800 * 575 / 2)) ]
}
eventually 10 backdrop2 || fail "the module run by the composed line does not show backdrop 2: $(cat "$HOST_TMP/module.err")"
strip_in "$HOST_TMP/module.png" 800x25+0+575 ||
    fail "the module run by the composed line shows no message strip"

# The same arguments, rendered, give exactly the frames of those settings in the file: no
# submarine, backdrop 2, the message "Hi", the speed chosen. Rendered with the file's
# submarine they differ.
python3 -c 'import shlex, sys; print("\0".join(shlex.split(sys.argv[1])[2:]), end="")' "$line" >"$HOST_TMP/args"
mapfile -d '' args <"$HOST_TMP/args"
render() { env -u DISPLAY "$program" --render "$HOST_TMP/$1" --frames 80 --seed 11 "${@:2}" >/dev/null 2>&1 || fail "render $1 failed"; }
render composed "${args[@]}"
[ "$(stat -c '%Y %s' "$ini")" = "$before" ] || fail "the composed options were written into the settings file"
printf '[Settings]\nSpeed=%s\nShow submarine=0\nBackground=1\nMessage=Hi\n' "$speed" >"$ini"
render infile
for f in "$HOST_TMP"/composed/frame-*.png; do
    cmp -s "$f" "$HOST_TMP/infile/${f##*/}" || fail "the composed line does not give the frames of its settings (${f##*/})"
done
printf '[Settings]\nSpeed=%s\nShow submarine=1\nBackground=1\nMessage=Hi\n' "$speed" >"$ini"
render withsub
shows_sub=0
for f in "$HOST_TMP"/composed/frame-*.png; do
    cmp -s "$f" "$HOST_TMP/withsub/${f##*/}" || shows_sub=1
done
[ "$shows_sub" = 1 ] || fail "the composed line's frames are those with the submarine"
echo "xscreensaver-settings: our page opened, and its line ran the module with the chosen values"
