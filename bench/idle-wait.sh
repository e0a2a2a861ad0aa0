#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the idle watcher costs while it waits: its resident memory (VmRSS) and how often it wakes
# (context switches from /proc/PID/status over 30 seconds, then system calls counted by strace -c
# over another 30), after a 2-second start, in three states:
#   x11-waiting   Xvfb, 10 idle minutes, the session not yet idle: one wake per idle time at most;
#   x11-idle      Xvfb, the session idle and the saver run (a stand-in that ends at once): the
#                 watcher reads the idle time once a second to see input come;
#   sway-waiting  headless sway, 10 idle minutes (the KDE idle protocol): no wake at all.
# sway runs as the unprivileged uid 4244 when run as root. Usage: bench/idle-wait.sh [fishsaver].
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/src/app/fishsaver}
watcher="$(dirname "$bin")/fishsaver-idle"
[ -x "$watcher" ] || { echo "no watcher at $watcher (build it first)"; exit 1; }
seconds=30
work=$(mktemp -d)
chmod 711 "$work"
pids=()
# shellcheck source=scripts/servers.sh
source "$root/scripts/servers.sh"
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  stop_servers
  rm -rf "$work"
}
trap cleanup EXIT

# measure NAME PID: prints one line of figures for the process PID. The context switches are
# counted first, alone: strace stops the process at every call and would add its own.
measure() {
  local name=$1 pid=$2 before after calls
  sleep 2
  before=$(awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/status")
  sleep "$seconds"
  after=$(awk '/ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/status")
  calls=$( (timeout -s INT "$seconds" strace -c -p "$pid" 2>&1 >/dev/null || true) | awk '$NF == "total" {print $4}')
  printf '%-13s VmRSS %5s kB   context switches in %ss: %3s   system calls: %s\n' "$name" \
    "$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")" "$seconds" "$((after - before))" "${calls:-0}"
}

# X11: a private Xvfb.
start_xvfb 1024x768
export XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$watcher" --saver "$bin" --minutes 10 >"$work/w1.log" 2>&1 &
pids+=($!)
measure x11-waiting $!
kill -TERM "${pids[-1]}"; wait "${pids[-1]}" || true

"$watcher" --saver /bin/true --minutes 0.01 >"$work/w2.log" 2>&1 &
pids+=($!)
sleep 1
measure x11-idle $!
kill -TERM "${pids[-1]}"; wait "${pids[-1]}" || true

# Wayland: headless sway.
unset DISPLAY
runtime="$work/wayland"
mkdir -m 700 "$runtime"
user=()
if [ "$(id -u)" = 0 ]; then
  chown 4244:4244 "$runtime"
  user=(setpriv --reuid=4244 --regid=4244 --clear-groups --)
fi
SERVER_AS=("${user[@]}")
XDG_RUNTIME_DIR=$runtime HOME=$runtime start_sway "$work/sway.log" 1024x768
(exec "${user[@]}" env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
  DBUS_SESSION_BUS_ADDRESS=disabled: "$watcher" --saver "$bin" --minutes 10 >"$work/w3.log" 2>&1) &
pids+=($!)
measure sway-waiting $!
grep -q org_kde_kwin_idle "$work/w3.log" || { echo "the watcher did not use sway's idle protocol:"; cat "$work/w3.log"; }
