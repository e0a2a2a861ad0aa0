# SPDX-License-Identifier: MIT
# The real host: Debian's xscreensaver daemon, with a configuration that lists only our program
# (with --root, as xscreensaver starts display modules), blanks the screen with our scene when
# told to activate, and ends our process when told to deactivate.
#
# The daemon refuses to start modules as root, so as root the daemon, its commands and therefore
# our module run under an unprivileged numeric uid, with a home folder of their own and a copy
# of the program that this uid can reach.
source "$(dirname "$0")/lib/host.sh"
skip_without xscreensaver xscreensaver-command
host_start_xserver

source "$(dirname "$0")/lib/xscreensaver.sh"
chmod 711 "$HOST_TMP"
home="$HOST_TMP/home"
mkdir -p "$home" "$HOST_TMP/bin"
program="$HOST_TMP/bin/fishsaver"
copy_program "$program"
chmod 755 "$HOST_TMP/bin" "$program"
xss_config "$home" "$program"
xss_user "$home"


trap 'xss_stop "^$program"; host_cleanup' EXIT
xss_start "$HOST_TMP/daemon.log"

saver_command -activate >/dev/null
eventually 10 module_pid "$program" -u "$saver_uid" >/dev/null ||
    fail "xscreensaver did not start our module: $(tail -n 20 "$HOST_TMP/daemon.log")"
module=$(module_pid "$program" -u "$saver_uid")
# The launcher becomes the program proper in the same process: its environment may read empty for
# the moment of that change.
eventually 5 host_in_host_window "$module" || fail "our module runs without XSCREENSAVER_WINDOW"

# The screen shows our scene, with fish on it that move.
eventually 10 host_shows_backdrop ||
    fail "the blanked screen does not show our scene over backdrop 1"
# The first picture is a still sketch of the scene; the fish move once the art for the size is
# made, a moment later.
cp "$HOST_TMP/screen.png" "$HOST_TMP/first.png"
eventually 10 moves root "$HOST_TMP/first.png" "$HOST_TMP/second.png" 1000 || fail "the scene under xscreensaver does not move ($moved pixels changed)"

# Deactivating ends our process.
saver_command -deactivate >/dev/null
eventually 5 process_gone "$module" || fail "our module still runs after xscreensaver was deactivated"
grep -Eiq "X Error|BadWindow|BadDrawable" "$HOST_TMP/daemon.log" &&
    fail "X errors in the daemon's log: $(grep -Ei "X Error|Bad" "$HOST_TMP/daemon.log")"
echo "xscreensaver: activated, showed our scene, deactivated"
