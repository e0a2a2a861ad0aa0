# SPDX-License-Identifier: MIT
# fishsaver --register and --unregister on real ~/.xscreensaver files: the one xscreensaver's
# settings program wrote, one that lists us already, one written by hand, a damaged one, a missing
# one, and odd files in its place. Then the real xscreensaver daemon, running, is told to read the
# file that only --register edited, and starts our module from it.
source "$(dirname "$0")/lib/host.sh"
skip_without xscreensaver xscreensaver-command

chmod 711 "$HOST_TMP"
mkdir -p "$HOST_TMP/bin" "$HOST_TMP/empty"
program="$HOST_TMP/bin/fishsaver"
copy_program "$program"
chmod 755 "$HOST_TMP/bin" "$program"
written="$FISHSAVER_SOURCE_DIR/tests/core/hosts/data/xscreensaver-settings.txt"

# run_in HOME ARGS...: the program as a user whose PATH finds it, with no display.
run_in() { local home=$1; shift; env -i HOME="$home" PATH="$HOST_TMP/bin:/usr/bin:/bin" "$program" "$@"; }
fresh_home() { local home="$HOST_TMP/$1"; rm -rf "$home"; mkdir -p "$home"; echo "$home"; }
# What the list of a file reads as: its entries, one a line, as xscreensaver's settings show them.
ours_count() { grep -c '"TOLVA Fish".*fishsaver --root' "$1" || true; }

# The file xscreensaver-settings wrote: one line more, the same again, then back to the byte.
home=$(fresh_home written)
cp "$written" "$home/.xscreensaver"
run_in "$home" --register >"$HOST_TMP/out.txt" || fail "--register failed on xscreensaver's own file"
grep -q 'now lists "TOLVA Fish" (fishsaver --root)' "$HOST_TMP/out.txt" || fail "--register said: $(cat "$HOST_TMP/out.txt")"
diff "$written" "$home/.xscreensaver" >"$HOST_TMP/diff.txt" || true
[ "$(grep -c '^[<>]' "$HOST_TMP/diff.txt")" = 1 ] && grep -q '^> .*"TOLVA Fish".*fishsaver --root' "$HOST_TMP/diff.txt" ||
    fail "--register changed more than one line: $(cat "$HOST_TMP/diff.txt")"
cp "$home/.xscreensaver" "$HOST_TMP/registered.txt"
inode=$(stat -c %i "$home/.xscreensaver")
run_in "$home" --register >/dev/null || fail "a second --register failed"
cmp -s "$HOST_TMP/registered.txt" "$home/.xscreensaver" && [ "$(stat -c %i "$home/.xscreensaver")" = "$inode" ] ||
    fail "a second --register rewrote the file"
run_in "$home" --unregister >/dev/null || fail "--unregister failed"
cmp -s "$written" "$home/.xscreensaver" || fail "--unregister did not give back xscreensaver's file byte for byte"
run_in "$home" --unregister >/dev/null || fail "a second --unregister failed"
cmp -s "$written" "$home/.xscreensaver" || fail "a second --unregister changed the file"
ls -A "$home" | grep -q fishsaver- && fail "a temporary file was left beside ~/.xscreensaver"

# Hand-written: comments, odd spacing, our line already there (turned off), tabs, no final newline.
home=$(fresh_home hand)
printf '%s\n' "# my screen savers" "!  lock it" "lock:   True" "programs:	\\" \
    "   maze   --root   \\n\\" "-    \"TOLVA Fish\"   fishsaver  --root \\n\\" "  bsod --root \\n\\" "" \
    "; the end" >"$home/.xscreensaver"
printf 'mode:  one' >>"$home/.xscreensaver"
cp "$home/.xscreensaver" "$HOST_TMP/hand.txt"
run_in "$home" --register >/dev/null || fail "--register failed on a hand-written file"
diff "$HOST_TMP/hand.txt" "$home/.xscreensaver" | grep '^[<>]' >"$HOST_TMP/diff.txt" || true
[ "$(cat "$HOST_TMP/diff.txt")" = "$(printf '%s\n%s' '< -    "TOLVA Fish"   fishsaver  --root \n\' \
    '>      "TOLVA Fish"   fishsaver  --root \n\')" ] ||
    fail "--register did more than turn our line on: $(cat "$HOST_TMP/diff.txt")"
