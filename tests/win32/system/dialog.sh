#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The settings dialog as a Windows user meets it: edited with the keyboard and saved with Enter on
# OK, it writes exactly the file the Linux dialog writes for the same keys; the folder button
# offers bitmap files; a settings file that may not be written gives the error box and the
# dialog stays open with its values; Escape writes nothing.
source "$(dirname "$0")/lib/winhost.sh"
title="TOLVA's Orlani Screensaver 1.1a"
ini=$WIN_USER_INI
win_no_settings

# The keys of one editing session, from the speed bar that has the focus when the dialog opens.
edit_with_keys() {
  xdotool key Right Right Right           # speed 2 -> 5
  xdotool key Tab space                   # sound off
  xdotool key Tab Tab Tab Tab space       # past OK, Cancel, bubbles; submarine off
  xdotool key Tab Down Down               # into the background group at "No. 1", down to "No. 3"
  xdotool key Tab Tab                     # past the diver, into the message
  xdotool type --delay 5 "Hello fish"
  xdotool key Tab
  xdotool type --delay 5 "/tmp/reef picture.bmp"
  xdotool key Tab Tab Tab Tab Tab         # find button, donation, speed, sound, OK
  xdotool key Return
}

open_dialog() {
  win_start /c
  dialog=$WIN_PID
  eventually 20 win_count_is 1 "$title" || fail "the dialog did not appear"
  sleep 0.5
}

# 1. No file yet: edited with the keys and saved with Enter on OK.
[ ! -e "$ini" ] || fail "a settings file exists before the test"
open_dialog
edit_with_keys
wait_exit "$dialog" 10
[ "$EXIT_STATUS" = 0 ] || fail "the dialog ended with $EXIT_STATUS after OK"
expected=$'[Settings]\nSpeed=5\nEnable Sound=0\nShow bubbles=1\nShow submarine=0\nShow diver=1\nBackground=2\nMessage=Hello fish\nCustom picture=/tmp/reef picture.bmp\n'
[ "$(cat "$ini"; echo .)" = "$expected." ] || { cat "$ini"; fail "the saved file is not as edited"; }
cp "$ini" "$WIN_TMP/saved.ini"

# 2. The Linux dialog, given the same keys on an X server of its own, writes the same bytes.
if [ -x "${FISHSAVER_LINUX_BIN:-}" ]; then
  linux="$WIN_TMP/linux"
  mkdir -p "$linux/run" "$linux/config"
  chmod 700 "$linux/run"
  exec {fd}>"$linux/display"
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$linux/xvfb.log" 2>&1 &
  linux_xvfb=$!
  exec {fd}>&-
  for _ in $(seq 1 100); do grep -q '^[0-9]' "$linux/display" 2>/dev/null && break; sleep 0.05; done
  (
    export DISPLAY=":$(cat "$linux/display")" XDG_RUNTIME_DIR="$linux/run" XDG_CONFIG_HOME="$linux/config"
    export SDL_AUDIODRIVER=dummy
    "$FISHSAVER_LINUX_BIN" /c >"$linux/dialog.log" 2>&1 &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^${title}\$" | head -n 1) || exit 1
    xdotool windowfocus --sync "$wid"
    sleep 0.3
    edit_with_keys
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill "$pid" 2>/dev/null && exit 1
    wait "$pid"
  ) || { kill "$linux_xvfb"; fail "the Linux dialog did not take the keys: $(cat "$linux/dialog.log")"; }
  kill -TERM "$linux_xvfb"; wait "$linux_xvfb" 2>/dev/null || true
  cmp "$linux/config/OrlaniSaver.ini" "$ini" ||
    { diff "$linux/config/OrlaniSaver.ini" "$ini"; fail "the Windows and the Linux dialog wrote different files"; }
  echo "the Windows and the Linux dialog wrote the same $(wc -c <"$ini") bytes"
else
  echo "(no Linux program built: the file was compared with the expected text only)"
fi

# 3. The folder button opens the system's file dialog for bitmap files; cancelling it keeps the
#    typed path. Escape then closes the dialog, writing nothing.
open_dialog
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space   # to the folder button, and press it
eventually 20 win_count_is 1 Open || fail "the file dialog did not open"
win_tool item Open 1136                                 # the file-type box (cmb1)
[ "$WIN_ANSWER" = "Bitmap files (*.bmp)" ] || fail "the file dialog offers '$WIN_ANSWER'"
xdotool key Escape
eventually 20 win_count_is 0 Open || fail "the file dialog did not close"
xdotool key Escape
wait_exit "$dialog" 10
cmp -s "$ini" "$WIN_TMP/saved.ini" || fail "cancelling changed the settings file"

# 4. A file that may not be written: the error box names it, the dialog stays with its values,
#    and nothing of the file changes.
chmod 444 "$ini"
open_dialog
xdotool key Left Tab Tab Return                         # speed 4, then OK
box_shown() { win_tool text "TOLVA Fish Screensaver"; [ "$WIN_ANSWER" != none ]; }
eventually 20 box_shown || fail "no error box after a refused write"
[ "$WIN_ANSWER" = 'Unable to write to C:\users\'"$(id -un)"'\AppData\Roaming\OrlaniSaver.ini.' ] ||
  fail "the error box says '$WIN_ANSWER'"
win_tool press "TOLVA Fish Screensaver"
sleep 0.5
kill -0 "$dialog" 2>/dev/null || fail "the dialog closed after the refused write"
[ "$(win_count "$title")" = 1 ] || fail "the dialog is gone after the refused write"
chmod 644 "$ini"
xdotool key Escape
wait_exit "$dialog" 10
cmp -s "$ini" "$WIN_TMP/saved.ini" || fail "the refused write changed the settings file"
echo "dialog: all cases passed"
