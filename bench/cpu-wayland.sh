#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the native Wayland saver costs on headless sway (pixman renderer), in shares of one core
# read from /proc/PID/stat over 10 seconds after a 3-second start:
#   1. at 1280x720, the output refreshing at 60 Hz and at 30 Hz, in runs that alternate so that
#      the machine's load falls on both alike: the saver composes a frame only when the
#      compositor asks for one, so at 30 Hz it should cost at most 2/3 of its cost at 60 Hz;
#   2. at 1920x1080 (60 Hz), side by side: the Wayland saver and sway showing it, against the X11
#      module (--root) and the X server showing it (Xorg with the dummy driver, as bench/cpu.sh
#      measures it). The Wayland pair should cost no more than the X11 pair.
# Usage: bench/cpu-wayland.sh [path to fishsaver] [runs of each] (default build/src/app/fishsaver,
# 3). As root, sway and the saver run as an unprivileged uid (see tests/system/lib/wayland.sh);
# the X server and the module run as the caller.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export FISHSAVER_BIN=${1:-$root/build/src/app/fishsaver}
runs=${2:-3}
[ -x "$FISHSAVER_BIN" ] || { echo "no program at $FISHSAVER_BIN (build it first)"; exit 1; }
source "$root/tests/system/lib/wayland.sh"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
share() { awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v ns="$2" 'BEGIN { printf "%.1f", 100 * t / hz / (ns / 1e9) }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# sample PROGRAM SERVER: after 3 s, each one's share of one core over 10 s, in $program_share
# and $server_share.
sample()
{
    sleep 3
    local p0 s0 p1 s1 start end
    p0=$(ticks "$1"); s0=$(ticks "$2"); start=$(date +%s%N)
    sleep 10
    p1=$(ticks "$1"); s1=$(ticks "$2"); end=$(date +%s%N)
    kill -0 "$1" 2>/dev/null || fail "the program ended while measured"
    program_share=$(share $((p1 - p0)) $((end - start)))
    server_share=$(share $((s1 - s0)) $((end - start)))
}

# wayland_run: the saver on HEADLESS-1 as sway now shows it, sampled.
wayland_run()
{
    saver_start /s
    wait_for_scene HEADLESS-1
    sample "$saver" "$_wl_compositor"
    kill -TERM "$saver"
    wait_for_end SIGTERM 2
}

# 1. 60 Hz against 30 Hz at 1280x720.
sway_start 1280x720
: >"$WL_TMP/60" && : >"$WL_TMP/30"
for ((i = 1; i <= runs; i++)); do
    for rate in 60 30; do
        as_user swaymsg -- output HEADLESS-1 mode --custom "1280x720@${rate}Hz" >/dev/null
        wayland_run
        echo "$program_share" >>"$WL_TMP/$rate"
        printf 'run %d, 1280x720 at %d Hz: saver %s%% of one core (sway %s%%)\n' "$i" "$rate" \
            "$program_share" "$server_share"
    done
done
at60=$(median <"$WL_TMP/60")
at30=$(median <"$WL_TMP/30")
printf 'Wayland saver at 1280x720, median of %d: %s%% at 60 Hz, %s%% at 30 Hz (%s of the 60 Hz cost)\n' \
    "$runs" "$at60" "$at30" "$(awk -v a="$at30" -v b="$at60" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
stop_server "$_wl_compositor"

# 2. The Wayland pair against the X11 pair at 1920x1080, alternating.
sway_start 1920x1080
sway=$_wl_compositor
start_xorg_dummy 1920x1080 || fail "Xorg did not start"
x11_env=(env DISPLAY="$FISHSAVER_XORG_DISPLAY" XDG_CONFIG_HOME="$WL_TMP/x11-config"
    XDG_RUNTIME_DIR="$WL_TMP/x11-run" SDL_AUDIODRIVER=dummy)
mkdir -p "$WL_TMP/x11-config" && mkdir -p -m 700 "$WL_TMP/x11-run"
output=$("${x11_env[@]}" xrandr --current | awk '/ connected/ {print $1; exit}')
"${x11_env[@]}" xrandr --output "$output" --mode 1920x1080
: >"$WL_TMP/wl-pair" && : >"$WL_TMP/x11-pair"
for ((i = 1; i <= runs; i++)); do
    _wl_compositor=$sway
    wayland_run
    awk -v a="$program_share" -v b="$server_share" 'BEGIN { print a + b }' >>"$WL_TMP/wl-pair"
    printf 'run %d, 1920x1080: Wayland saver %s%% + sway %s%%\n' "$i" "$program_share" "$server_share"

    "${x11_env[@]}" "$FISHSAVER_BIN" --root >"$WL_TMP/module.log" 2>&1 &
    module=$!
    track "$module"
    sample "$module" "$XORG_PID"
    kill -TERM "$module"
    wait "$module" 2>/dev/null || true
    awk -v a="$program_share" -v b="$server_share" 'BEGIN { print a + b }' >>"$WL_TMP/x11-pair"
    printf 'run %d, 1920x1080: X11 module --root %s%% + Xorg %s%%\n' "$i" "$program_share" "$server_share"
done
printf 'At 1920x1080, median of %d: the Wayland saver and sway %s%%, the X11 module and Xorg %s%%\n' \
    "$runs" "$(median <"$WL_TMP/wl-pair")" "$(median <"$WL_TMP/x11-pair")"
