#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The software centres' entry as the build made it: appstreamcli finds it valid (without the
# network: the screenshots are on the maker's home page, a build setting); its id names the file;
# its releases are the changelog's entries, versions and dates, newest first; its screenshots are
# pictures the project has (docs/); it launches a desktop entry the package installs.
#   metainfo.sh METAINFO SOURCE_DIR
set -euo pipefail
metainfo=$1
source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v appstreamcli >/dev/null || { echo "SKIP: appstreamcli (package appstream) is not installed"; exit 77; }
[ -f "$metainfo" ] || fail "the build made no $metainfo"

log=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $log"
echo "$log"
! grep -q '@[A-Z_]*@' "$metainfo" || fail "placeholders left in $metainfo: $(grep -o '@[A-Z_]*@' "$metainfo" | sort -u)"

id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the id $id does not name the file $(basename "$metainfo")"

# The changelog's dates as they are written there (the sign-off's own time zone).
expected=$(dpkg-parsechangelog -l "$source/debian/changelog" --format rfc822 --all |
  sed -n 's/^Version: //p; s/^Date: //p' | paste - - | while IFS=$'\t' read -r version date; do
    echo "$version $(date -u -d "${date% [+-][0-9][0-9][0-9][0-9]} UTC" +%F)"
  done)
made=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" | sed 's/.*version="\([^"]*\)" date="\([^"]*\)"/\1 \2/')
[ -n "$expected" ] || fail "no entries read from debian/changelog"
[ "$made" = "$expected" ] || fail "the releases are not the changelog's entries: $made; expected: $expected"

images=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$images" ] || fail "no screenshots"
for image in $images; do
  [ -f "$source/docs/$(basename "$image")" ] || fail "the screenshot $image is not one of docs/"
done
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$source/packaging/$launchable" ] || fail "it launches $launchable, which packaging/ does not hold"
echo "metainfo: $id valid, releases $(echo "$made" | cut -d' ' -f1 | paste -sd,) as in the changelog"
