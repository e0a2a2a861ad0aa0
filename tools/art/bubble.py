#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draw the rising bubble column (assets/bubble.png, and at twice the design
size assets/2x/bubble.png).

The scene draws this picture with pure white as its transparent colour, so
a bubble's pixel is either exactly white (see-through) or an opaque bubble
colour: there is no soft edge blended toward white, which would show as a
pale halo over dark water.  Bubbles grow as they rise, as real ones do.
Each bubble is a pale blue rim with a clear middle, a bright highlight and
a faint reflection at the bottom.
"""

import os
import sys

import numpy as np
from PIL import Image

from artlib import ASSETS_2X, SIZES, save_palette, sized_asset_path

WIDTH, HEIGHT = 50, 178
SS = 8

# (centre x, centre y, diameter) from the top; eight bubbles, 4 to 16 px.
BUBBLES = [(24, 11, 16), (31, 34, 14), (19, 57, 12), (27, 79, 10), (22, 100, 9),
           (28, 121, 7), (23, 142, 6), (26, 163, 4)]


def render(size=1):
    """The column as RGB at `size` times the design size: every pixel is
    pure white or a bubble colour."""
    height, width, ss = HEIGHT * size, WIDTH * size, SS * size
    # Sample points in design pixels: SS per design pixel at every size.
    ys, xs = np.mgrid[0:height * SS, 0:width * SS].astype(np.float32)
    xs = (xs + 0.5) / ss
    ys = (ys + 0.5) / ss
    cover = np.zeros((height * SS, width * SS), np.float32)
    colour = np.zeros((height * SS, width * SS, 3), np.float32)
    clear = np.zeros((height * SS, width * SS), np.float32)
    for cx, cy, d in BUBBLES:
        r = d / 2.0
        dx, dy = xs - cx, ys - cy
        dist = np.sqrt(dx * dx + dy * dy) / r
        inside = dist <= 1.0
        # Rim: darker pale blue at the edge, paler inward.
        rim = np.clip((dist - 0.45) / 0.55, 0, 1)
        c = np.stack([0.62 + 0.2 * (1 - rim), 0.80 + 0.12 * (1 - rim), 0.95 + 0.04 * (1 - rim)], -1)
        # Light from the upper left.
        shade = np.clip(-(dx + dy) / (r * 2.0), -0.5, 0.5)
        c = c + shade[..., None] * 0.12
        # A bright highlight up-left and a soft glint low-right.
        hl = np.sqrt((dx + r * 0.38) ** 2 + (dy + r * 0.38) ** 2) / r
        c = np.where((hl < 0.26)[..., None], np.array([0.985, 0.99, 1.0]), c)
        gl = np.sqrt((dx - r * 0.3) ** 2 + (dy - r * 0.42) ** 2) / r
        c = np.where(((gl < 0.2) & (d >= 12))[..., None], np.array([0.85, 0.94, 1.0]), c)
        cover = np.where(inside, 1.0, cover)
        colour = np.where(inside[..., None], c, colour)
        # Bigger bubbles are clear in the middle: the water shows through.
        if d >= 12:
            hole = (dist < 0.62) & (hl >= 0.26) & (gl >= 0.2)
            clear = np.where(hole, 1.0, clear)
    cov = cover.reshape(height, SS, width, SS).mean(axis=(1, 3))
    clr = clear.reshape(height, SS, width, SS).mean(axis=(1, 3))
    col = colour.reshape(height, SS, width, SS, 3).sum(axis=(1, 3)) / np.maximum(
        cover.reshape(height, SS, width, SS).sum(axis=(1, 3)), 1e-6)[..., None]
    opaque = (cov >= 0.5) & (clr < 0.5)
    rgb = np.full((height, width, 3), 255, np.uint8)
    c8 = np.clip(np.round(col * 255), 0, 254).astype(np.uint8)
    rgb[opaque] = c8[opaque]
    return rgb


def palette_picture(rgb):
    """8-bit palette picture of an RGB column: the key white is entry 0, then
    the bubble colours, exactly when there are fewer than 256 of them (as at
    the design size), else a median-cut palette of them.  Bubble pixels are
    small flat-shaded discs, so nearest colours show no bands; no bubble
    colour can become white, as every one is an average of colours below it."""
    flat = rgb.reshape(-1, 3)
    bubble = ~(flat == 255).all(-1)
    colours = sorted({tuple(int(v) for v in p) for p in flat[bubble]})
    if len(colours) < 256:
        lookup = {c: i + 1 for i, c in enumerate(colours)}
        idx = np.zeros(len(flat), np.uint8)
        idx[bubble] = [lookup[tuple(int(v) for v in p)] for p in flat[bubble]]
    else:
        pixels = Image.fromarray(flat[bubble][None, :, :], "RGB")
        reduced = pixels.quantize(colors=255, method=Image.Quantize.MEDIANCUT)
        colours = [tuple(reduced.getpalette()[i * 3:i * 3 + 3]) for i in range(255)]
        idx = np.zeros(len(flat), np.uint8)
        idx[bubble] = np.asarray(reduced)[0].astype(np.uint8) + 1
    palette = [(255, 255, 255)] + colours
    p = Image.fromarray(idx.reshape(rgb.shape[:2]), "P")
    p.putpalette([v for c in palette for v in c])
    return p


def main(argv):
    os.makedirs(ASSETS_2X, exist_ok=True)
    for size in SIZES:
        save_palette(palette_picture(render(size)), sized_asset_path("bubble.png", size))


if __name__ == "__main__":
    main(sys.argv)
