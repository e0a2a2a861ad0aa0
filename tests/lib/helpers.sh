# SPDX-License-Identifier: MIT
# What every system test script uses, on Linux and under Wine: failing with a message, waiting for
# a condition or for a process to end, and comparing pictures pixel by pixel. Source it.

# fail MESSAGE: ends the test with its reason. A test of several cases or rounds names the one
# at hand in fail_context, which then leads the message.
fail()
{
  echo "FAIL${fail_context:+ [$fail_context]}: $*" >&2
  exit 1
}

# own_user_dirs DIR: settings and runtime folders of the test's own below DIR (exported), so that
# neither the user's settings nor copies of the program that other tests run are seen.
own_user_dirs()
{
  export XDG_CONFIG_HOME=$1/config XDG_RUNTIME_DIR=$1/run
  mkdir -p "$XDG_CONFIG_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# skip REASON: the test cannot run here (it needs root, or a program this machine lacks): it ends
# with exit code 77, which ctest reports as skipped, never as passed. For a missing program, use
# skip_without: under the test command (FISHSAVER_NO_SKIP set), which installs every program a
# test needs, a missing one is a failure.
skip()
{
  echo "SKIP: $*" >&2
  exit 77
}

# skip_without PROGRAM...: skips the test unless every PROGRAM is installed.
skip_without()
{
  local program
  for program in "$@"; do
    command -v "$program" >/dev/null && continue
    [ -z "${FISHSAVER_NO_SKIP:-}" ] || fail "$program is not installed (scripts/setup-deps installs it)"
    skip "$program is not installed"
  done
}

_tracked=()

# track PID: remembers a child process to be ended (end_tracked) when the test ends.
track() { _tracked+=("$1"); }

# end_tracked SIGNAL: ends every remembered child with SIGNAL and waits for each.
end_tracked()
{
  local pid
  for pid in "${_tracked[@]}"; do kill -"$1" "$pid" 2>/dev/null || true; done
  for pid in "${_tracked[@]}"; do wait "$pid" 2>/dev/null || true; done
  _tracked=()
}

# eventually SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; false when it has
# not succeeded within SECONDS. Machines under load are slow to draw; the bound is generous.
eventually()
{
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# wait_exit PID SECONDS: waits for a child to end; sets EXIT_STATUS to its exit code. Fails when
# it still runs after SECONDS.
wait_exit()
{
  local pid=$1 limit=$2
  eventually "$limit" process_ended "$pid" || fail "process $pid still runs after $limit s"
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# process_ended PID: true once the process no longer runs.
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# process_gone PID: true once the process no longer runs, or has ended and is a zombie that its
# parent (not this test) has yet to reap.
process_gone() { ! kill -0 "$1" 2>/dev/null || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

# build_tree: the build folder that holds FISHSAVER_BIN.
build_tree()
{
  local dir
  dir=$(dirname "${FISHSAVER_BIN:?}")
  while [ ! -f "$dir/CMakeCache.txt" ]; do
    [ "$dir" != / ] || fail "no build folder above $FISHSAVER_BIN"
    dir=$(dirname "$dir")
  done
  echo "$dir"
}

# copy_program TO [FROM]: the launcher FROM (default FISHSAVER_BIN) copied to the path TO, with the
# program proper it runs (fishsaver-app) beside it, both executable by everyone.
copy_program()
{
  local from=${2:-${FISHSAVER_BIN:?}}
  local app
  app="$(dirname "$1")/fishsaver-app"
  cp "$from" "$1" && cp "$(dirname "$from")/fishsaver-app" "$app" && chmod 755 "$1" "$app"
}

# differing A B: how many pixels of two pictures of the same size differ.
differing()
{
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null) || true
  echo "${count%% *}"
}

# area_changed A B GEOMETRY: how many pixels of that part (WxH+X+Y) differ between two pictures.
area_changed() { differing "$1[$3]" "$2[$3]"; }

# colour_count FILE COLOUR [GEOMETRY]: how many pixels of a picture, or of its part at GEOMETRY
# (WxH+X+Y), have exactly this colour.
colour_count()
{
  local part=$1 size dir
  [ -z "${3:-}" ] || part="$1[$3]"
  size=$(identify -format '%wx%h' "$part") || return 1
  dir=$(mktemp -d)
  convert -size "$size" "xc:$2" "$dir/solid.png"
  echo $((${size%x*} * ${size#*x} - $(differing "$part" "$dir/solid.png")))
  rm -rf "$dir"
}

# The message strip's sea blue. The message's letters scroll over every pixel of the strip, so a
# test judges the strip by the share of its colour in a whole band of rows, never by one pixel:
# the letters cover far less than half of any band the strip fills, and a band of the scene holds
# next to none of that exact colour.
STRIP_COLOUR='rgb(11,45,82)'

# colour_percent FILE COLOUR GEOMETRY: the share, in whole per cent, of that part's pixels that
# have exactly this colour.
colour_percent()
{
  local w=${3%%x*} rest=${3#*x}
  echo $((100 * $(colour_count "$1" "$2" "$3") / (w * ${rest%%[+-]*})))
}

# strip_in FILE GEOMETRY: the message strip fills that part of the picture (half its pixels or
# more are the strip's colour). no_strip_in FILE GEOMETRY: no strip there (under 5 per cent).
strip_in() { [ "$(colour_percent "$1" "$STRIP_COLOUR" "$2")" -ge 50 ]; }
no_strip_in() { [ "$(colour_percent "$1" "$STRIP_COLOUR" "$2")" -lt 5 ]; }

# area_colours FILE GEOMETRY: how many colours that part of a picture has.
area_colours() { convert "$1" -crop "$2" +repage -format '%k' info:; }

# moves WINDOW BEFORE AFTER MIN [GEOMETRY]: grabs the X window WINDOW (or root) into AFTER; true
# when more than MIN pixels (of the part at GEOMETRY) differ from the picture BEFORE. Sets moved.
# Call it through eventually: the scene moves on every frame, but a loaded machine may show none
# for a while.
moves()
{
  import -window "$1" "$3" 2>/dev/null || return 1
  if [ -n "${5:-}" ]; then moved=$(area_changed "$2" "$3" "$5"); else moved=$(differing "$2" "$3"); fi
  [ "$moved" -gt "$4" ]
}

# saver_shown: the full-screen saver's window is on the X display in DISPLAY.
saver_shown() { xdotool search --onlyvisible --name '^FishSaver$' >/dev/null 2>&1; }

# module_pid COMMAND -u UID | -P PARENT: the process id of a display module started as
# "COMMAND --root" by that user or by that parent (a screen-saver host), when one runs.
module_pid() { pgrep "$2" "$3" -f "^$1 --root" | head -n 1; }

# descendants PID: the process ids of every process below PID (its children, theirs, and so on),
# one a line. A program that starts its children in sessions of their own keeps them here.
descendants()
{
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}

# descendant_running PID PATTERN: the newest process below PID whose command line matches
# PATTERN (pgrep -f), when one runs.
descendant_running()
{
  local pid found=
  for pid in $(descendants "$1"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -Eq -- "$2" && found=$pid
  done
  [ -n "$found" ] && echo "$found"
}

# type_keys FILE: types a session of keys into the window that has the focus. Each line of FILE
# is "key KEY..." or "type TEXT"; blank lines, lines starting with "#" and what follows " #" are
# passed over.
type_keys()
{
  local line keys
  while IFS= read -r line; do
    line=${line%% \#*}
    line=${line%"${line##*[![:space:]]}"}
    case $line in
      key\ *) read -ra keys <<<"${line#key }" && xdotool key "${keys[@]}" ;;
      type\ *) xdotool type --delay 5 "${line#type }" ;;
      '' | \#*) ;;
      *) fail "$1: no key or type in '$line'" ;;
    esac
  done <"$1"
}
