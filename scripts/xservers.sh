# SPDX-License-Identifier: MIT
# The one place that starts the X servers the tests need, for scripts/test, the Linux system tests
# (tests/system) and the Wine tests (tests/win32/system). Source it, then:
#   start_xvfb [WxH]      a private Xvfb (default 1024x768), depth 24; exports DISPLAY, sets XVFB_PID
#   start_xorg_dummy      a private Xorg with the dummy driver (real display modes, no GPU, no
#                         console); exports FISHSAVER_XORG_DISPLAY and FISHSAVER_XORG_LOCK, sets
#                         XORG_PID
#   light_second_output [MODE]   on the server in DISPLAY, lights DUMMY1 right of the primary
#   stop_xserver PID      stops one server started here, by its own process id
#   stop_xservers         stops every server started here
# Each server picks a free display number itself (-displayfd): tests starting at the same moment
# never end up on one server.

_fishsaver_server_pids=()

# _start_xserver LOG COMMAND...: starts a server that writes its display number to the file
# descriptor given after -displayfd; waits until it accepts clients. Sets XSERVER_PID and
# XSERVER_DISPLAY (":N").
_start_xserver()
{
  local log=$1 number fd n=
  shift
  number=$(mktemp /tmp/fishsaver-xserver-XXXXXX.display)
  exec {fd}>"$number"
  "$@" -displayfd "$fd" -nolisten tcp -noreset >"$log" 2>&1 &
  XSERVER_PID=$!
  exec {fd}>&-
  _fishsaver_server_pids+=("$XSERVER_PID")
  for _ in $(seq 1 200); do
    n=$(grep -x '[0-9][0-9]*' "$number" 2>/dev/null) && break
    kill -0 "$XSERVER_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number"
  [ -n "$n" ] || return 1
  XSERVER_DISPLAY=":$n"
  for _ in $(seq 1 100); do
    DISPLAY=$XSERVER_DISPLAY xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$XSERVER_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

start_xvfb()
{
  local size=${1:-1024x768} log
  log=$(mktemp /tmp/fishsaver-xvfb-XXXXXX.log)
  if ! _start_xserver "$log" Xvfb -screen 0 "${size}x24"; then
    echo "xservers: Xvfb did not start:" >&2
    cat "$log" >&2
    return 1
  fi
  rm -f "$log"
  XVFB_PID=$XSERVER_PID
  export DISPLAY=$XSERVER_DISPLAY
}

# The dummy driver's server offers 1024x768 and 800x600 at several rates (tests/system/xorg/dummy.conf)
# and outputs DUMMY0 (primary, lit) to DUMMY3. FISHSAVER_XORG_LOCK is a file that every test
# changing the server's modes holds locked (flock), so tests run in parallel never see each
# other's modes. -sharevts -novtswitch keep the server off the consoles: it neither takes a
# virtual terminal of its own nor switches to one, as root or not.
start_xorg_dummy()
{
  local dir source_dir
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  dir=$(mktemp -d /tmp/fishsaver-xorg-XXXXXX)
  cp "$source_dir/tests/system/xorg/dummy.conf" "$dir/dummy.conf"
  if ! _start_xserver "$dir/stderr.log" /usr/lib/xorg/Xorg -config "$dir/dummy.conf" \
    -sharevts -novtswitch -logfile "$dir/Xorg.log"; then
    echo "xservers: Xorg (dummy driver) did not start:" >&2
    cat "$dir/stderr.log" "$dir/Xorg.log" >&2 2>/dev/null
    return 1
  fi
  XORG_PID=$XSERVER_PID
  export FISHSAVER_XORG_DISPLAY=$XSERVER_DISPLAY FISHSAVER_XORG_LOCK="$dir/modes.lock"
}

# A second monitor on the dummy driver's server in DISPLAY: DUMMY1 lit at MODE (default
# 1024x768_75) right of the primary output. Once an output of the driver has been lit, the driver
# may list the mode for it itself: adding it again may be refused, which is no error.
light_second_output()
{
  local mode=${1:-1024x768_75} primary
  primary=$(xrandr --current | awk '/ connected primary/ {print $1; exit}')
  xrandr --addmode DUMMY1 "$mode" 2>/dev/null || true
  xrandr --output DUMMY1 --mode "$mode" --right-of "$primary"
}

stop_xserver()
{
  local pid=$1 kept=() other
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for other in "${_fishsaver_server_pids[@]}"; do
    [ "$other" = "$pid" ] || kept+=("$other")
  done
  _fishsaver_server_pids=("${kept[@]}")
}

stop_xservers()
{
  while [ "${#_fishsaver_server_pids[@]}" -gt 0 ]; do
    stop_xserver "${_fishsaver_server_pids[0]}"
  done
}