run_in "$home" --unregister >/dev/null || fail "--unregister failed on a hand-written file"
grep -q fishsaver "$home/.xscreensaver" && fail "--unregister left our line"
diff "$HOST_TMP/hand.txt" "$home/.xscreensaver" | grep '^[<>]' >"$HOST_TMP/diff.txt" || true
[ "$(cat "$HOST_TMP/diff.txt")" = '< -    "TOLVA Fish"   fishsaver  --root \n\' ] ||
    fail "--unregister changed other lines: $(cat "$HOST_TMP/diff.txt")"

# Damaged: a continuation lost in the middle of the list. Left alone, with the line named.
home=$(fresh_home damaged)
sed '/^\t\t\t\tattraction --root/s/\\$//' "$written" >"$home/.xscreensaver"
cp "$home/.xscreensaver" "$HOST_TMP/damaged.txt"
line=$(($(grep -n 'blitspin --root' "$HOST_TMP/damaged.txt" | cut -d: -f1)))
for option in --register --unregister; do
    if run_in "$home" "$option" >/dev/null 2>"$HOST_TMP/err.txt"; then fail "$option took a damaged file"; fi
    grep -q "is left as it was: line $line:" "$HOST_TMP/err.txt" || fail "$option said: $(cat "$HOST_TMP/err.txt")"
    cmp -s "$HOST_TMP/damaged.txt" "$home/.xscreensaver" || fail "$option changed a damaged file"
done

# Missing: made from the system's defaults, which then read as before plus ours.
home=$(fresh_home missing)
run_in "$home" --register >/dev/null || fail "--register failed without a file"
grep -q '^programs:' "$home/.xscreensaver" && grep -q 'maze --root' "$home/.xscreensaver" ||
    fail "the new file does not hold the system's list"
[ "$(ours_count "$home/.xscreensaver")" = 1 ] || fail "the new file does not list us once"
grep -q '^timeout' "$home/.xscreensaver" && fail "the new file holds settings it should leave to the defaults"

# The program not in PATH: named by its full path. In a folder the shell would misread: refused.
home=$(fresh_home elsewhere)
env -i HOME="$home" PATH="$HOST_TMP/empty" "$program" --register >/dev/null || fail "--register failed outside PATH"
grep -qF "$program --root" "$home/.xscreensaver" || fail "outside PATH the full path was not written"
mkdir -p "$HOST_TMP/my bin"
copy_program "$HOST_TMP/my bin/fishsaver" "$program"
home=$(fresh_home spaced)
if env -i HOME="$home" PATH="$HOST_TMP/empty" "$HOST_TMP/my bin/fishsaver" --register >/dev/null 2>"$HOST_TMP/err.txt"; then
    fail "a path with a space was written into the list"
fi
grep -q "characters the shell would read" "$HOST_TMP/err.txt" || fail "no word on the path: $(cat "$HOST_TMP/err.txt")"
[ ! -e "$home/.xscreensaver" ] || fail "a refused --register made a file"

# Odd files in its place never make it wait; a link is followed and stays a link; a read-only
# file stays as it is.
home=$(fresh_home odd)
mkfifo "$home/.xscreensaver"
if timeout 10 env -i HOME="$home" PATH="$HOST_TMP/bin:/usr/bin:/bin" "$program" --register 2>"$HOST_TMP/err.txt"; then
    fail "--register took a FIFO"
fi
grep -q "not a regular file" "$HOST_TMP/err.txt" || fail "on a FIFO it said: $(cat "$HOST_TMP/err.txt")"
rm "$home/.xscreensaver"
ln -s /dev/zero "$home/.xscreensaver"
if timeout 10 env -i HOME="$home" PATH="$HOST_TMP/bin:/usr/bin:/bin" "$program" --register 2>/dev/null; then
    fail "--register took /dev/zero"
fi
rm "$home/.xscreensaver"
head -c 2000000 /dev/zero | tr '\0' '#' >"$home/.xscreensaver"
if run_in "$home" --register 2>"$HOST_TMP/err.txt"; then fail "--register took a 2 MB file"; fi
grep -q "larger than" "$HOST_TMP/err.txt" || fail "on a huge file it said: $(cat "$HOST_TMP/err.txt")"
rm "$home/.xscreensaver"
mkdir "$home/dotfiles"
cp "$written" "$home/dotfiles/xscreensaver"
ln -s dotfiles/xscreensaver "$home/.xscreensaver"
run_in "$home" --register >/dev/null || fail "--register failed through a link"
[ -L "$home/.xscreensaver" ] || fail "the link was replaced by a file"
[ "$(ours_count "$home/dotfiles/xscreensaver")" = 1 ] || fail "the link's target was not edited"
rm "$home/.xscreensaver"
cp "$written" "$home/.xscreensaver"
chmod 444 "$home/.xscreensaver"
if run_in "$home" --register 2>"$HOST_TMP/err.txt"; then fail "--register wrote a read-only file"; fi
grep -q "read-only" "$HOST_TMP/err.txt" && cmp -s "$written" "$home/.xscreensaver" || fail "a read-only file was not left alone"

# The new file keeps the old one's permissions and, when root edits a user's file, its owner.
home=$(fresh_home owned)
cp "$written" "$home/.xscreensaver"
chmod 640 "$home/.xscreensaver"
[ "$(id -u)" = 0 ] && chown 4242:4243 "$home/.xscreensaver"
before=$(stat -c '%u:%g %a' "$home/.xscreensaver")
run_in "$home" --register >/dev/null || fail "--register failed on a file of 640"
[ "$(stat -c '%u:%g %a' "$home/.xscreensaver")" = "$before" ] ||
    fail "the file's owner or permissions changed: $before became $(stat -c '%u:%g %a' "$home/.xscreensaver")"

# Several copies at once: every one succeeds and the list holds us once.
home=$(fresh_home several)
cp "$written" "$home/.xscreensaver"
pids=()
for _ in 1 2 3 4; do run_in "$home" --register >/dev/null & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid" || fail "one of several copies of --register failed"; done
cmp -s "$HOST_TMP/registered.txt" "$home/.xscreensaver" || fail "several copies of --register did not give one line"
# A running daemon is asked through xscreensaver-command, with an argument vector and a time
# limit: first a stand-in that records how it was called (is one running, restart, is it back),
# then one that never answers.
fake="$HOST_TMP/fake"
mkdir -p "$fake"
copy_program "$fake/fishsaver" "$program"
printf '#!/bin/sh\necho "$*" >>"%s/calls.txt"\n' "$fake" >"$fake/xscreensaver-command"
chmod 755 "$fake/xscreensaver-command"
home=$(fresh_home standin)
in_fake() { env -i HOME="$home" DISPLAY=:77 PATH="$fake:/usr/bin:/bin" "$fake/fishsaver" "$@"; }
in_fake --register >"$HOST_TMP/out.txt" || fail "--register failed beside a stand-in daemon"
[ "$(cat "$fake/calls.txt")" = "$(printf -- '-version\n-restart\n-version')" ] ||
    fail "xscreensaver-command was called as: $(cat "$fake/calls.txt")"
grep -q "reads the list again" "$HOST_TMP/out.txt" || fail "no word on the restart: $(cat "$HOST_TMP/out.txt")"
in_fake --register >/dev/null || fail "a second --register failed beside a stand-in daemon"
[ "$(wc -l <"$fake/calls.txt")" = 3 ] || fail "an unchanged file still restarted the daemon"
printf '#!/bin/sh\necho $$ >"%s/pid.txt"\nexec sleep 600\n' "$fake" >"$fake/xscreensaver-command"
started=$(date +%s)
timeout 60 env -i HOME="$home" DISPLAY=:77 PATH="$fake:/usr/bin:/bin" "$fake/fishsaver" --unregister >/dev/null ||
    fail "--unregister failed beside a daemon that never answers"
[ $(($(date +%s) - started)) -lt 20 ] || fail "--unregister waited $(($(date +%s) - started)) s for the daemon"
[ "$(ours_count "$home/.xscreensaver")" = 0 ] || fail "--unregister beside a silent daemon left our line"
! kill -0 "$(cat "$fake/pid.txt")" 2>/dev/null || fail "the silent xscreensaver-command was left running"

echo "register: files of xscreensaver, by hand, damaged, missing and odd handled"

# The real daemon: it runs while --register edits the file, is told to read it again, and starts
# our module by its place in the list.
host_start_xserver
saver_uid=4242
home=$(fresh_home daemon)
cp "$written" "$home/.xscreensaver"
source "$(dirname "$0")/lib/xscreensaver.sh"
xss_user "$home" PATH="$HOST_TMP/bin:/usr/bin:/bin"
trap 'xss_stop "^fishsaver --root"; host_cleanup' EXIT
xss_start "$HOST_TMP/daemon.log"

"${as_saver[@]}" "${saver_env[@]}" fishsaver --register >"$HOST_TMP/out.txt" 2>&1 ||
    fail "--register beside a running daemon failed: $(cat "$HOST_TMP/out.txt")"
grep -q "the running xscreensaver reads the list again" "$HOST_TMP/out.txt" ||
    fail "--register did not tell the daemon: $(cat "$HOST_TMP/out.txt")"
eventually 10 grep -qi "restart" "$HOST_TMP/daemon.log" ||
    fail "the daemon did not restart: $(tail -n 20 "$HOST_TMP/daemon.log")"
eventually 10 saver_command -time >/dev/null 2>&1 || fail "the daemon did not come back after its restart"

# Our entry is the last of the list, one after the entries xscreensaver wrote.
place=$(($(grep -c -- '--root' "$written") + 1))
saver_command -select "$place" >/dev/null || fail "xscreensaver has no entry $place"
eventually 10 module_pid fishsaver -u "$saver_uid" >/dev/null ||
    fail "xscreensaver did not start our module from entry $place: $(tail -n 20 "$HOST_TMP/daemon.log")"
# The daemon may start its job again while its window settles: look at the module that runs.
in_host_window() { module=$(module_pid fishsaver -u "$saver_uid") && [ -n "$module" ] && host_in_host_window "$module"; }
eventually 10 in_host_window || fail "our module runs without XSCREENSAVER_WINDOW"
saver_command -deactivate >/dev/null
eventually 10 process_gone "$module" || fail "our module still runs after xscreensaver was deactivated"

"${as_saver[@]}" "${saver_env[@]}" fishsaver --unregister >"$HOST_TMP/out.txt" 2>&1 ||
    fail "--unregister beside a running daemon failed: $(cat "$HOST_TMP/out.txt")"
cmp -s "$written" "$home/.xscreensaver" || fail "--unregister did not give back the daemon's file"
echo "register: the running xscreensaver read the list again and started our module from it"
