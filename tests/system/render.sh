#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The headless render: with no display it writes 800x600 PNG frames of the scene (or frames of
# the size --size asks for), reads the user's settings (here a message, so the strip shows),
# repeats exactly with the same seed, and fails clearly when it cannot make its folder or is
# given a size it cannot take.
set -euo pipefail
bin=${FISHSAVER_BIN:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/helpers.sh"
own_user_dirs "$work"
printf '[Settings]\nSpeed=10\nMessage=Render test\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"

render() { env -u DISPLAY timeout 60 "$bin" --render "$1" --frames 30 --seed "$2" >/dev/null 2>"$work/err" ||
  { cat "$work/err"; fail "the render into $1 failed"; }; }

render "$work/a" 7
render "$work/b/deeper" 7 # the folder is made, parents included
render "$work/c" 8

for n in 0001 0002 0015 0030; do
  f=$work/a/frame-$n.png
  [ -f "$f" ] || fail "missing $f"
  [ "$(identify -format '%w %h %m' "$f")" = "800 600 PNG" ] || fail "$f is not an 800x600 PNG"
done
for n in $(seq -f '%04g' 1 30); do
  cmp -s "$work/a/frame-$n.png" "$work/b/deeper/frame-$n.png" || fail "frame $n differs with the same seed"
done
[ ! -e "$work/a/frame-0031.png" ] || fail "wrote more frames than asked"
cmp -s "$work/a/frame-0001.png" "$work/a/frame-0002.png" && fail "frames 1 and 2 are the same"
# At speed 10 the bubble starts again in frame 24, in a column the seed decides.
cmp -s "$work/a/frame-0030.png" "$work/c/frame-0030.png" && fail "another seed gave the same frames"

# The message strip: the bottom 25 rows, left of the text, are the strip's sea blue; the row
# above belongs to the scene.
[ "$(convert "$work/a/frame-0001.png" -format '%[pixel:p{2,590}]' info:)" = "srgb(11,45,82)" ] ||
  fail "no message strip at the bottom"
[ "$(convert "$work/a/frame-0001.png" -format '%[pixel:p{2,574}]' info:)" != "srgb(11,45,82)" ] ||
  fail "the strip is taller than 25 rows"

# Other sizes: the whole picture is the scene with its strip at the scale (1.8 at 1920x1080: 45
# rows; 0.4 at 320x240: 10 rows; a portrait 1080x1920 at 3.2: 80 rows).
for size in 1920x1080:45 320x240:10 1080x1920:80; do
  geometry=${size%:*} strip=${size#*:}
  width=${geometry%x*} height=${geometry#*x}
  env -u DISPLAY timeout 60 "$bin" --render "$work/$geometry" --size "$geometry" --frames 2 --seed 7 \
    >/dev/null 2>"$work/err" || { cat "$work/err"; fail "the render at $geometry failed"; }
  f=$work/$geometry/frame-0002.png
  [ "$(identify -format '%w %h' "$f")" = "$width $height" ] || fail "$f is not $geometry"
  [ "$(convert "$f" -format '%[pixel:p{1,'$((height - strip))'}]' info:)" = "srgb(11,45,82)" ] ||
    fail "no $strip-row strip at the bottom at $geometry"
  [ "$(convert "$f" -format '%[pixel:p{1,'$((height - strip - 1))'}]' info:)" != "srgb(11,45,82)" ] ||
    fail "the strip at $geometry is taller than $strip rows"
  [ "$(identify -format '%k' "$f")" -gt 500 ] || fail "the frame at $geometry shows no scene"
done
for bad in 0x600 800 9000x600; do
  code=0
  env -u DISPLAY "$bin" --render "$work/bad" --size "$bad" >/dev/null 2>"$work/err" || code=$?
  [ "$code" -eq 2 ] || fail "--size $bad ended with $code"
  grep -q -- "--size needs a size like 1920x1080" "$work/err" || { cat "$work/err"; fail "no clear message for --size $bad"; }
  [ ! -e "$work/bad" ] || fail "--size $bad still rendered"
done

# A folder that cannot be made: a clear message and exit code 1.
touch "$work/file"
set +e
env -u DISPLAY "$bin" --render "$work/file/frames" --frames 2 --seed 1 >/dev/null 2>"$work/err"
code=$?
set -e
[ "$code" -eq 1 ] || fail "expected exit code 1 for an impossible folder, got $code"
grep -q "cannot make the folder $work/file/frames" "$work/err" || { cat "$work/err"; fail "no clear message"; }
echo "render: ok"
