# SPDX-License-Identifier: MIT
# On a display without a session bus the program starts no bus of its own, and leaves nothing
# running behind it: libdbus would otherwise answer the audio system's and Qt's requests for the
# bus by starting dbus-launch and a dbus-daemon, which outlive the program (and every other start
# waited for them). Every process the program starts carries a marker in its environment; once the
# program has ended, none may be left.
source "$(dirname "$0")/lib/host.sh"
host_start_xserver
export XDG_CONFIG_HOME="$HOST_TMP/config" HOME="$HOST_TMP/home"
mkdir -p "$XDG_CONFIG_HOME" "$HOME"
unset DBUS_SESSION_BUS_ADDRESS
export FISHSAVER_TEST_MARK="$HOST_TMP"
# Sound on, so that the audio system starts (through SDL's dummy driver where there is no device).
printf '[Settings]\nEnable Sound=1\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"

# Processes other than this test and its X server whose environment carries the marker.
marked()
{
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" = $$ ] || [ "$pid" = "$XVFB_PID" ] || [ "$pid" = "$BASHPID" ] && continue
        # A process may end while it is read.
        { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "FISHSAVER_TEST_MARK=$HOST_TMP" &&
            echo "$pid $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)"
    done
    return 0
}

for road in --root /s; do
    "$FISHSAVER_BIN" "$road" 2>"$HOST_TMP/run.err" &
    program=$!
    track "$program"
    sleep 3
    kill -TERM "$program"
    wait_exit "$program" 10
    sleep 0.5
    left=$(marked)
    if [ -n "$left" ]; then
        # They are ours (they carry our marker): end them before failing.
        while read -r pid _; do kill -TERM "$pid" 2>/dev/null || true; done <<<"$left"
        fail "$road left processes running: $left"
    fi
    [ ! -e "$HOME/.dbus" ] || fail "$road started a session bus ($(ls -R "$HOME/.dbus"))"
done
echo "no bus started, nothing left running"
