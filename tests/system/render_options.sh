#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Settings given on the command line, as xscreensaver's settings page writes them: each option
# gives the same frames as that setting in the file would, wins over the file for the run, and
# leaves the file as it was; a bad value ends the program with a message naming the option and
# exit code 2, before anything is drawn.
set -euo pipefail
bin=${FISHSAVER_BIN:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/helpers.sh"
own_user_dirs "$work"
ini=$XDG_CONFIG_HOME/OrlaniSaver.ini

# render DIR ARGS...: 40 frames with seed 11.
render() {
    local dir=$1
    shift
    env -u DISPLAY timeout 60 "$bin" --render "$work/$dir" --frames 40 --seed 11 "$@" >/dev/null 2>"$work/err" ||
        { cat "$work/err"; fail "the render $dir ($*) failed"; }
}
same() { cmp -s "$work/$1/frame-0040.png" "$work/$2/frame-0040.png"; }

# The file says: speed 10, everything shown, backdrop 1, a message.
printf '[Settings]\nSpeed=10\nShow submarine=1\nShow diver=1\nBackground=0\nMessage=From the file\n' >"$ini"
touch -d '2020-01-01 00:00' "$ini"
before=$(stat -c '%Y %s' "$ini")
render file
render given --no-submarine --background 2 --message Hi --speed 3 --no-diver
render given2 -no-submarine -background 2 -message Hi -speed 3 -no-diver # one dash as well
[ "$(stat -c '%Y %s' "$ini")" = "$before" ] || fail "the options were written into the settings file"
same given given2 || fail "one dash and two dashes give different frames"
same file given && fail "the options changed nothing"

# The same settings from the file give exactly the same frames.
printf '[Settings]\nSpeed=3\nShow submarine=0\nShow diver=0\nBackground=1\nMessage=Hi\n' >"$ini"
render infile
same given infile || fail "--no-submarine --background 2 --message Hi --speed 3 --no-diver differ from those settings in the file"

# And the pictures are what was asked for: backdrop 2 over the scene (fish on it, nothing else),
# the message strip along the bottom, no submarine where the file's run shows it.
frame=$work/given/frame-0040.png
convert "$frame" -crop 800x575+0+0 +repage "$work/scene.png"
for b in 1 2 3; do
    convert "$FISHSAVER_SOURCE_DIR/assets/background$b.png" -resize '800x575!' "$work/bg$b.png"
    off=$(compare -metric AE -fuzz 10% "$work/scene.png" "$work/bg$b.png" null: 2>&1 || true)
    eval "off$b=\${off%% *}"
done
[ "$off2" -lt $((800 * 575 / 5)) ] && [ "$off1" -gt $((800 * 575 / 2)) ] && [ "$off3" -gt $((800 * 575 / 2)) ] ||
    fail "the scene does not show backdrop 2 (pixels off backdrop 1, 2, 3: $off1 $off2 $off3)"
[ "$(convert "$frame" -format '%[pixel:p{2,590}]' info:)" = "srgb(11,45,82)" ] || fail "no message strip"
printf '[Settings]\nSpeed=3\nShow submarine=1\nShow diver=0\nBackground=1\nMessage=Hi\n' >"$ini"
render withsub
same given withsub && fail "--no-submarine shows the same frames as the submarine does"
printf '[Settings]\nSpeed=3\nShow submarine=1\nShow diver=0\nBackground=1\nMessage=Ho\n' >"$ini"
render othermessage --no-submarine
cmp -s "$work/given/frame-0040.png" "$work/othermessage/frame-0040.png" &&
    fail "--message Hi shows the same as the message Ho"
render othermessage2 --no-submarine --message Hi
same given othermessage2 || fail "--message Hi did not win over the file's message"

# --background random picks one of the three; --picture shows a picture of one's own.
render random --background random
convert -size 64x48 xc:'#c03080' "$work/plain.png"
render own --picture "$work/plain.png" --no-submarine --no-diver --no-bubbles --message ''
[ "$(convert "$work/own/frame-0040.png" -format '%[pixel:p{799,599}]' info:)" = "srgb(192,48,128)" ] ||
    fail "--picture does not show the picture, or --message '' still shows a strip"

# Bad values: exit code 2, the option named, no frame written.
for bad in "--speed 0" "--speed 11" "--speed fast" "--background 4" "--background sunset" "--speed"; do
    code=0
    # shellcheck disable=SC2086
    env -u DISPLAY "$bin" --render "$work/bad" $bad >/dev/null 2>"$work/err" || code=$?
    [ "$code" -eq 2 ] || fail "$bad ended with $code"
    grep -q -- "^fishsaver: ${bad%% *} needs" "$work/err" || { cat "$work/err"; fail "no clear message for $bad"; }
    [ ! -e "$work/bad" ] || fail "$bad still rendered"
done
echo "render options: ok"
