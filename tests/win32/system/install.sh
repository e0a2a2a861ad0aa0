#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer, silent as an administrator's script runs it: the program lands in the system
# folder and becomes the user's screen saver; the uninstaller takes both away, but leaves a
# screen saver the user chose since. Judged by the file and the registry value, never by the
# installer's exit code (an NSIS uninstaller hands its work to a copy of itself and returns).
source "$(dirname "$0")/lib/winhost.sh"
scr="$WINEPREFIX/drive_c/windows/system32/fishsaver.scr"
uninstaller="$WINEPREFIX/drive_c/Program Files/fishsaver/uninstall.exe"

# The value of HKCU\Control Panel\Desktop SCRNSAVE.EXE, or nothing.
screen_saver()
{
    wine reg query 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE 2>/dev/null |
        sed -n 's/.*SCRNSAVE.EXE *REG_SZ *\(.*\)$/\1/p' | tr -d '\r'
}
installed() { [ -f "$scr" ] && [ "$(screen_saver)" = 'C:\windows\system32\fishsaver.scr' ]; }
uninstalled() { [ ! -e "$scr" ] && [ -z "$(screen_saver)" ] && [ ! -e "$uninstaller" ]; }

[ ! -e "$scr" ] || fail "the program is in the system folder before the installation"
wine "$FISHSAVER_SETUP" /S >"$WIN_TMP/setup.log" 2>&1 || true
eventually 30 installed || fail "after the installation: file $(ls "$scr" 2>&1), value '$(screen_saver)'"
cmp -s "$scr" "$FISHSAVER_SCR" || fail "the installed program is not the one built"

# The installed copy is the screen saver the host starts: "/l" runs and ends with 0.
wine 'C:\windows\system32\fishsaver.scr' /l || fail "the installed program does not run"

wine "$uninstaller" /S >>"$WIN_TMP/setup.log" 2>&1 || true
eventually 30 uninstalled || fail "after the uninstallation: file $(ls "$scr" 2>&1), value '$(screen_saver)'"

# A screen saver chosen after the installation is not taken away by the uninstaller.
wine "$FISHSAVER_SETUP" /S >>"$WIN_TMP/setup.log" 2>&1 || true
eventually 30 installed || fail "the second installation did not complete"
wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
wine "$uninstaller" /S >>"$WIN_TMP/setup.log" 2>&1 || true
gone() { [ ! -e "$scr" ] && [ ! -e "$uninstaller" ]; }
eventually 30 gone || fail "the second uninstallation did not complete"
[ "$(screen_saver)" = 'C:\windows\system32\other.scr' ] || fail "the uninstaller removed another screen saver: '$(screen_saver)'"
echo "install: all cases passed"
