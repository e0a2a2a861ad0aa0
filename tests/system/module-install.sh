# SPDX-License-Identifier: MIT
# Installation: "cmake --install" puts the program, the settings dialog's desktop entry, the icon
# in every size and the xscreensaver configuration where desktops and xscreensaver look for them,
# and, with the prefix /usr, the program among xscreensaver's display modules too.
set -euo pipefail
source "$(dirname "$0")/../lib/helpers.sh"

build=$(build_tree)
stage=$(mktemp -d /tmp/fishsaver-install-XXXXXX)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/usr/local" >"$stage/local.log"
local_root="$stage/usr/local"
[ -x "$local_root/bin/fishsaver" ] || fail "bin/fishsaver was not installed"
"$local_root/bin/fishsaver" --help | grep -q -- "--root" || fail "the installed program does not run"

desktop="$local_root/share/applications/fishsaver-settings.desktop"
[ -f "$desktop" ] || fail "the desktop entry was not installed"
for line in "Type=Application" "Exec=fishsaver /c" "Icon=fishsaver" "Name=TOLVA Fish Screensaver Settings"; do
    grep -qx "$line" "$desktop" || fail "the desktop entry lacks $line"
done

for size in 16 32 48 64 128 256; do
    icon="$local_root/share/icons/hicolor/${size}x${size}/apps/fishsaver.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon has another size"
done

xml="$local_root/share/xscreensaver/config/fishsaver.xml"
[ -f "$xml" ] || fail "the xscreensaver configuration was not installed"
python3 - "$xml" <<'EOF_PY' || fail "the xscreensaver configuration is not what xscreensaver reads"
import sys
import xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
assert root.tag == "screensaver" and root.get("name") == "fishsaver", root.attrib
assert [c.get("arg") for c in root.findall("command")] == ["--root"]
assert "fishsaver /c" in root.find("_description").text
EOF_PY
[ ! -e "$local_root/libexec/xscreensaver" ] || fail "a prefix other than /usr got xscreensaver's module folder"
grep -q 'programs: list of ~/.xscreensaver' "$stage/local.log" || fail "no word on how to add the program to xscreensaver"

# With the prefix /usr (a package), the program is also one of xscreensaver's display modules.
DESTDIR="$stage/package" cmake --install "$build" --prefix /usr >/dev/null
[ -x "$stage/package/usr/libexec/xscreensaver/fishsaver" ] ||
    fail "with prefix /usr the program is not in /usr/libexec/xscreensaver"
cmp -s "$stage/package/usr/libexec/xscreensaver/fishsaver" "$stage/package/usr/bin/fishsaver" ||
    fail "the module is not the program"
[ -f "$stage/package/usr/share/xscreensaver/config/fishsaver.xml" ] || fail "DESTDIR was not honoured"
echo "install: all files in place"
