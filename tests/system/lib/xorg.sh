# SPDX-License-Identifier: MIT
# The Xorg server with the dummy video driver, for a test that switches display modes: the one the
# test command started (FISHSAVER_XORG_DISPLAY), or, when the test runs on its own (ctest in a
# build tree), a server of its own started through the test command's helper. Source it, then
# call xorg_stop from the test's EXIT trap: it stops only a server started here.
# shellcheck source=scripts/xservers.sh
source "${FISHSAVER_SOURCE_DIR:?}/scripts/xservers.sh"
if [ -z "${FISHSAVER_XORG_DISPLAY:-}" ]; then
  start_xorg_dummy || { echo "FAIL: could not start Xorg with the dummy driver"; exit 1; }
fi
export DISPLAY=$FISHSAVER_XORG_DISPLAY
xorg_stop() { stop_xservers; }

# The primary output's name.
output() { xrandr --current | awk '/ connected primary/ {print $1; exit}'; }

# "WIDTHxHEIGHT@RATE" of the mode in force.
mode_now() {
  xrandr --current | awk '/\*/ { for (i = 2; i <= NF; i++) if ($i ~ /\*/) { r = $i; gsub(/[*+]/, "", r); m = $1; sub(/_.*/, "", m); printf "%s@%.0f\n", m, r; exit } }'
}

# expect_end WHY: waits for the saver in $saver to end by itself with 0, as the test's fail
# reports otherwise; fails when it still runs after 5 s.
expect_end() {
  for _ in $(seq 1 100); do
    if ! kill -0 "$saver" 2>/dev/null; then
      local rc=0; wait "$saver" || rc=$?; saver=
      [ "$rc" -eq 0 ] || fail "the saver ended with $rc ($1)"
      return 0
    fi
    sleep 0.05
  done
  fail "the saver did not end ($1)"
}
