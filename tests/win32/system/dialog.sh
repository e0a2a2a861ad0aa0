#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The settings dialog as a Windows user meets it: edited with the keyboard and saved with Enter on
# OK, it writes exactly the file the Linux dialog writes for the same keys; the folder button
# offers bitmap files; a settings file that may not be written gives the error box and the
# dialog stays open with its values; Escape writes nothing.
source "$(dirname "$0")/lib/winhost.sh"
fixtures=$(dirname "$0")/../../fixtures
title="TOLVA's Orlani Screensaver 1.1a"
ini=$WIN_USER_INI
win_no_settings

open_dialog() {
  win_start /c
  dialog=$WIN_PID
  eventually 20 win_count_is 1 "$title" || fail "the dialog did not appear"
  sleep 0.5
}

# 1. No file yet: edited with the keys and saved with Enter on OK. The Linux dialog's test types
#    the same keys and expects the same bytes (tests/fixtures/dialog-keys.*).
[ ! -e "$ini" ] || fail "a settings file exists before the test"
open_dialog
type_keys "$fixtures/dialog-keys.txt"
wait_exit "$dialog" 10
[ "$EXIT_STATUS" = 0 ] || fail "the dialog ended with $EXIT_STATUS after OK"
cmp "$ini" "$fixtures/dialog-keys.ini" || { cat "$ini"; fail "the saved file is not as edited"; }
cp "$ini" "$WIN_TMP/saved.ini"

# 2. The folder button opens the system's file dialog for bitmap files; cancelling it keeps the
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

# 3. A file that may not be written: the error box names it, the dialog stays with its values,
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
