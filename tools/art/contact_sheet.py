#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Contact sheet of the strips over mid-blue water, for looking at.

Usage: contact_sheet.py [OUT.png] [--scale N] [--size 1|2] [--compare] [--only NAME ...]

--size 2 shows the art drawn at twice the design size (assets/2x/).
--compare shows, frame by frame, the design-size frame enlarged 2x beside
the 2x frame at 1:1 (both then zoomed by --scale).
Not an asset: the picture goes to /tmp/contact.png by default.
"""

import argparse
import os

from PIL import Image, ImageDraw

from artlib import sized_asset_path

STRIPS = [f"fish{i}.png" for i in range(1, 12)] + ["submarine.png", "diver.png"]
FRAMES = {"fish1.png": 4, "fish2.png": 5, "fish3.png": 3, "fish4.png": 3, "fish5.png": 5,
          "fish6.png": 3, "fish7.png": 8, "fish8.png": 5, "fish9.png": 8, "fish10.png": 9,
          "fish11.png": 9, "submarine.png": 2, "diver.png": 3}
WATER = (38, 92, 150, 255)


def frames_of(name, size):
    strip = Image.open(sized_asset_path(name, size)).convert("RGBA")
    n = FRAMES[name]
    fw = strip.width // n
    return [strip.crop((i * fw, 0, (i + 1) * fw, strip.height)) for i in range(n)]


def zoom(img, factor):
    return img.resize((img.width * factor, img.height * factor), Image.NEAREST)


def row_of(name, tiles, scale):
    gap = 6 * scale
    width = sum(t.width * scale + gap for t in tiles)
    height = max(t.height for t in tiles) * scale
    row = Image.new("RGBA", (width, height + 14), WATER)
    x = 0
    for t in tiles:
        row.alpha_composite(zoom(t, scale), (x, 14))
        x += t.width * scale + gap
    ImageDraw.Draw(row).text((2, 1), name, fill=(255, 255, 255, 255))
    return row


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out", nargs="?", default="/tmp/contact.png")
    ap.add_argument("--scale", type=int, default=2)
    ap.add_argument("--size", type=int, default=1, choices=(1, 2))
    ap.add_argument("--compare", action="store_true")
    ap.add_argument("--only", nargs="*", default=None)
    args = ap.parse_args()
    rows = []
    for name in args.only or STRIPS:
        if args.compare:
            tiles = []
            for small, big in zip(frames_of(name, 1), frames_of(name, 2)):
                tiles += [zoom(small, 2), big]
            label = f"{name}: 1x enlarged 2x | 2x"
        else:
            tiles = frames_of(name, args.size)
            label = name if args.size == 1 else f"2x/{name}"
        rows.append(row_of(label, tiles, args.scale))
    width = max(r.width for r in rows)
    height = sum(r.height + 4 for r in rows)
    sheet = Image.new("RGBA", (width, height), (20, 50, 90, 255))
    y = 0
    for r in rows:
        sheet.alpha_composite(r, (0, y))
        y += r.height + 4
    sheet.convert("RGB").save(args.out)
    print(args.out, sheet.size)


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    main()
