#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The settings dialog as a user meets it ("fishsaver /c" on an X display): edited with the
# keyboard and saved with OK, the values are in the file and come back when it is opened again;
# Escape writes nothing; the links reach the desktop's opener, and nothing hangs when there is none.
# It types and clicks, so it runs on an X server of its own where no other window takes the input.
set -euo pipefail
source "$(dirname "$0")/../lib/helpers.sh"
source "$(dirname "$0")/../../scripts/servers.sh"
fixtures=$(dirname "$0")/../fixtures
bin=${FISHSAVER_BIN:?}
work=$(mktemp -d)
dialog=
cleanup() {
  [ -n "$dialog" ] && kill -KILL "$dialog" 2>/dev/null
  stop_servers
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb || fail "Xvfb did not start"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy
mkdir -m 700 "$work/run"
ini=$XDG_CONFIG_HOME/OrlaniSaver.ini
title="TOLVA's Orlani Screensaver 1.1a"

# Starts the dialog (extra arguments go to env) and waits until its window has the keyboard.
open_dialog() {
  env "$@" "$bin" /c >>"$work/dialog.log" 2>&1 &
  dialog=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name "^${title}\$" | head -n 1) ||
    fail "the dialog window did not appear"
  xdotool windowfocus --sync "$wid"
  sleep 0.3
}

# Waits for the dialog's process to end by itself and checks that it ended well.
wait_closed() {
  local status=0
  eventually 5 process_ended "$dialog" || fail "the dialog did not close: $1"
  wait "$dialog" || status=$?
  dialog=
  [ "$status" -eq 0 ] || fail "the dialog ended with $status: $1"
}

# Clicks at a point of the dialog's client area (designed coordinates).
click_at() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 0.2; }

# 1. No file yet: the window has its fixed size; edit every kind of control, then Enter on OK.
open_dialog
read -r width height < <(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
[ "$width" = 408 ] && [ "$height" = 458 ] || fail "the dialog is ${width}x${height}, not 408x458"
[ ! -e "$ini" ] || fail "opening the dialog wrote the settings file"
type_keys "$fixtures/dialog-keys.txt"
wait_closed "after OK"
cmp "$ini" "$fixtures/dialog-keys.ini" || { cat "$ini"; fail "the saved file is not as edited"; }
cp "$ini" "$work/saved.ini"

# 2. Escape after changes closes without writing.
open_dialog
xdotool key Left Left Tab space
xdotool key Escape
wait_closed "after Escape"
cmp -s "$ini" "$work/saved.ini" || fail "Escape changed the settings file"

# 3. Reopened, the values come back: OK without changes writes the same file.
open_dialog
xdotool key Tab Tab Return
wait_closed "after the second OK"
cmp -s "$ini" "$work/saved.ini" || { diff "$work/saved.ini" "$ini" || true; fail "the values did not survive a reopening"; }

# 4. The links go to the desktop's opener, as the URLs it is given on the command line. The
#    maker's details are build settings; read them from the build, else take the defaults.
cache=$(dirname "$bin")/../../CMakeCache.txt
setting() { { grep -s "^$1:STRING=" "$cache" || echo "=$2"; } | head -n 1 | cut -d= -f2-; }
email=$(setting FISHSAVER_MAKER_EMAIL fishsaver@example.org)
homepage=$(setting FISHSAVER_MAKER_HOMEPAGE www.example.org)
payment=$(setting FISHSAVER_PAYMENT_HOST payments.example.com)
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
open_dialog -u BROWSER -u DEFAULT_BROWSER PATH="$work/bin:$PATH"
click_at 20 394     # the e-mail address
click_at 20 434     # the home page
click_at 278 344    # the donation button
for _ in $(seq 1 50); do [ "$(wc -l <"$work/opened" 2>/dev/null || echo 0)" -ge 3 ] && break; sleep 0.1; done
xdotool key Escape
wait_closed "after the links"
{
  echo "mailto:${email}?subject=No%20subject"
  echo "http://${homepage}"
  echo "https://${payment}/xclick/business=${email/@/%40}&item_name=Orlani%20Screensaver+Donation&no_note=1&tax=0&currency_code=USD"
} >"$work/expected-links"
diff "$work/expected-links" "$work/opened" || fail "the opener was not given the expected links"
cmp -s "$ini" "$work/saved.ini" || fail "following the links changed the settings file"

# 5. With no opener at all, a link click fails quietly and the dialog stays usable.
open_dialog -u BROWSER -u DEFAULT_BROWSER PATH="$work/nothing"
click_at 20 394
xdotool key Escape
wait_closed "after a link without an opener"
