# SPDX-License-Identifier: MIT
# Debian's xscreensaver daemon for a test, run as a user would run it. The daemon refuses to start
# modules as root, so as root the daemon and the modules it starts run under the unprivileged uid
# 4242. Source it from a test that defines fail; then:
#   xss_config HOME PROGRAM       a ~/.xscreensaver in HOME that runs only "PROGRAM --root", with
#                                 lock, fades, splash and DPMS off
#   xss_user HOME [VAR=VALUE...]  who runs the daemon (saver_uid, as_saver) and with what
#                                 environment (saver_env: HOME, DISPLAY, PATH, then the extras)
#   saver_command ARGS...         xscreensaver-command as that user
#   xss_start LOG                 starts the daemon (its pid in xss_daemon) and waits for its answer
#   xss_stop PATTERN              ends the daemon, then every process of that user matching PATTERN
# Processes that end stay zombies unless waited for: xss_stop waits for the daemon.

xss_config()
{
    cat >"$1/.xscreensaver" <<EOF_CONFIG
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
grabDesktopImages: False
mode: one
selected: 0
programs: $2 --root
EOF_CONFIG
}

xss_user()
{
    local home=$1
    shift
    if [ "$(id -u)" = 0 ]; then
        saver_uid=4242
        chown -R "$saver_uid:$saver_uid" "$home"
        as_saver=(setpriv --reuid="$saver_uid" --regid="$saver_uid" --clear-groups --)
    else
        saver_uid=$(id -u)
        as_saver=()
    fi
    saver_env=(env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin "$@")
}

saver_command() { "${as_saver[@]}" "${saver_env[@]}" xscreensaver-command "$@"; }

xss_daemon=
xss_start()
{
    # setpriv and env replace themselves with the daemon: $! is the daemon.
    "${as_saver[@]}" "${saver_env[@]}" xscreensaver -no-splash -verbose >"$1" 2>&1 &
    xss_daemon=$!
    local i
    for ((i = 0; i < 100; i++)); do
        saver_command -time >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "the xscreensaver daemon did not start: $(cat "$1")"
}

xss_stop()
{
    if [ -n "$xss_daemon" ]; then
        kill -TERM "$xss_daemon" 2>/dev/null || true
        wait "$xss_daemon" 2>/dev/null || true
        xss_daemon=
    fi
    # A module the daemon left behind would keep drawing: end it.
    local pid
    for pid in $(pgrep -u "$saver_uid" -f "$1" || true); do kill -TERM "$pid" 2>/dev/null || true; done
}
