# SPDX-License-Identifier: MIT
# Starts and stops the X servers that tests need. Source it, then call start_xvfb (and, for tests
# of real display modes, start_xorg_dummy); stop_xservers stops every server started here, by its
# own process id.

_fishsaver_server_pids=()

# The first display number from $1 upwards that no server holds.
_free_display()
{
  local n=$1
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  echo "$n"
}

_wait_for_display()
{
  local n=$1 pid=$2
  for _ in $(seq 1 100); do
    if [ -S "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Xvfb at 1024x768x24; exports DISPLAY.
start_xvfb()
{
  local log number fd n
  log=$(mktemp /tmp/fishsaver-xvfb-XXXXXX.log)
  number=$(mktemp /tmp/fishsaver-xvfb-XXXXXX.display)
  # The server picks a free display number itself: two starts at the same moment never share one.
  exec {fd}>"$number"
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$log" 2>&1 &
  local pid=$!
  exec {fd}>&-
  _fishsaver_server_pids+=("$pid")
  for _ in $(seq 1 100); do
    grep -q '^[0-9][0-9]*$' "$number" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  n=$(cat "$number"); rm -f "$number"
  if [ -z "$n" ] || ! _wait_for_display "$n" "$pid"; then
    echo "xservers: Xvfb did not start:" >&2; cat "$log" >&2; return 1
  fi
  export DISPLAY=":$n"
}

# Xorg with the dummy video driver: real display modes (1024x768 and 800x600 at several rates)
# without a GPU. Exports FISHSAVER_XORG_DISPLAY, and FISHSAVER_XORG_LOCK: a file that every test
# changing the server's modes holds locked (flock), so tests run in parallel never see each
# other's modes. -sharevts -novtswitch keep the server off the consoles: it neither takes a
# virtual terminal of its own nor switches to one, as root or not.
start_xorg_dummy()
{
  local n dir source_dir
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  n=$(_free_display 71)
  dir=$(mktemp -d /tmp/fishsaver-xorg-XXXXXX)
  cp "$source_dir/tests/system/xorg/dummy.conf" "$dir/dummy.conf"
  /usr/lib/xorg/Xorg ":$n" -config "$dir/dummy.conf" -noreset -nolisten tcp -sharevts -novtswitch \
    -logfile "$dir/Xorg.log" >"$dir/stderr.log" 2>&1 &
  local pid=$!
  _fishsaver_server_pids+=("$pid")
  if ! _wait_for_display "$n" "$pid"; then
    echo "xservers: Xorg (dummy driver) :$n did not start:" >&2
    cat "$dir/stderr.log" "$dir/Xorg.log" >&2 2>/dev/null
    return 1
  fi
  export FISHSAVER_XORG_DISPLAY=":$n" FISHSAVER_XORG_LOCK="$dir/modes.lock"
}

stop_xservers()
{
  local pid
  for pid in "${_fishsaver_server_pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${_fishsaver_server_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  _fishsaver_server_pids=()
}
