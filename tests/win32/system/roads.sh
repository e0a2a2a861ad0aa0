#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The roads of the command line as a Windows host uses them: "/l" does nothing, "/c" shows the
# settings dialog, "/c:HWND" shows it owned by the host's window (kept disabled meanwhile), and
# while one copy shows its window every further start ends at once with 0 and leaves it alone,
# however many start at the same moment.
source "$(dirname "$0")/lib/winhost.sh"
dialog="TOLVA's Orlani Screensaver 1.1a"
win_no_settings

# escape_closes PID: Escape ends the dialog of process PID. Wine gives a window that has come to
# the front the keyboard a moment later, so a key sent in between is lost: the key is sent again
# until the process ends (a dialog that never takes Escape still fails).
escape_closes() { eventually 10 escape_then_ended "$1"; }
escape_then_ended() { xdotool key Escape; sleep 0.3; process_ended "$1"; }

# "/l" ends at once with 0 and shows nothing.
started=$(date +%s%N)
status=0
wine "$FISHSAVER_SCR" /l || status=$?
[ "$status" = 0 ] || fail "/l ended with $status"
[ $(( ($(date +%s%N) - started) / 1000000 )) -lt 5000 ] || fail "/l did not end at once"
[ "$(win_count "$dialog")" = 0 ] || fail "/l showed a window"

# "/c" shows the dialog, with its title and class.
win_start /c
first=$WIN_PID
eventually 20 win_count_is 1 "$dialog" || fail "the dialog did not appear"
win_tool class "$dialog"
[ "$WIN_ANSWER" = TKonfiguration ] || fail "the dialog's class is $WIN_ANSWER"

# A second start of any road but "/l" ends with 0 and leaves the dialog alone; the saver's switch
# does not touch the display.
for road in /s /c /S -c "/p 12345" "/c:99" ""; do
    # shellcheck disable=SC2086
    status=0
    timeout 30 wine "$FISHSAVER_SCR" $road >>"$WIN_TMP/program.log" 2>&1 || status=$?
    [ "$status" = 0 ] || fail "a second start with '$road' ended with $status"
done
kill -0 "$first" 2>/dev/null || fail "the dialog did not survive the second starts"
[ "$(win_count "$dialog")" = 1 ] || fail "a second start showed another dialog"
eventually 10 win_foreground_is "$dialog" || fail "the dialog is not in front after the second starts ($WIN_ANSWER is)"
win_desktop_is 1024x768 || fail "a second saver start changed the display to $(win_desktop_size)"
[ ! -e "$WIN_USER_INI" ] || fail "a probed copy wrote the settings"

# Escape closes it, writing nothing.
escape_closes "$first" || fail "Escape did not close the dialog"
wait_exit "$first" 10
[ "$EXIT_STATUS" = 0 ] || fail "the dialog ended with $EXIT_STATUS after Escape"

# Five copies started at the same moment show one dialog; the others end with 0.
pids=()
for _ in 1 2 3 4 5; do
    win_start /c
    pids+=("$WIN_PID")
done
eventually 20 win_count_is 1 "$dialog" || fail "no dialog after five starts at once"
ended=0
for pid in "${pids[@]}"; do
    for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || fail "a copy that found another ended with $?"
        ended=$((ended + 1))
    else
        survivor=$pid
    fi
done
[ "$ended" = 4 ] || fail "$ended of five copies started at once ended, not four"
sleep 0.5
[ "$(win_count "$dialog")" = 1 ] || fail "$(win_count "$dialog") dialogs after five starts at once"
win_tool close "$dialog" # the close box
wait_exit "$survivor" 10
[ "$EXIT_STATUS" = 0 ] || fail "the dialog ended with $EXIT_STATUS after its close box"

# "/c:HWND": the dialog belongs to the host's window, which takes no input until it closes.
win_tool host 200 150
host=$WIN_ANSWER
win_start "/c:$host"
owned=$WIN_PID
eventually 20 win_count_is 1 "$dialog" || fail "the owned dialog did not appear"
win_tool owner "$dialog"
[ "$WIN_ANSWER" = "$host" ] || fail "the dialog's owner is $WIN_ANSWER, not the host's window $host"
win_tool enabled "$host"
[ "$WIN_ANSWER" = 0 ] || fail "the host's window takes input while its dialog is open"
eventually 10 win_foreground_is "$dialog" || fail "the owned dialog is not in front ($WIN_ANSWER is)"
escape_closes "$owned" || fail "Escape did not close the owned dialog"
wait_exit "$owned" 10
win_tool enabled "$host"
[ "$WIN_ANSWER" = 1 ] || fail "the host's window stays disabled after the dialog closed"
echo "roads: all cases passed"
