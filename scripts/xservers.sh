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
  local n log
  n=$(_free_display 91)
  log=$(mktemp /tmp/fishsaver-xvfb-XXXXXX.log)
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$log" 2>&1 &
  local pid=$!
  _fishsaver_server_pids+=("$pid")
  if ! _wait_for_display "$n" "$pid"; then
    echo "xservers: Xvfb :$n did not start:" >&2; cat "$log" >&2; return 1
  fi
  export DISPLAY=":$n"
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
