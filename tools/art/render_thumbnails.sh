#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rebuilds thumbnails.png and screenshot.png from the program's own render of the scene over each
# built-in backdrop (frame 160 with a fixed seed, default settings otherwise).
# Usage: tools/art/render_thumbnails.sh [path/to/fishsaver]   (default: build/src/app/fishsaver)
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/src/app/fishsaver}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for index in 0 1 2; do
  mkdir -p "$work/config$index"
  printf '[Settings]\nBackground=%s\n' "$index" >"$work/config$index/OrlaniSaver.ini"
  XDG_CONFIG_HOME=$work/config$index "$bin" --render "$work/out$index" --frames 160 --seed 49530250 >/dev/null
  cp "$work/out$index/frame-0160.png" "$work/scene$((index + 1)).png"
done
/usr/bin/python3 tools/art/thumbnails.py --from-render "$work"
