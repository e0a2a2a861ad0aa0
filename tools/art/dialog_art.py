#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draw the settings dialog's pictures and the application icons.

speedscale.png  170x16, blue wedge on white (the speed track's scale)
folder.png      13x13, 16 colours, open folder with a curved arrow on magenta
donate.png      238x94, our own "Donate" badge on the dialog's button face
icon.png        32x32, 16 colours, striped fish on dark water with bubbles
icons/fishsaver-N.png  RGBA desktop icons, the same motif drawn at each size
"""

import math
import os
import sys

import cairo
import numpy as np
from PIL import Image

from artlib import (rounded_rect, asset_path, linear, new_canvas, palette_image, radial, rgb, save_palette,
                    set_rgb, shrink, smooth_closed, surface_to_premul)

# The donate badge's ground: the light button face colour of a Qt dialog.
# The button takes the glyph's bottom-left colour as transparent.
DONATE_KEY = (239, 239, 239)
ICON_SIZES = (16, 32, 48, 64, 128, 256)


# ------------------------------------------------------------ speed scale ----

def wedge_height(col):
    """Height of the wedge in column col: 1 over the first 7 columns, then one
    more every 12 columns, 15 over the last 7."""
    if col < 7:
        return 1
    return min(15, 2 + (col - 7) // 12)


def speedscale():
    idx = np.zeros((16, 170), np.uint8)  # 0 = white
    for col in range(170):
        h = wedge_height(col)
        idx[15 - h:15, col] = 1  # stands on row 14; row 15 stays white
    return palette_image(idx, [(255, 255, 255), (0, 0, 255)])


# ----------------------------------------------------------------- folder ----

FOLDER_ROWS = [
    "MMMMMMMMMMMMM",
    "MMMMMMGGGMMMM",
    "MMMMMGMMMGMMM",
    "MMMMMGMGGGGGM",
    "MKKKMMMMGGGMM",
    "KYYYKKKKKGMMM",
    "KYLLLLLLLKMMM",
    "KYLKKKKKKKKKK",
    "KYKHHHHHHHHKM",
    "KYKWWWWWWWKMM",
    "KKWWWWWWWWKMM",
    "MKKKKKKKKKKMM",
    "MMMMMMMMMMMMM",
]
FOLDER_COLOURS = {"M": (255, 0, 255), "K": (0, 0, 0), "L": (255, 236, 140), "Y": (214, 168, 24),
                  "W": (250, 206, 60), "H": (255, 240, 160), "G": (0, 128, 0)}


def folder():
    keys = list(FOLDER_COLOURS)
    idx = np.array([[keys.index(ch) for ch in row] for row in FOLDER_ROWS], np.uint8)
    return palette_image(idx, [FOLDER_COLOURS[k] for k in keys])


# ----------------------------------------------------------------- donate ----

def heart(ctx, cx, cy, s):
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.3, cy, cx - s * 0.9, cy - s * 1.1, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.9, cy - s * 1.1, cx + s * 1.3, cy, cx, cy + s * 0.9)
    ctx.close_path()


def text_centered(ctx, text, cx, baseline, size, bold=True):
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(text)
    ctx.move_to(cx - ext.x_advance / 2, baseline)
    ctx.text_path(text)


def donate():
    scale = 4
    surface, ctx = new_canvas(238 * scale, 94 * scale)
    ctx.scale(scale, scale)
    ctx.set_source_rgb(*(c / 255 for c in DONATE_KEY))
    ctx.paint()
    # Soft drop shadow, then the button: deep sea to teal, glossy on top.
    rounded_rect(ctx, 8, 8, 224, 62, 18)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    rounded_rect(ctx, 6, 5, 224, 62, 18)
    ctx.set_source(linear(0, 5, 0, 67, [(0, rgb("2aa9b8")), (0.5, rgb("137f9a")), (1, rgb("0b5670"))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb("083c50"))
    ctx.set_line_width(1.2)
    ctx.stroke()
    rounded_rect(ctx, 10, 7.5, 216, 26, 13)
    ctx.set_source(linear(0, 7, 0, 34, [(0, (1, 1, 1), 0.5), (1, (1, 1, 1), 0.05)]))
    ctx.fill()
    # A few bubbles rising on the right of the button.
    for x, y, r in ((206, 52, 3.2), (214, 40, 2.4), (208, 28, 1.8), (218, 22, 1.4)):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(0.85, 0.97, 1.0, 0.75)
        ctx.set_line_width(0.9)
        ctx.stroke()
    # Heart, then the word.
    heart(ctx, 38, 37, 13)
    ctx.set_source(radial(34, 31, 1, 38, 37, 16, [(0, rgb("ff8a80")), (0.6, rgb("f0443a")), (1, rgb("b81e1e"))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb("5a0c0c"))
    ctx.set_line_width(1.0)
    ctx.stroke()
    text_centered(ctx, "Donate", 128, 47, 30)
    path = ctx.copy_path()
    ctx.save()
    ctx.translate(1.2, 1.6)
    ctx.new_path()
    ctx.append_path(path)
    ctx.set_source_rgba(0.02, 0.16, 0.24, 0.55)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    ctx.append_path(path)
    ctx.set_source_rgb(0.99, 0.99, 0.98)
    ctx.fill()
    # Line of thanks under the button.
    text_centered(ctx, "Thank you for keeping the fish swimming!", 119, 86, 9.5, bold=False)
    ctx.set_source_rgb(*rgb("2c3e50"))
    ctx.fill()
    arr = shrink(surface_to_premul(surface), scale)  # opaque everywhere
    rgb8 = np.round(np.clip(arr[..., :3], 0, 1) * 255).astype(np.uint8)
    return quantize_keyed(rgb8, DONATE_KEY)


def quantize_keyed(rgb8, key):
    """256-colour image whose ground is exactly `key` and nothing else is."""
    ground = (rgb8 == np.array(key, np.uint8)).all(-1)
    img = Image.fromarray(rgb8, "RGB")
    q = img.quantize(colors=255, method=Image.Quantize.MEDIANCUT)
    idx = np.array(q, np.uint8)
    pal = q.getpalette()[: 255 * 3]
    pal += [0] * (255 * 3 - len(pal))
    for i in range(255):
        if tuple(pal[i * 3:i * 3 + 3]) == tuple(key):
            pal[i * 3:i * 3 + 3] = [max(0, v - 1) for v in key]
    idx[ground] = 255
    return palette_image(idx, [tuple(pal[i * 3:i * 3 + 3]) for i in range(255)] + [tuple(key)])


# ------------------------------------------------------------------- icons ----

def draw_icon(ctx, size, tile):
    """Red and white striped fish on dark water; detail follows the size."""
    s = size / 32.0
    if tile:
        ctx.set_source(linear(0, 0, 0, size, [(0, rgb("1d4f8f")), (1, rgb("071c40"))]))
        if size <= 32:
            ctx.rectangle(0, 0, size, size)
        else:
            r = size * 0.18
            rounded_rect(ctx, size * 0.03, size * 0.03, size * 0.94, size * 0.94, r)
        ctx.fill()
        # Light from above.
        if size >= 48:
            rounded_rect(ctx, size * 0.03, size * 0.03, size * 0.94, size * 0.94, size * 0.18)
            ctx.set_source(radial(size * 0.4, 0, 0, size * 0.4, 0, size * 0.8,
                                  [(0, rgb("6ab8e8"), 0.45), (1, rgb("6ab8e8"), 0.0)]))
            ctx.fill()
    # Bubbles.
    bubbles = [(25.5, 8.5, 2.6), (28.5, 3.6, 1.7)]
    if size >= 32:
        bubbles.append((22.2, 3.2, 1.3))
    if size >= 64:
        bubbles.append((26.8, 13.2, 1.0))
    for bx, by, br in bubbles:
        ctx.arc(bx * s, by * s, br * s, 0, 2 * math.pi)
        ctx.set_source_rgb(*rgb("a8dcff"))
        ctx.set_line_width(max(1.0, 0.9 * s))
        ctx.stroke()
        if size >= 48:
            ctx.arc((bx - br * 0.35) * s, (by - br * 0.35) * s, br * 0.3 * s, 0, 2 * math.pi)
            ctx.set_source_rgb(0.95, 0.98, 1.0)
            ctx.fill()
    # Fish: body, tail, fins; stripes clipped to the body.
    outline_w = max(1.0, 0.8 * s)
    tail = [(4.5, 12.5), (10.5, 18.5), (4.5, 24.5), (6.5, 18.5)]
    smooth_closed(ctx, [(x * s, y * s) for x, y in tail], 0.4)
    ctx.set_source_rgb(*rgb("e02828"))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb("3a0606"))
    ctx.set_line_width(outline_w)
    ctx.stroke()
    dorsal = [(13, 12.5), (17, 8.2), (22, 10.5), (20, 12.5)]
    smooth_closed(ctx, [(x * s, y * s) for x, y in dorsal], 0.5)
    ctx.set_source_rgb(*rgb("e02828"))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rgb("3a0606"))
    ctx.stroke()
    body = [(9, 18.5), (14, 12.8), (21, 11.6), (27, 14.5), (29.5, 18.5), (27, 22.5), (20, 25.2), (13, 24)]
    smooth_closed(ctx, [(x * s, y * s) for x, y in body])
    path = ctx.copy_path()
    ctx.set_source(linear(0, 11 * s, 0, 25 * s, [(0, rgb("ff5a4a")), (0.6, rgb("e01e1e")), (1, rgb("a01010"))]))
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    stripes = (12.5, 17.5, 22.5) if size >= 24 else (13.5, 20.5)
    width = 2.3 if size >= 24 else 3.0
    for x in stripes:
        ctx.move_to((x - width / 2 + 0.8) * s, 10 * s)
        ctx.line_to((x + width / 2 + 0.8) * s, 10 * s)
        ctx.line_to((x + width / 2 - 0.8) * s, 27 * s)
        ctx.line_to((x - width / 2 - 0.8) * s, 27 * s)
        ctx.close_path()
    ctx.set_source_rgb(0.98, 0.97, 0.95)
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    ctx.set_source_rgb(*rgb("3a0606"))
    ctx.set_line_width(outline_w)
    ctx.stroke()
    # Eye.
    ex, ey = 25.2 * s, 17.0 * s
    er = max(1.0, 1.5 * s)
    ctx.arc(ex, ey, er, 0, 2 * math.pi)
    ctx.set_source_rgb(0.05, 0.05, 0.08)
    ctx.fill()
    if size >= 32:
        ctx.arc(ex - er * 0.35, ey - er * 0.35, er * 0.4, 0, 2 * math.pi)
        ctx.set_source_rgb(0.97, 0.98, 1.0)
        ctx.fill()


def render_icon(size, tile=True):
    scale = 8 if size <= 64 else 4
    surface, ctx = new_canvas(size * scale, size * scale)
    ctx.scale(scale, scale)
    draw_icon(ctx, size, tile)
    premul = shrink(surface_to_premul(surface), scale)
    a = premul[..., 3:4]
    colour = np.where(a > 1e-6, premul[..., :3] / np.maximum(a, 1e-6), 0)
    out = np.zeros((size, size, 4), np.uint8)
    out[..., :3] = np.round(np.clip(colour, 0, 1) * 255)
    out[..., 3] = np.round(np.clip(a[..., 0], 0, 1) * 255)
    out[out[..., 3] == 0, :3] = 0
    return out


def icon16colours():
    rgba = render_icon(32)
    img = Image.fromarray(rgba[..., :3], "RGB")
    return img.quantize(colors=16, method=Image.Quantize.MEDIANCUT, kmeans=4)


def main(argv):
    save_palette(speedscale(), asset_path("speedscale.png"))
    save_palette(folder(), asset_path("folder.png"), bits=4)
    save_palette(donate(), asset_path("donate.png"))
    save_palette(icon16colours(), asset_path("icon.png"), bits=4)
    os.makedirs(asset_path("icons"), exist_ok=True)
    for size in ICON_SIZES:
        Image.fromarray(render_icon(size), "RGBA").save(asset_path("icons", f"fishsaver-{size}.png"),
                                                        optimize=True)


if __name__ == "__main__":
    main(sys.argv)
