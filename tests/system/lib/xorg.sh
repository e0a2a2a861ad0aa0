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
