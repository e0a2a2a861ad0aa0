#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How much of one core the native Wayland saver uses on a 1920x1080 output of headless sway
# (pixman renderer), and what sway itself uses meanwhile to show it, read from /proc/PID/stat over
# 10 seconds after a 3-second start; then bench/cpu.sh's figures of the X11 module at the same
# size, for comparison. Usage: bench/cpu-wayland.sh [path to fishsaver] (as root, sway and the
# saver run as an unprivileged uid; see tests/system/lib/wayland.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export FISHSAVER_BIN=${1:-$root/build/src/app/fishsaver}
[ -x "$FISHSAVER_BIN" ] || { echo "no program at $FISHSAVER_BIN (build it first)"; exit 1; }
source "$root/tests/system/lib/wayland.sh"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
share() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v ns="$2" 'BEGIN { printf "%5.1f%%", 100 * t / hz / (ns / 1e9) }'; }

sway_start 1920x1080
saver_start /s
wait_for_scene HEADLESS-1
sleep 3
s0=$(ticks "$saver"); c0=$(ticks "$_wl_compositor"); start=$(date +%s%N)
sleep 10
s1=$(ticks "$saver"); c1=$(ticks "$_wl_compositor"); end=$(date +%s%N)
kill -0 "$saver" 2>/dev/null || fail "the saver ended while measured"
printf '%-40s %s of one core (sway showing it: %s)\n' "Wayland saver /s at 1920x1080 (sway)" \
    "$(share $((s1 - s0)) $((end - start)))" "$(share $((c1 - c0)) $((end - start)))"
kill -TERM "$saver"
wait_for_end SIGTERM 2

"$root/bench/cpu.sh" "$FISHSAVER_BIN"
