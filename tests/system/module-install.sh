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
python3 - "$xml" >"$stage/page-options" <<'EOF_PY' || fail "the xscreensaver configuration is not what xscreensaver reads"
import sys
import xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
assert root.tag == "screensaver" and root.get("name") == "fishsaver", root.attrib
assert [c.get("arg") for c in root.findall("command")] == ["--root"]
assert "fishsaver /c" in root.find("_description").text
# The page's defaults are the settings file's (speed 2, everything shown, backdrop 1): a control
# left at its default adds no option.
speed = root.find(".//number[@id='speed']")
assert (speed.get("type"), speed.get("low"), speed.get("high"), speed.get("default")) == ("slider", "1", "10", "2")
flags = {b.get("id"): b for b in root.iter("boolean")}
for on in ("sound", "bubbles", "submarine", "diver"):
    assert flags[on].get("arg-unset") == "--no-" + on and flags[on].get("arg-set") is None, on
assert flags["showfps"].get("arg-set") == "--fps"
options = root.find(".//select[@id='background']").findall("option")
assert options[0].get("arg-set") is None and [o.get("arg-set") for o in options[1:]] == [
    "--background 2", "--background 3", "--background random"]
# Every option the page can write, for the check below.
for e in root.iter():
    for key in ("arg", "arg-set", "arg-unset"):
        if e.get(key) and e.tag != "command":
            print(e.get(key).replace("%", "5" if e.tag == "number" else "x"))
EOF_PY
# The program takes every option its page writes.
while read -r -a option; do
    env -u DISPLAY XDG_CONFIG_HOME="$stage/config" "$local_root/bin/fishsaver" --render "$stage/frames" --frames 1 "${option[@]}" >/dev/null 2>"$stage/err" ||
        fail "the program refuses the page's ${option[*]}: $(cat "$stage/err")"
done <"$stage/page-options"
[ "$(wc -l <"$stage/page-options")" -ge 10 ] || fail "the page writes too few options: $(cat "$stage/page-options")"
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
