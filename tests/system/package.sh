# SPDX-License-Identifier: MIT
# The Debian package: scripts/package makes it from the build tree with debian/'s description;
# lintian finds no error and no warning in it; made again a moment later in another folder, it is
# the same file to the byte; unpacked, it holds exactly the files a user expects, in the places
# Debian, the desktops, the screen-saver hosts and the software centres look, its software-centre
# entry valid. (scripts/check-reproducible checks whole builds the same way, too slowly for every
# test run.) As root, where apt works and no fishsaver package is
# installed already, it is installed for real: the program runs from /usr/bin, --register names it
# plainly, mate-screensaver starts it from the installed desktop entry in its own window, and
# "apt-get remove" takes every file away again.
source "$(dirname "$0")/lib/host.sh"

build=$(build_tree)

deb=$("$FISHSAVER_SOURCE_DIR/scripts/package" --build-tree "$build" "$HOST_TMP/out" 2>"$HOST_TMP/package.log") ||
    fail "scripts/package failed: $(tail -n 20 "$HOST_TMP/package.log")"
[ -f "$deb" ] || fail "scripts/package named no package: '$deb'"
[[ "$(basename "$deb")" =~ ^fishsaver_[0-9.]+_amd64\.deb$ ]] || fail "unexpected package name $(basename "$deb")"

# No time and no folder of the packaging in the package: made again, at least a second later, in
# another folder, it is the same file.
sleep 1
again=$("$FISHSAVER_SOURCE_DIR/scripts/package" --build-tree "$build" "$HOST_TMP/again/and/again" 2>"$HOST_TMP/package.log") ||
    fail "scripts/package failed the second time: $(tail -n 20 "$HOST_TMP/package.log")"
if ! cmp -s "$deb" "$again"; then
    diffoscope --text "$HOST_TMP/diffoscope.txt" "$deb" "$again" >/dev/null 2>&1 || true
    fail "two packagings of one build differ: $(head -n 40 "$HOST_TMP/diffoscope.txt" 2>/dev/null)"
fi

# lintian: no error and no warning (informational tags are listed in the README).
lintian --fail-on error,warning "$deb" >"$HOST_TMP/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$HOST_TMP/lintian.log")"

# The control fields: dependencies worked out from the binaries (SDL2, which the program loads
# itself when sound starts, is named by hand).
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libsdl2-2.0-0 libx11-6 libxrandr2 libxss1 libc6; do
    grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
version=$(dpkg-deb -f "$deb" Version)

# Unpacked into a throw-away root: exactly these files.
root="$HOST_TMP/root"
dpkg -x "$deb" "$root"
expected="$HOST_TMP/expected.txt"
{
    echo usr/bin/fishsaver
    echo usr/libexec/fishsaver/fishsaver-app
    echo usr/libexec/fishsaver/fishsaver-display-guard
    echo usr/libexec/fishsaver/fishsaver-idle
    echo usr/libexec/xscreensaver/fishsaver
    echo usr/share/applications/fishsaver-settings.desktop
    echo usr/share/applications/screensavers/fishsaver.desktop
    echo usr/share/doc/fishsaver/changelog.gz
    echo usr/share/doc/fishsaver/copyright
    echo usr/share/fishsaver/fishsaver-idle.desktop
    for size in 16 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x${size}/apps/fishsaver.png"; done
    echo usr/share/man/man6/fishsaver.6.gz
    echo usr/share/metainfo/org.example.fishsaver.metainfo.xml
    echo usr/share/xscreensaver/config/fishsaver.xml
} | sort >"$expected"
(cd "$root" && find . -not -type d | sed 's|^\./||' | sort) >"$HOST_TMP/files.txt"
diff -u "$expected" "$HOST_TMP/files.txt" >&2 || fail "the package holds other files than expected"
[ "$(readlink "$root/usr/libexec/xscreensaver/fishsaver")" = ../../bin/fishsaver ] ||
    fail "the module in xscreensaver's folder is not a relative link to the program"
