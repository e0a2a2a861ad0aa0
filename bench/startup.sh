#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up as a user sees it: from the program's start to the first change of the screen's centre
# pixel, on a private Xvfb this script starts (and ends) for each screen size. The module is
# started with --root at 800x600, 1920x1080 and 3840x2160; the standalone saver (/s) at 800x600,
# where its switch to 800x600 is answered at once, and at 1920x1080 with "Switch display mode=0"
# (the scene fitted to the screen as it is). Each is started several times in a row; the
# script prints the minimum, median and maximum in milliseconds, and every start.
# No session bus is offered, as on a bare display; the settings and runtime folders are fresh.
# Usage: bench/startup.sh [path to fishsaver] [starts] (defaults: build/src/app/fishsaver, 6); the
# probe is build/bench/fishsaver_first_frame unless FISHSAVER_FIRST_FRAME names another.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/src/app/fishsaver}
starts=${2:-6}
probe=${FISHSAVER_FIRST_FRAME:-$root/build/bench/fishsaver_first_frame}
[ -x "$bin" ] || { echo "no program at $bin (build it first)"; exit 1; }
[ -x "$probe" ] || { echo "no probe at $probe (build the target fishsaver_first_frame)"; exit 1; }
work=$(mktemp -d)
# shellcheck source=scripts/servers.sh
source "$root/scripts/servers.sh"
cleanup() {
  stop_servers
  rm -rf "$work"
}
trap cleanup EXIT
unset DBUS_SESSION_BUS_ADDRESS
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run XDG_CACHE_HOME=$work/cache HOME=$work/home
mkdir -p "$XDG_CONFIG_HOME" "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"


# measure WHAT ARGS...: starts the program $starts times; prints min/median/max and each start.
measure() {
  local what=$1; shift
  local times=()
  for _ in $(seq 1 "$starts"); do
    times+=("$("$probe" "$bin" "$@" 2>>"$work/run.log")") || { echo "$what: no picture"; tail -5 "$work/run.log"; exit 1; }
    sleep 0.3
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v what="$what" '
    { t[NR] = $1 } END {
      median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
      printf "%-28s min %7.1f  median %7.1f  max %7.1f ms  (", what, t[1], median, t[NR]
      for (i = 1; i <= NR; ++i) printf "%s%s", t[i], i < NR ? " " : ")\n"
    }'
}

for size in 800x600 1920x1080 3840x2160; do
  start_xvfb "$size"
  measure "module --root $size" --root
  stop_servers
done
start_xvfb 800x600
measure "saver /s 800x600" /s
stop_servers
start_xvfb 1920x1080
printf '[Settings]\nSwitch display mode=0\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
measure "saver /s 1920x1080 kept" /s
rm -f "$XDG_CONFIG_HOME/OrlaniSaver.ini"
stop_servers
