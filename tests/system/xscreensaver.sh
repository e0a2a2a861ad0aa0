# SPDX-License-Identifier: MIT
# The real host: Debian's xscreensaver daemon, with a configuration that lists only our program
# (with --root, as xscreensaver starts display modules), blanks the screen with our scene when
# told to activate, and ends our process when told to deactivate.
#
# The daemon refuses to start modules as root, so as root the daemon, its commands and therefore
# our module run under an unprivileged numeric uid, with a home folder of their own and a copy
# of the program that this uid can reach.
source "$(dirname "$0")/lib/host.sh"
command -v xscreensaver >/dev/null && command -v xscreensaver-command >/dev/null ||
    fail "xscreensaver is not installed (scripts/setup-deps installs it)"
host_start_xserver

source "$(dirname "$0")/lib/xscreensaver.sh"
chmod 711 "$HOST_TMP"
home="$HOST_TMP/home"
mkdir -p "$home" "$HOST_TMP/bin"
program="$HOST_TMP/bin/fishsaver"
cp "$FISHSAVER_BIN" "$program"
chmod 755 "$HOST_TMP/bin" "$program"
xss_config "$home" "$program"
xss_user "$home"

# Our module's process id, when one runs.
module_pid() { pgrep -u "$saver_uid" -f "^$program --root" | head -n 1; }

trap 'xss_stop "^$program"; host_cleanup' EXIT
xss_start "$HOST_TMP/daemon.log"

saver_command -activate >/dev/null
host_eventually 10 module_pid >/dev/null ||
    fail "xscreensaver did not start our module: $(tail -n 20 "$HOST_TMP/daemon.log")"
module=$(module_pid)
tr '\0' '\n' <"/proc/$module/environ" | grep -q '^XSCREENSAVER_WINDOW=0x' ||
    fail "our module runs without XSCREENSAVER_WINDOW"

# The screen shows our scene: the default backdrop (built-in picture 1) stretched over the whole
# screen, with fish on it that move.
convert "$FISHSAVER_SOURCE_DIR/assets/background1.png" -resize '1024x768!' "$HOST_TMP/backdrop.png"
shows_backdrop()
{
    import -window root "$HOST_TMP/screen.png" || return 1
    local differing
    differing=$(compare -metric AE -fuzz 10% "$HOST_TMP/screen.png" "$HOST_TMP/backdrop.png" null: 2>&1) || true
    differing=${differing%% *}
    # Fish, the submarine, the diver and the bubbles cover some of it; anything else covers most.
    [ "$differing" -lt $((1024 * 768 / 5)) ]
}
host_eventually 10 shows_backdrop ||
    fail "the blanked screen does not show our scene over backdrop 1"
# The first picture is a still sketch of the scene; the fish move once the art for the size is
# made, a moment later.
cp "$HOST_TMP/screen.png" "$HOST_TMP/first.png"
moves()
{
    import -window root "$HOST_TMP/second.png" || return 1
    moved=$(host_differing "$HOST_TMP/first.png" "$HOST_TMP/second.png")
    [ "$moved" -gt 1000 ]
}
host_eventually 5 moves || fail "the scene under xscreensaver does not move ($moved pixels changed)"

# Deactivating ends our process.
saver_command -deactivate >/dev/null
gone() { ! kill -0 "$module" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$module/status" 2>/dev/null; }
host_eventually 5 gone || fail "our module still runs after xscreensaver was deactivated"
grep -Eiq "X Error|BadWindow|BadDrawable" "$HOST_TMP/daemon.log" &&
    fail "X errors in the daemon's log: $(grep -Ei "X Error|Bad" "$HOST_TMP/daemon.log")"
echo "xscreensaver: activated, showed our scene, deactivated"
