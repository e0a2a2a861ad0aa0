#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# "--register-idle" writes the idle watcher's XDG autostart entry (the packaged one when PATH
# finds the program, else naming it by its full path), again changes nothing, "--unregister-idle"
# removes it; a folder that may not be written gives exit code 1 and leaves no half file.
set -euo pipefail
bin=${FISHSAVER_BIN:?}
src=${FISHSAVER_SOURCE_DIR:?}
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/helpers.sh"
export XDG_CONFIG_HOME=$work/config
entry=$XDG_CONFIG_HOME/autostart/fishsaver-idle.desktop

# PATH finds this program: the entry is the packaged one, word for word.
PATH="$(dirname "$bin"):$PATH" "$bin" --register-idle >"$work/out" || fail "register: $(cat "$work/out")"
cmp "$entry" "$src/packaging/fishsaver-idle.desktop" || fail "the entry differs from the packaged one"
PATH="$(dirname "$bin"):$PATH" "$bin" --register-idle >"$work/out" || fail "again: $?"
grep -q "already" "$work/out" || fail "a second register said: $(cat "$work/out")"

# PATH does not find it: the entry names the program by its full path.
PATH=/usr/bin:/bin "$bin" --register-idle >/dev/null || fail "register by path"
grep -qx "Exec=$(readlink -f "$bin") --idle" "$entry" || fail "Exec line: $(grep Exec "$entry")"
desktop-file-validate "$entry" || fail "the entry does not validate"

"$bin" --unregister-idle >/dev/null || fail "unregister: $?"
[ ! -e "$entry" ] || fail "the entry is still there"
"$bin" --unregister-idle >"$work/out" || fail "a second unregister ended with $?"

# A folder that may not be written (not for root, who may write anything).
if [ "$(id -u)" != 0 ]; then
  chmod a-w "$XDG_CONFIG_HOME/autostart"
  if "$bin" --register-idle 2>"$work/err"; then fail "register into a read-only folder succeeded"; fi
  [ -z "$(ls -A "$XDG_CONFIG_HOME/autostart")" ] || fail "something was left: $(ls -A "$XDG_CONFIG_HOME/autostart")"
fi
echo "idle autostart entry: ok"
