# SPDX-License-Identifier: MIT
# A private Wine for the Windows program's tests: its own Xvfb (scripts/servers.sh), its own
# WINEPREFIX with a virtual desktop of 1024x768 (it offers many modes, 800x600 among them, and
# really changes size when the program switches), its own wineserver. Source it, call wine_start,
# and wine_stop at the end. Every process is stopped by its own process id; wine_stop waits for
# the prefix's last process with `wineserver -w`.

# shellcheck source=tests/lib/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../lib/helpers.sh"
# shellcheck source=scripts/servers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../../scripts/servers.sh"

_wine_server=
WINE_TMP=

# The wineserver of the prefix, in the foreground of a child of ours, so its process id is known.
_wine_server_start()
{
    wineserver --foreground >>"$WINE_TMP/wineserver.log" 2>&1 &
    _wine_server=$!
}

# wine_start [two-monitors]: starts the X server and makes the prefix. Exports DISPLAY, WINEPREFIX,
# WINEDEBUG, WINEDLLOVERRIDES and WINE_TMP (a folder for the tests' files, removed by wine_stop).
# By default: Xvfb and the 1024x768 virtual desktop, one monitor. With two-monitors: no virtual
# desktop, on Xorg with the dummy driver and two lit outputs of 1024x768 side by side, so that
# Windows lists two monitors and a display mode change switches the real output.
wine_start()
{
    local layout=${1:-one-monitor} desktop=
    WINE_TMP=$(mktemp -d /tmp/fishsaver-wine-XXXXXX)
    export WINE_TMP
    case $layout in
        one-monitor)
            start_xvfb || fail "Xvfb did not start"
            desktop=$'[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"="Default"\n\n'
            desktop+=$'[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"Default"="1024x768"\n'
            ;;
        two-monitors)
            start_xorg_dummy || fail "Xorg with the dummy driver did not start"
            export DISPLAY=$FISHSAVER_XORG_DISPLAY
            xrandr --output "$(xrandr --current | awk '/ connected primary/ {print $1; exit}')" \
                --mode 1024x768_60 || fail "the first output does not take 1024x768"
            light_second_output 1024x768_60 || fail "the second output could not be lit"
            # A full probe: only then does the driver report the lit output connected, and Wine
            # lists only connected outputs as monitors.
            xrandr >/dev/null
            ;;
        *) fail "wine_start: no layout '$layout'" ;;
    esac
    # No Mono or Gecko installers: making the prefix stays fast, and nothing here needs them.
    export WINEPREFIX="$WINE_TMP/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p "$WINEPREFIX"
    _wine_server_start
    wineboot --init >"$WINE_TMP/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$WINE_TMP/wineboot.log")"
    cat >"$WINE_TMP/desktop.reg" <<REG
REGEDIT4

$desktop
[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="0"
REG
    wine regedit /S "$(winepath -w "$WINE_TMP/desktop.reg")" >/dev/null 2>&1
    # A program that crashes ends there, with no debugger waiting for someone to attach. The
    # desktop that wineboot started is not a virtual one: the next server starts afresh.
    _wine_wait_server || fail "the prefix's first processes did not end"
    _wine_server_start
}

# Waits for the wineserver to end by itself, which it does a few seconds after the prefix's last
# process. False when something still runs after a minute.
_wine_wait_server()
{
    [ -n "$_wine_server" ] || return 0
    if ! timeout 60 wineserver -w; then
        return 1
    fi
    wait "$_wine_server" 2>/dev/null || true
    _wine_server=
}

wine_stop()
{
    local status=0
    if [ -n "$_wine_server" ] && ! _wine_wait_server; then
        echo "FAIL: Windows processes were left running; the wineserver is stopped" >&2
        kill -TERM "$_wine_server" 2>/dev/null || true
        wait "$_wine_server" 2>/dev/null || true
        status=1
    fi
    stop_servers
    [ -n "$WINE_TMP" ] && rm -rf "$WINE_TMP"
    WINE_TMP=
    return $status
}
