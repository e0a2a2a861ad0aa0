# SPDX-License-Identifier: MIT
# A stand-in logind for the idle watcher's lock tests: python3-dbusmock's logind template on a
# private system bus (idle_start_bus system), with one session, c1, that is every process's
# (GetSessionByPID). Its calls go to $HOST_TMP/logind.log, one "TIME METHOD ARGS" line each.
# Source it after idle.sh. A test exits 77 (skipped) where python3-dbusmock is missing.

if ! /usr/bin/python3 -c 'import dbusmock' 2>/dev/null; then
    [ -z "${FISHSAVER_NO_SKIP:-}" ] || fail "python3-dbusmock is not installed (scripts/setup-deps installs it)"
    skip "python3-dbusmock is not installed"
fi

# logind_call METHOD ARGS...: a method of the stand-in's own (org.freedesktop.DBus.Mock) on
# OBJECT (default the manager), through gdbus.
logind_mock()
{
    local object=/org/freedesktop/login1
    if [ "$1" = --object ]; then
        object=$2
        shift 2
    fi
    gdbus call --system --dest org.freedesktop.login1 --object-path "$object" \
        --method "org.freedesktop.DBus.Mock.$1" "${@:2}" >/dev/null
}

logind_start()
{
    /usr/bin/python3 -m dbusmock --system --template logind -l "$HOST_TMP/logind.log" \
        >"$HOST_TMP/logind.out" 2>&1 &
    track $!
    eventually 10 gdbus introspect --system --dest org.freedesktop.login1 \
        --object-path /org/freedesktop/login1 >/dev/null 2>&1 ||
        fail "the stand-in logind did not start: $(cat "$HOST_TMP/logind.out")"
    logind_mock AddSession c1 seat0 "uint32 $(id -u)" "$(id -un)" true ||
        fail "the stand-in logind has no session"
    logind_mock AddMethod org.freedesktop.login1.Manager GetSessionByPID u o \
        'ret = "/org/freedesktop/login1/session/c1"'
}

# logind_calls METHOD: how many times METHOD was called.
logind_calls() { grep -c " $1\$\| $1 " "$HOST_TMP/logind.log" || true; }

# logind_call_time METHOD N: when (seconds since the epoch) the Nth call of METHOD came.
logind_call_time() { grep " $1\$\| $1 " "$HOST_TMP/logind.log" | sed -n "$2p" | cut -d' ' -f1; }

# The session's LockedHint, as a desktop's locker sets it.
logind_set_locked() {
    gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1/session/c1 \
        --method org.freedesktop.login1.Session.SetLockedHint "$1" >/dev/null; }

# How many sleep delay inhibitors are held.
logind_sleep_inhibitors()
{
    gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 \
        --method org.freedesktop.login1.Manager.ListInhibitors | grep -o "'sleep', '[^']*', '[^']*', 'delay'" | wc -l
}

# logind_sleep true|false: logind's PrepareForSleep.
logind_sleep()
{
    logind_mock EmitSignal org.freedesktop.login1.Manager PrepareForSleep b "[<$1>]"
}
