#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Debian's xscreensaver daemon on a desk with two monitors (Xorg, dummy driver, two outputs): it
# starts one copy of our module per monitor, each in a window of its own with --root, as it runs
# any display module; both monitors show a moving scene; deactivating ends both copies.
#
# As in xscreensaver.sh, the daemon refuses to start modules as root, so as root the daemon and
# our module run under an unprivileged numeric uid.
set -euo pipefail
bin=${FISHSAVER_BIN:?}
source "$(dirname "$0")/../lib/helpers.sh"
skip_without xscreensaver xscreensaver-command
source "$(dirname "$0")/lib/xorg.sh"
work=$(mktemp -d)
first=$(xrandr --current | awk '/ connected primary/ {print $1; exit}')

source "$(dirname "$0")/lib/xscreensaver.sh"
chmod 711 "$work"
home="$work/home"
mkdir -p "$home" "$work/bin"
program="$work/bin/fishsaver"
copy_program "$program" "$bin"
chmod 755 "$work/bin" "$program"
xss_config "$home" "$program"
xss_user "$home" SDL_AUDIODRIVER=dummy
modules() { pgrep -u "$saver_uid" -f "^$program --root" || true; }

cleanup() {
  xss_stop "^$program --root"
  xrandr --output DUMMY1 --off >/dev/null 2>&1 || true
  xrandr --delmode DUMMY1 1024x768_75 >/dev/null 2>&1 || true
  xrandr --output "$first" --mode 1024x768 --rate 75 >/dev/null 2>&1 || true
  xrandr --fb 1024x768 >/dev/null 2>&1 || true
  xorg_stop
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
xorg_take_turns

# Two monitors side by side, 1024x768 each, before the daemon starts and looks at them.
xrandr --output "$first" --mode 1024x768 --rate 75
light_second_output 1024x768_75

xss_start "$work/daemon.log"

saver_command -activate >/dev/null
two_modules() { [ "$(modules | wc -l)" -ge 2 ]; }
eventually 10 two_modules || true
pids=$(modules)
[ "$(echo "$pids" | wc -w)" = 2 ] || fail "expected one module per monitor, found: $pids
$(grep -A3 'screens in use' "$work/daemon.log")"
# Each launcher becomes the program proper in the same process: for the moment of that change its
# environment reads empty.
two_windows()
{
  windows=$(for pid in $pids; do tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep '^XSCREENSAVER_WINDOW='; done | sort -u)
  [ "$(echo "$windows" | grep -c .)" = 2 ]
}
eventually 5 two_windows || fail "the two modules do not draw into two windows: $windows"

# Both monitors show the scene, and it moves on both.
both_show() {
  import -window root "$work/1.png" || return 1
  [ "$(area_colours "$work/1.png" 1024x768+0+0)" -gt 1000 ] && [ "$(area_colours "$work/1.png" 1024x768+1024+0)" -gt 1000 ]
}
eventually 5 both_show || fail "not both monitors show a scene"
# The first picture is a still sketch of the scene; the fish move once the art for the size is
# made, a moment later.
for area in 1024x768+0+0 1024x768+1024+0; do
  eventually 10 moves root "$work/1.png" "$work/2.png" 500 "$area" || fail "the scene at $area does not move"
done

saver_command -deactivate >/dev/null
for _ in $(seq 1 50); do [ -z "$(modules)" ] && break; sleep 0.1; done
[ -z "$(modules)" ] || fail "modules still run after the daemon was deactivated: $(modules)"
grep -Eiq "X Error|BadWindow|BadDrawable" "$work/daemon.log" && fail "X errors: $(grep -Ei "X Error|Bad" "$work/daemon.log")"
echo "xscreensaver_monitors: one module per monitor, both showed the scene, both ended"