"$root/usr/bin/fishsaver" --help | grep -q -- --register || fail "the packaged program does not run"
for program in usr/bin/fishsaver usr/libexec/fishsaver/fishsaver-app; do
    file "$root/$program" | grep -q ", stripped" || fail "the packaged $program is not stripped"
done

# The manual page names every switch the program's usage text names, the settings file and the
# exit codes.
man_text=$(MANWIDTH=200 man -l -P cat "$root/usr/share/man/man6/fishsaver.6.gz" 2>/dev/null)
for switch in $("$root/usr/bin/fishsaver" --help | grep -oE '(^|[[:space:]])(/[a-z]|--[a-z-]+)' | sort -u); do
    grep -qF -- "$switch" <<<"$man_text" || fail "the manual page does not name $switch"
done
for words in "OrlaniSaver.ini" "EXIT STATUS" "~/.xscreensaver" "Custom picture"; do
    grep -qF -- "$words" <<<"$man_text" || fail "the manual page does not mention $words"
done

# The changelog is Debian's format, for the package's version; the copyright file is machine
# readable and names the font's own licence.
zcat "$root/usr/share/doc/fishsaver/changelog.gz" >"$HOST_TMP/changelog"
[ "$(dpkg-parsechangelog -l "$HOST_TMP/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's version is not the package's ($version)"
copyright="$root/usr/share/doc/fishsaver/copyright"
head -n 1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not machine-readable"
for paragraph in "License: Expat" "License: bitstream-vera" "Files: assets/fonts/DejaVuSans.ttf"; do
    grep -qx "$paragraph" "$copyright" || fail "the copyright file lacks '$paragraph'"
done
for entry in "$root/usr/share/applications/fishsaver-settings.desktop" \
             "$root/usr/share/applications/screensavers/fishsaver.desktop" \
             "$root/usr/share/fishsaver/fishsaver-idle.desktop"; do
    desktop-file-validate "$entry" >"$HOST_TMP/validate.log" 2>&1 ||
        fail "$(basename "$entry"): $(cat "$HOST_TMP/validate.log")"
done
grep -qx "Exec=fishsaver --root" "$root/usr/share/applications/screensavers/fishsaver.desktop" ||
    fail "the hosts' desktop entry does not run the --root form"
# The software centres' entry, as installed; it launches the settings dialog's menu entry.
metainfo="$root/usr/share/metainfo/org.example.fishsaver.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$HOST_TMP/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$HOST_TMP/appstream.log")"
grep -q '<launchable type="desktop-id">fishsaver-settings.desktop</launchable>' "$metainfo" ||
    fail "the software centres' entry does not launch the settings dialog's entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the software centres' entry lacks the release $version"
echo "package: $(basename "$deb") built, clean under lintian, $(wc -l <"$expected") files in place"

# The installation needs root and apt, and a machine where no fishsaver is installed yet; without
# them it is left out, and the test counts as skipped, not passed.
if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
    skip "package: not root: the installation with apt is left out"
fi
if dpkg-query -W -f='${Status}' fishsaver 2>/dev/null | grep -q installed; then
    skip "package: a fishsaver package is installed on this machine already: it is left alone"
fi

installed=
mate=
bus=
remove_package()
{
    if [ -n "$installed" ]; then
        apt-get remove -y -o DPkg::Lock::Timeout=300 fishsaver >"$HOST_TMP/remove.log" 2>&1 || true
        installed=
    fi
}
stop_hosts()
{
    if [ -n "$mate" ]; then
        kill -TERM "$mate" 2>/dev/null || true
        wait "$mate" 2>/dev/null || true
    fi
    [ -z "$bus" ] || stop_server "$bus"
    mate= bus=
}
trap 'stop_hosts; remove_package; host_cleanup' EXIT

apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" >"$HOST_TMP/install.log" 2>&1 ||
    fail "apt-get install: $(tail -n 20 "$HOST_TMP/install.log")"
installed=1
in_system() { env -i HOME="$HOST_TMP/home" PATH=/usr/bin:/bin "$@"; }
in_system fishsaver --help | grep -q -- --unregister || fail "the installed fishsaver does not run"
[ "$(dpkg-query -W -f='${Version}' fishsaver)" = "$version" ] || fail "dpkg does not know the installed version"

# The installed program is found in PATH, so --register names it plainly.
mkdir -p "$HOST_TMP/home"
in_system fishsaver --register >/dev/null || fail "the installed fishsaver --register failed"
grep -q '"TOLVA Fish"[[:space:]]*fishsaver --root' "$HOST_TMP/home/.xscreensaver" ||
    fail "--register from /usr/bin did not name the program plainly"

# mate-screensaver finds display modules through applications/screensavers and runs those it
# finds in xscreensaver's folder: told to show ours alone, it starts it in its own window.
if command -v mate-screensaver >/dev/null; then
    host_start_xserver
    trap 'stop_hosts; remove_package; host_cleanup' EXIT
    start_bus session || fail "the session bus did not start"
    bus=$BUS_PID
    mkdir -p "$HOST_TMP/config/glib-2.0/settings"
    cat >"$HOST_TMP/config/glib-2.0/settings/keyfile" <<'EOF_KEYS'
[org/mate/screensaver]
mode='single'
themes=['screensavers-fishsaver']
lock-enabled=false
idle-activation-enabled=false
EOF_KEYS
    as_mate=(env -i HOME="$HOST_TMP/home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin XDG_CURRENT_DESKTOP=MATE
             XDG_CONFIG_HOME="$HOST_TMP/config" GSETTINGS_BACKEND=keyfile
             DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
             SDL_AUDIODRIVER=dummy)
    "${as_mate[@]}" mate-screensaver --no-daemon --debug >"$HOST_TMP/mate.log" 2>&1 &
    mate=$!
    eventually 10 "${as_mate[@]}" mate-screensaver-command --query >/dev/null 2>&1 ||
        fail "mate-screensaver did not start: $(tail -n 20 "$HOST_TMP/mate.log")"
    "${as_mate[@]}" mate-screensaver-command --activate >/dev/null
    # env replaces itself with mate-screensaver: $mate is the host, the parent of our module.
    eventually 10 module_pid fishsaver -P "$mate" >/dev/null ||
        fail "mate-screensaver did not start our module: $(grep -i 'job\|theme' "$HOST_TMP/mate.log" | tail -n 10)"
    # The host may start its job again while its window settles: look at the module that runs.
    in_host_window() { module=$(module_pid fishsaver -P "$mate") && [ -n "$module" ] && host_in_host_window "$module"; }
    eventually 10 in_host_window || fail "mate-screensaver runs our module without XSCREENSAVER_WINDOW"
    eventually 10 host_shows_backdrop || fail "mate-screensaver's window does not show our scene"
    "${as_mate[@]}" mate-screensaver-command --deactivate >/dev/null
    eventually 5 process_gone "$module" || fail "our module still runs after mate-screensaver was deactivated"
    stop_hosts
    echo "package: mate-screensaver started the installed module from its desktop entry"
fi

# Removing the package takes every file away.
apt-get remove -y -o DPkg::Lock::Timeout=300 fishsaver >"$HOST_TMP/remove.log" 2>&1 ||
    fail "apt-get remove: $(tail -n 20 "$HOST_TMP/remove.log")"
installed=
! dpkg-query -W -f='${Status}' fishsaver 2>/dev/null | grep -q 'ok installed' || fail "fishsaver is still installed"
while read -r file; do
    [ ! -e "/$file" ] && [ ! -L "/$file" ] || fail "/$file is left after apt-get remove"
done <"$expected"
echo "package: installed with apt, ran from /usr/bin, removed without a trace"
