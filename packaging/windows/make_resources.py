#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Make the two files of the Windows resources that need a Windows format.

  fishsaver.ico   the program's icon "MAINICON": 16, 32 and 48 pixels as 32-bit images with
                  a 1-bit mask, 256 pixels as PNG, from assets/icons/
  screenshot.bmp  the preview picture "SCREENSHOT", 150 x 113 in 256 colours, from
                  assets/screenshot.png

Both are committed, so building the program needs no Python; run this again after the art
changes. The output is the same, byte for byte, at every run.

Usage: packaging/windows/make_resources.py
"""

import io
import os
import struct

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")


def icon_image_bmp(image):
    """One icon image as Windows keeps it: a BITMAPINFOHEADER of twice the height, the 32-bit
    colours bottom-up, then the 1-bit mask bottom-up (set bits are transparent)."""
    rgba = image.convert("RGBA")
    w, h = rgba.size
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = bytearray()
    mask = bytearray()
    mask_row_bytes = ((w + 31) // 32) * 4
    for y in reversed(range(h)):
        bits = bytearray(mask_row_bytes)
        for x in range(w):
            r, g, b, a = rgba.getpixel((x, y))
            colours += bytes((b, g, r, a))
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(colours) + bytes(mask)


def icon_image_png(image):
    out = io.BytesIO()
    image.convert("RGBA").save(out, format="PNG", optimize=True)
    return out.getvalue()


def write_icon(path):
    entries = []
    for size in (16, 32, 48, 256):
        image = Image.open(os.path.join(ASSETS, "icons", f"fishsaver-{size}.png"))
        data = icon_image_png(image) if size >= 256 else icon_image_bmp(image)
        entries.append((size, data))
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    body = b""
    for size, data in entries:
        side = 0 if size >= 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        body += data
    with open(path, "wb") as f:
        f.write(directory + body)


def write_screenshot(path):
    image = Image.open(os.path.join(ASSETS, "screenshot.png"))
    assert image.size == (150, 113) and image.mode == "P", "the screenshot is 150 x 113 in 256 colours"
    image.save(path, format="BMP")


def main():
    write_icon(os.path.join(HERE, "fishsaver.ico"))
    write_screenshot(os.path.join(HERE, "screenshot.bmp"))


if __name__ == "__main__":
    main()
