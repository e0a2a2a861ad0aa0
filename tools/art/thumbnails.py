#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Make the dialog's scene thumbnails and the host's preview screenshot.

thumbnails.png  450x113 RGB: three 150x113 pictures of the scene over
                backdrops 1, 2 and 3, with colours that survive 16-bit
                (RGB555) storage exactly.
screenshot.png  150x113, 256 colours: the first thumbnail, dithered.

By default the scene is composed here from the assets (a still of the
saver: backdrop stretched to 800x600, fish, submarine, diver, bubbles).
With --from-render DIR it instead reduces DIR/scene1.png .. scene3.png,
full-size frames rendered by the program itself.
"""

import argparse
import os
import sys

import numpy as np
from PIL import Image

from artlib import asset_path, quantize_dithered, save_palette

SCREEN = (800, 600)
THUMB = (150, 113)

# Strip, frame count, frame shown, position: a moment of the running saver.
STILL = [
    ("fish1.png", 4, 1, (430, 38)),
    ("fish2.png", 5, 2, (640, 120)),
    ("fish3.png", 3, 0, (70, 140)),
    ("fish4.png", 3, 1, (230, 205)),
    ("fish5.png", 5, 3, (560, 290)),
    ("fish6.png", 3, 0, (40, 330)),
    ("fish7.png", 8, 2, (300, 350)),
    ("fish8.png", 5, 1, (690, 395)),
    ("fish9.png", 8, 4, (170, 420)),
    ("fish10.png", 9, 2, (500, 150)),
    ("fish11.png", 9, 5, (470, 420)),
    ("submarine.png", 2, 0, (320, 480)),
    ("diver.png", 3, 1, (40, 12)),
]
BUBBLE_AT = (610, 250)


def strip_frame(name, count, index):
    strip = Image.open(asset_path(name)).convert("RGBA")
    fw = strip.width // count
    return strip.crop((index * fw, 0, (index + 1) * fw, strip.height))


def compose_scene(background_index, still=STILL, bubble_at=BUBBLE_AT):
    """An 800x600 still of the saver over one of the built-in backdrops."""
    bg = Image.open(asset_path(f"background{background_index}.png")).convert("RGB")
    scene = bg.resize(SCREEN, Image.BILINEAR).convert("RGBA")
    for name, count, index, pos in still:
        # Sprites are cut 1-bit: alpha is 0 or 255, so this is a masked copy.
        scene.alpha_composite(strip_frame(name, count, index), pos)
    bubble = Image.open(asset_path("bubble.png")).convert("RGB")
    arr = np.array(bubble)
    alpha = np.where((arr == 255).all(-1), 0, 255).astype(np.uint8)
    scene.alpha_composite(Image.fromarray(np.dstack([arr, alpha]), "RGBA"), bubble_at)
    return scene.convert("RGB")


BAYER4 = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]], np.float32) / 16.0 - 0.5


def to_rgb555(img):
    """Reduce to 5 bits a channel (ordered dither against banding) and widen
    back to 8 bits by copying the high bits into the low ones."""
    a = np.asarray(img, np.float32)
    h, w = a.shape[:2]
    d = np.tile(BAYER4, (h // 4 + 1, w // 4 + 1))[:h, :w, None]
    q = np.clip(np.floor(a * 31.0 / 255.0 + 0.5 + d * 0.9), 0, 31).astype(np.uint8)
    return Image.fromarray((q << 3) | (q >> 2), "RGB")


def reduce(scene):
    return to_rgb555(scene.resize(THUMB, Image.LANCZOS))


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--from-render", metavar="DIR",
                    help="reduce DIR/scene1.png..scene3.png instead of composing the scene here")
    args = ap.parse_args(argv[1:])
    if args.from_render:
        scenes = [Image.open(os.path.join(args.from_render, f"scene{i}.png")).convert("RGB") for i in (1, 2, 3)]
    else:
        scenes = [compose_scene(i) for i in (1, 2, 3)]
    thumbs = [reduce(s) for s in scenes]
    sheet = Image.new("RGB", (THUMB[0] * 3, THUMB[1]))
    for i, t in enumerate(thumbs):
        sheet.paste(t, (i * THUMB[0], 0))
    sheet.save(asset_path("thumbnails.png"), optimize=True)
    save_palette(quantize_dithered(thumbs[0]), asset_path("screenshot.png"))


if __name__ == "__main__":
    main(sys.argv)
