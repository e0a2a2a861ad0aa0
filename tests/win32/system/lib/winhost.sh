# SPDX-License-Identifier: MIT
# Helpers for the Windows program's system tests: the stand-in host and window inspector
# (wintool.exe) as a coprocess, starting the program, screenshots of the desktop; with them the
# helpers every system test shares (tests/lib/helpers.sh). Source it from a test; it joins the
# Wine that scripts/test-windows started (DISPLAY, WINEPREFIX), or starts one of its own when run
# alone. Needs FISHSAVER_SCR, FISHSAVER_WINTOOL.

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"

_win_own_wine=
_win_tool_pid=

if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
    wine_start
    _win_own_wine=1
fi
WIN_TMP=$(mktemp -d "${WINE_TMP:-/tmp}/test-XXXXXX")

# The settings files as the program sees them: the user's, and the one in the Windows directory.
WIN_USER_INI="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/OrlaniSaver.ini"
WIN_OLD_INI="$WINEPREFIX/drive_c/windows/OrlaniSaver.ini"
# Tests share the prefix: each that cares starts without settings files.
win_no_settings() { rm -f "$WIN_USER_INI" "$WIN_OLD_INI"; }

# Ends the Windows processes the test started (track: their Linux process ids), the helper tool,
# and the Wine started here.
win_cleanup()
{
    end_tracked KILL
    win_tool_quit
    rm -rf "$WIN_TMP"
    [ -n "$_win_own_wine" ] && wine_stop
    return 0
}
trap win_cleanup EXIT

# Starts the program in the background with the given arguments; sets WIN_PID.
win_start()
{
    wine "$FISHSAVER_SCR" "$@" >>"$WIN_TMP/program.log" 2>&1 &
    WIN_PID=$!
    track "$WIN_PID"
}

# The helper tool as a coprocess; win_tool COMMAND sends one command and sets WIN_ANSWER.
win_tool_start()
{
    coproc WINTOOL { exec wine "$FISHSAVER_WINTOOL" 2>>"$WIN_TMP/wintool.log"; }
    _win_tool_pid=$WINTOOL_PID
}

win_tool()
{
    [ -n "$_win_tool_pid" ] || win_tool_start
    echo "$*" >&"${WINTOOL[1]}"
    IFS= read -r -t 30 WIN_ANSWER <&"${WINTOOL[0]}" || fail "the helper tool did not answer '$*'"
    WIN_ANSWER=${WIN_ANSWER%$'\r'}
}

win_tool_quit()
{
    if [ -n "$_win_tool_pid" ]; then
        echo quit >&"${WINTOOL[1]}" 2>/dev/null || true
        wait "$_win_tool_pid" 2>/dev/null || true
        _win_tool_pid=
    fi
}

# How many visible windows have exactly this title.
win_count() { win_tool count "$1"; echo "$WIN_ANSWER"; }

# True once exactly N visible windows have this title.
win_count_is() { [ "$(win_count "$2")" = "$1" ]; }

# True when the foreground window has this title.
win_foreground_is() { win_tool foreground; [ "$WIN_ANSWER" = "$1" ]; }

# The size of Wine's virtual desktop on the X server, "WxH".
win_desktop_size()
{
    xwininfo -root -tree | sed -n 's/.*"Default - Wine desktop".*  \([0-9]*x[0-9]*\)+.*/\1/p' | head -n 1
}

win_desktop_is() { [ "$(win_desktop_size)" = "$1" ]; }

# The whole screen of the X server as a PNG file.
win_shot() { import -window root "$1"; }
