#!/usr/bin/python3
"""Contact sheet of every strip at 2x over mid-blue water, for looking at.

Usage: contact_sheet.py [OUT.png] [--scale N]
Not an asset: the picture goes to /tmp/contact.png by default.
"""

import argparse
import os

from PIL import Image, ImageDraw

from artlib import asset_path

STRIPS = [f"fish{i}.png" for i in range(1, 12)] + ["submarine.png", "diver.png"]
FRAMES = {"fish1.png": 4, "fish2.png": 5, "fish3.png": 3, "fish4.png": 3, "fish5.png": 5,
          "fish6.png": 3, "fish7.png": 8, "fish8.png": 5, "fish9.png": 8, "fish10.png": 9,
          "fish11.png": 9, "submarine.png": 2, "diver.png": 3}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out", nargs="?", default="/tmp/contact.png")
    ap.add_argument("--scale", type=int, default=2)
    ap.add_argument("--only", nargs="*", default=None)
    args = ap.parse_args()
    names = args.only or STRIPS
    rows = []
    for name in names:
        strip = Image.open(asset_path(name)).convert("RGBA")
        n = FRAMES[name]
        fw = strip.width // n
        gap = 6
        row = Image.new("RGBA", ((fw + gap) * n * args.scale, strip.height * args.scale + 14),
                        (38, 92, 150, 255))
        for i in range(n):
            fr = strip.crop((i * fw, 0, (i + 1) * fw, strip.height))
            fr = fr.resize((fw * args.scale, strip.height * args.scale), Image.NEAREST)
            row.alpha_composite(fr, (i * (fw + gap) * args.scale, 14))
        ImageDraw.Draw(row).text((2, 1), name, fill=(255, 255, 255, 255))
        rows.append(row)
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
