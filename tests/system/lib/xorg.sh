# SPDX-License-Identifier: MIT
# The Xorg server with the dummy video driver, for a test that switches display modes: the one the
# test command started (FISHSAVER_XORG_DISPLAY), or, when the test runs on its own (ctest in a
# build tree), a server of its own started through the test command's helper. Source it, then
# call xorg_stop from the test's EXIT trap: it stops only a server started here.
# shellcheck source=tests/lib/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/helpers.sh"
# shellcheck source=scripts/servers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/servers.sh"
if [ -z "${FISHSAVER_XORG_DISPLAY:-}" ]; then
  start_xorg_dummy || fail "could not start Xorg with the dummy driver"
fi
export DISPLAY=$FISHSAVER_XORG_DISPLAY
# What runs on the test server plays its sound into nothing, never on the machine's speakers.
export SDL_AUDIODRIVER=dummy
xorg_stop() { stop_servers; }

# Modes and outputs are seen by every test on this server: a test that changes them takes turns,
# holding the server's lock (on file descriptor 9) from here to its end.
xorg_take_turns() {
  [ -n "${FISHSAVER_XORG_LOCK:-}" ] || return 0
  exec 9>"$FISHSAVER_XORG_LOCK"
  flock 9
}

# The primary output's name.
output() { xrandr --current | awk '/ connected primary/ {print $1; exit}'; }

# "WIDTHxHEIGHT@RATE" of the mode in force.
mode_now() {
  xrandr --current | awk '/\*/ { for (i = 2; i <= NF; i++) if ($i ~ /\*/) { r = $i; gsub(/[*+]/, "", r); m = $1; sub(/_.*/, "", m); printf "%s@%.0f\n", m, r; exit } }'
}

# expect_end WHY: waits for the saver in $saver to end by itself with 0; fails when it ends
# otherwise or still runs after 5 s.
expect_end() {
  eventually 5 process_ended "$saver" || fail "the saver did not end ($1)"
  local rc=0; wait "$saver" || rc=$?; saver=
  [ "$rc" -eq 0 ] || fail "the saver ended with $rc ($1)"
}
