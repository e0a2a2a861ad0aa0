# SPDX-License-Identifier: MIT
# The one place that starts the servers the tests and the benchmarks need: X servers, headless
# Wayland compositors and private D-Bus buses, for scripts/test, the Linux system tests
# (tests/system), the Wine tests (tests/win32/system) and the benchmarks (bench/). Source it, then:
#   start_xvfb [WxH]      a private Xvfb (default 1024x768), depth 24; exports DISPLAY, sets XVFB_PID
#   start_xorg_dummy [WxH]   a private Xorg with the dummy driver (real display modes, no GPU, no
#                         console), with room for a screen up to WxH (default 1024x768); exports
#                         FISHSAVER_XORG_DISPLAY and FISHSAVER_XORG_LOCK, sets XORG_PID
#   light_second_output [MODE]   on the server in DISPLAY, lights DUMMY1 right of the primary
#   start_sway LOG WxH [CONFIG LINE...]   headless sway (pixman) with one output, HEADLESS-1, of
#                         that size; exports WAYLAND_DISPLAY and SWAYSOCK, sets COMPOSITOR_PID
#   start_weston LOG WxH  headless weston (pixman, no layer-shell) with one output of that size;
#                         exports WAYLAND_DISPLAY, sets COMPOSITOR_PID
#   start_bus [session|system]   a private bus (dbus-daemon --session); exports
#                         DBUS_SESSION_BUS_ADDRESS, or DBUS_SYSTEM_BUS_ADDRESS for a stand-in of
#                         the system bus; sets BUS_PID
#   stop_server PID       stops one server started here, by its own process id
#   stop_servers          stops every server started here
# Each X server picks a free display number itself (-displayfd): tests starting at the same
# moment never end up on one server. The compositors make their sockets in XDG_RUNTIME_DIR, which
# must exist; they run as the command prefix in the array SERVER_AS when it is set (sway refuses
# to run as root: setpriv --reuid=... to an unprivileged uid that owns the folder). A bus runs as
# the caller, whose clients it takes.

# Sourced twice (two helper files of one test), it keeps what it started.
[[ -v _fishsaver_server_pids ]] || _fishsaver_server_pids=()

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
    echo "servers: Xvfb did not start:" >&2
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
  local dir source_dir room=${1:-1024x768}
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  dir=$(mktemp -d /tmp/fishsaver-xorg-XXXXXX)
  # Video memory for eight screens of that size at 4 bytes a pixel, and never less than the
  # configuration's own.
  local ram=$(( ${room%x*} * ${room#*x} * 32 / 1024 ))
  [ "$ram" -ge 32768 ] || ram=32768
  sed -e "s/Virtual 1024 768/Virtual ${room%x*} ${room#*x}/" -e "s/VideoRam 32768/VideoRam $ram/" \
    "$source_dir/tests/system/xorg/dummy.conf" >"$dir/dummy.conf"
  if ! _start_xserver "$dir/stderr.log" /usr/lib/xorg/Xorg -config "$dir/dummy.conf" \
    -sharevts -novtswitch -logfile "$dir/Xorg.log"; then
    echo "servers: Xorg (dummy driver) did not start:" >&2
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

[[ -v SERVER_AS ]] || SERVER_AS=()

# _ready SECONDS COMMAND...: true once COMMAND succeeds (tried every 0.1 s), false when the last
# server started here has ended or SECONDS have passed.
_ready()
{
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 10; i++)); do
    "$@" 2>/dev/null && return 0
    kill -0 "$_fishsaver_last" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# _sway_sockets: WAYLAND_DISPLAY and SWAYSOCK, once sway has made both.
_sway_sockets()
{
  WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* 2>/dev/null | grep -v lock | head -n 1) || true
  SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.* 2>/dev/null | head -n 1) || true
  [ -n "$WAYLAND_DISPLAY" ] && [ -n "$SWAYSOCK" ] && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]
}

start_sway()
{
  local log=$1 size=$2 config
  shift 2
  config="$(dirname "$log")/sway-$$.cfg"
  printf '%s\n' "output HEADLESS-1 resolution $size position 0 0" 'xwayland disable' "$@" >"$config"
  chmod 644 "$config"
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    "${SERVER_AS[@]}" sway -c "$config" >"$log" 2>&1 &
  COMPOSITOR_PID=$! _fishsaver_last=$!
  _fishsaver_server_pids+=("$COMPOSITOR_PID")
  if ! _ready 10 _sway_sockets || ! _ready 10 "${SERVER_AS[@]}" env SWAYSOCK="$SWAYSOCK" swaymsg -t get_outputs >/dev/null; then
    echo "servers: sway did not start:" >&2
    cat "$log" >&2
    return 1
  fi
  export WAYLAND_DISPLAY SWAYSOCK
}

start_weston()
{
  local log=$1 size=$2
  export WAYLAND_DISPLAY=fishsaver-weston-$$
  "${SERVER_AS[@]}" weston --backend=headless-backend.so --use-pixman --debug --width="${size%x*}" \
    --height="${size#*x}" --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$log" 2>&1 &
  COMPOSITOR_PID=$! _fishsaver_last=$!
  _fishsaver_server_pids+=("$COMPOSITOR_PID")
  if ! _ready 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
    echo "servers: weston did not start:" >&2
    cat "$log" >&2
    return 1
  fi
}

start_bus()
{
  local kind=${1:-session} address
  address=$(mktemp /tmp/fishsaver-bus-XXXXXX)
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address" \
    2>"$address.log" &
  BUS_PID=$! _fishsaver_last=$!
  _fishsaver_server_pids+=("$BUS_PID")
  if ! _ready 10 grep -q . "$address"; then
    echo "servers: the $kind bus did not start: $(cat "$address.log")" >&2
    rm -f "$address" "$address.log"
    return 1
  fi
  if [ "$kind" = system ]; then
    DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$address")
    export DBUS_SYSTEM_BUS_ADDRESS
  else
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address")
    export DBUS_SESSION_BUS_ADDRESS
  fi
  rm -f "$address" "$address.log"
}

# A server that does not end within 5 s of SIGTERM is killed.
stop_server()
{
  local pid=$1 kept=() other i
  kill -TERM "$pid" 2>/dev/null || true
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != Z ] || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for other in "${_fishsaver_server_pids[@]}"; do
    [ "$other" = "$pid" ] || kept+=("$other")
  done
  _fishsaver_server_pids=("${kept[@]}")
}

# The last started first: a compositor goes before the X server under it.
stop_servers()
{
  while [ "${#_fishsaver_server_pids[@]}" -gt 0 ]; do
    stop_server "${_fishsaver_server_pids[-1]}"
  done
}
