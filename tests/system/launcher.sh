# SPDX-License-Identifier: MIT
# The launcher ("fishsaver") shows a host's first picture itself and then becomes the program
# proper ("fishsaver-app"), which must go on from that very picture: the same seed, so the same
# backdrop when it is drawn at random. A launcher without the program proper says so.
source "$(dirname "$0")/lib/host.sh"
host_start_xserver
own_user_dirs "$HOST_TMP"

# Alone, the launcher cannot run anything.
mkdir -p "$HOST_TMP/alone"
cp "$FISHSAVER_BIN" "$HOST_TMP/alone/fishsaver"
if "$HOST_TMP/alone/fishsaver" --root 2>"$HOST_TMP/alone.err"; then
    fail "the launcher without the program proper succeeded"
fi
grep -q "cannot find fishsaver-app" "$HOST_TMP/alone.err" || fail "no word on what is missing: $(cat "$HOST_TMP/alone.err")"

# seed_of PID: the seed the launcher handed to the program proper, once it has.
seed_of() { tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | grep -A1 -x -- --seed | tail -n 1; }
running_app() { [ "$(basename "$(readlink "/proc/$1/exe" 2>/dev/null)")" = fishsaver-app ]; }
# moving: the screen changes between two looks (the program proper runs the scene; the launcher's
# picture stands still). Leaves the later look in $HOST_TMP/shown.png.
moving()
{
    host_grab root "$HOST_TMP/before.png" && sleep 0.2 && host_grab root "$HOST_TMP/shown.png" &&
        [ "$(differing "$HOST_TMP/before.png" "$HOST_TMP/shown.png")" -gt 0 ]
}

# A random backdrop: each start draws one of three, from the seed. The program proper is made to
# start late (a stand-in beside a copy of the launcher waits until the test has looked, then runs
# it), so that the launcher's picture can be looked at before the scene moves on from it. A backdrop other than the
# picture's differs almost everywhere; the fish and the bubbles move over a small part.
printf '[Settings]\nBackground=3\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
late="$HOST_TMP/late"
mkdir -p "$late"
cp "$FISHSAVER_BIN" "$late/fishsaver"
printf '#!/bin/sh\nwhile [ ! -e "%s" ]; do sleep 0.05; done\nexec "%s" "$@"\n' "$late/go" \
    "$(dirname "$FISHSAVER_BIN")/fishsaver-app" >"$late/fishsaver-app"
chmod 755 "$late/fishsaver-app"
waiting_standin() { [ "$(tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null)" != "$late/fishsaver --root " ]; }
for round in 1 2 3 4 5; do
    fail_context="start $round"
    rm -f "$late/go"
    "$late/fishsaver" --root 2>"$HOST_TMP/run.err" &
    program=$!
    track "$program"
    # The launcher has drawn and synced before it runs the stand-in.
    eventually 10 waiting_standin "$program" || fail "the launcher did not hand over"
    running_app "$program" && fail "the stand-in did not wait"
    # The server takes the picture's bands in its own time: it is whole once it stands still.
    sketch_whole() {
        host_grab root "$HOST_TMP/sketch.png" && host_grab root "$HOST_TMP/sketch-again.png" &&
            [ "$(differing "$HOST_TMP/sketch.png" "$HOST_TMP/sketch-again.png")" = 0 ] &&
            [ "$(identify -format '%k' "$HOST_TMP/sketch.png")" -gt 500 ]
    }
    eventually 10 sketch_whole || fail "the launcher's picture did not come whole"
    touch "$late/go"
    eventually 10 running_app "$program" || fail "the launcher did not become fishsaver-app"
    [ -n "$(seed_of "$program")" ] || fail "no seed handed over: $(tr '\0' ' ' <"/proc/$program/cmdline")"
    eventually 10 moving || fail "no moving scene on the screen"
    kill -TERM "$program"
    wait_exit "$program" 10
    [ "$EXIT_STATUS" = 0 ] || fail "the module ended with $EXIT_STATUS: $(cat "$HOST_TMP/run.err")"
    # The first picture is scaled coarsely, the frames finely: alike within a tenth in colour.
    apart=$(compare -metric AE -fuzz 10% "$HOST_TMP/sketch.png" "$HOST_TMP/shown.png" null: 2>&1) || true
    [ "${apart%% *}" -lt $((1024 * 768 / 3)) ] ||
        fail "the scene did not go on from the first picture: $apart pixels differ"
done
fail_context=

# A seed on the command line is the one used; none is added.
"$FISHSAVER_BIN" --root --seed 7 2>"$HOST_TMP/run.err" &
program=$!
track "$program"
eventually 10 running_app "$program" || fail "the launcher did not become fishsaver-app"
[ "$(tr '\0' ' ' <"/proc/$program/cmdline")" = "$FISHSAVER_BIN --root --seed 7 " ] ||
    fail "the command line was changed: $(tr '\0' ' ' <"/proc/$program/cmdline")"
kill -TERM "$program"
wait_exit "$program" 10
# A host may end the module while the launcher still works: it ends with 0 all the same, as the
# program proper does. An X server that takes the connection and never answers keeps the launcher
# waiting; the signal comes once the launcher has its handlers.
printf '[Settings]\n' >"$XDG_CONFIG_HOME/OrlaniSaver.ini"
number=50
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
python3 -c '
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(4)
print("ready", flush=True)
connections = []
while True:
    connections.append(server.accept()[0])
' "/tmp/.X11-unix/X$number" >"$HOST_TMP/silent.out" &
silent=$!
track "$silent"
eventually 10 grep -q ready "$HOST_TMP/silent.out" || fail "the silent server did not start"
catches_term() { (( 0x$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0) & 0x4000 )); }
DISPLAY=":$number" "$FISHSAVER_BIN" --root 2>"$HOST_TMP/run.err" &
program=$!
track "$program"
eventually 10 catches_term "$program" || fail "the launcher does not catch SIGTERM"
running_app "$program" && fail "the launcher did not wait for the silent server"
kill -TERM "$program"
wait_exit "$program" 10
[ "$EXIT_STATUS" = 0 ] || fail "ended by SIGTERM in the launcher: $EXIT_STATUS"
kill -TERM "$silent"
rm -f "/tmp/.X11-unix/X$number"
echo "the launcher hands over its picture's seed and ends cleanly when told to"
