# SPDX-License-Identifier: MIT
"""Shared drawing and image helpers for the fishsaver art scripts.

Every sprite is drawn with cairo at a multiple of its final size, shrunk by
box-averaging in premultiplied space, and then cut to a 1-bit mask at 50 %
coverage.  Kept pixels are un-premultiplied so their colour is the colour of
the shape and not a darkened blend; dropped pixels become (0, 0, 0, 0).
Everything here is deterministic: no clocks, no unseeded randomness.
"""

import math
import os

import cairo
import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
# The same strips, bubble and backdrops drawn at twice the design size, for
# large screens; same file names, in a folder of their own.
ASSETS_2X = os.path.join(ASSETS, "2x")
SIZES = (1, 2)
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

# The scene keys sprites on pure white; opaque pixels never use it.
NEAR_WHITE = (252, 253, 255)


def asset_path(*parts):
    return os.path.join(ASSETS, *parts)


def sized_asset_path(name, size):
    """Where the art of `name` drawn at `size` times the design size lives."""
    if size == 1:
        return asset_path(name)
    if size == 2:
        return os.path.join(ASSETS_2X, name)
    raise ValueError(f"no art at {size}x")


# ---------------------------------------------------------------- cairo ----

def new_canvas(width, height):
    """A transparent cairo ARGB surface and its context."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    return surface, ctx


def surface_to_premul(surface):
    """Premultiplied float RGBA array (0..1) of a cairo ARGB32 surface."""
    surface.flush()
    h, w = surface.get_height(), surface.get_width()
    stride = surface.get_stride()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)
    bgra = buf[:, : w * 4].reshape(h, w, 4).astype(np.float32) / 255.0
    return bgra[..., [2, 1, 0, 3]].copy()


def shrink(premul, factor):
    """Box-average a premultiplied array by an integer factor."""
    if factor == 1:
        return premul
    h, w, c = premul.shape
    return premul.reshape(h // factor, factor, w // factor, factor, c).mean(axis=(1, 3))


def cut_mask(premul, threshold=0.5):
    """Turn premultiplied float RGBA into 8-bit RGBA with alpha 0 or 255.

    Pixels whose coverage reaches the threshold become opaque with their
    un-premultiplied colour; the rest become transparent black.
    """
    alpha = premul[..., 3]
    keep = alpha >= threshold
    safe = np.where(alpha > 1e-6, alpha, 1.0)
    rgb = np.clip(premul[..., :3] / safe[..., None], 0.0, 1.0)
    out = np.zeros(premul.shape[:2] + (4,), dtype=np.uint8)
    out[..., :3] = np.where(keep[..., None], np.round(rgb * 255.0), 0).astype(np.uint8)
    out[..., 3] = np.where(keep, 255, 0).astype(np.uint8)
    return clamp_white(out)


def clamp_white(rgba):
    """Replace opaque near-whites by NEAR_WHITE so no pixel matches the key."""
    rgb = rgba[..., :3]
    hot = (rgb[..., 0] > 252) & (rgb[..., 1] > 252) & (rgb[..., 2] > 252)
    if rgba.shape[-1] == 4:
        hot &= rgba[..., 3] > 0
    rgba[hot, 0] = NEAR_WHITE[0]
    rgba[hot, 1] = NEAR_WHITE[1]
    rgba[hot, 2] = NEAR_WHITE[2]
    return rgba


def render_sprite(draw, width, height, scale, flip=False, size=1):
    """Draw one sprite frame at `scale` times its output size and cut its mask.

    `draw(ctx)` works in design-pixel units of a width x height frame; the
    context is already scaled.  `size` makes the frame that many times the
    design size (width * size by height * size), drawn from the same vectors.
    """
    surface, ctx = new_canvas(width * size * scale, height * size * scale)
    ctx.scale(scale * size, scale * size)
    draw(ctx)
    premul = shrink(surface_to_premul(surface), scale)
    if flip:
        premul = premul[:, ::-1]
    frame = cut_mask(premul)
    # The scene takes its key colour from the bottom-left pixel.
    frame[-1, 0] = 0
    return frame


def make_strip(frames):
    return np.concatenate(frames, axis=1)


def save_rgba(array, path):
    Image.fromarray(array, "RGBA").save(path, optimize=True)


# ------------------------------------------------------------- geometry ----

def smooth_closed(ctx, pts, tension=1.0):
    """Closed Catmull-Rom curve through pts, as cairo bezier segments."""
    n = len(pts)
    ctx.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6.0, p1[1] + (p2[1] - p0[1]) * tension / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6.0, p2[1] - (p3[1] - p1[1]) * tension / 6.0)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    ctx.close_path()


def smooth_open(ctx, pts, tension=1.0, move=True):
    """Open Catmull-Rom curve through pts (end points repeated)."""
    n = len(pts)
    if move:
        ctx.move_to(*pts[0])
    else:
        ctx.line_to(*pts[0])
    for i in range(n - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6.0, p1[1] + (p2[1] - p0[1]) * tension / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6.0, p2[1] - (p3[1] - p1[1]) * tension / 6.0)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(lerp(a, b, t) for a, b in zip(c1, c2))


def rgb(hexstr):
    hexstr = hexstr.lstrip("#")
    return tuple(int(hexstr[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def darker(c, f=0.55):
    return tuple(x * f for x in c)


def lighter(c, f=0.5):
    return tuple(x + (1.0 - x) * f for x in c)


def set_rgb(ctx, c, a=1.0):
    ctx.set_source_rgba(c[0], c[1], c[2], a)


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c, *a in stops:
        g.add_color_stop_rgba(off, c[0], c[1], c[2], a[0] if a else 1.0)
    return g


def radial(cx0, cy0, r0, cx1, cy1, r1, stops):
    g = cairo.RadialGradient(cx0, cy0, r0, cx1, cy1, r1)
    for off, c, *a in stops:
        g.add_color_stop_rgba(off, c[0], c[1], c[2], a[0] if a else 1.0)
    return g


# ------------------------------------------------------- palette images ----

def quantize_dithered(img, colors=256):
    """Median-cut palette, then Floyd-Steinberg against that palette."""
    img = img.convert("RGB")
    palette_img = img.quantize(colors=colors, method=Image.Quantize.MEDIANCUT)
    return img.quantize(palette=palette_img, dither=Image.Dither.FLOYDSTEINBERG)


def pad_palette(pimg, entries=256):
    """Pad a P image's palette to `entries` colours so PNG stores 8-bit indices
    (or 4-bit for 16); unused entries are black."""
    pal = pimg.getpalette()[: entries * 3]
    pal = pal + [0] * (entries * 3 - len(pal))
    pimg.putpalette(pal)
    return pimg


def save_palette(pimg, path, bits=8):
    pad_palette(pimg, 1 << bits)
    pimg.save(path, optimize=False, bits=bits)


def palette_image(index_array, palette):
    """P image from an index array and a list of RGB tuples."""
    img = Image.fromarray(index_array.astype(np.uint8), "P")
    flat = [v for c in palette for v in c]
    img.putpalette(flat)
    return img


# ---------------------------------------------------------------- noise ----

# Octaves whose cells are at most this many design pixels are texture: at a
# larger size they get one finer octave of their own (see sample_noise).
DETAIL_CELL = 8


def noise_grids(rng, width, height, cell, octaves=4):
    """The random grids of fractal value noise over a width x height design
    area: one (grid, cell) pair per octave, each octave half the cell of the
    one before.  The draws depend only on the design size, so the noise is
    the same field whatever size it is sampled at."""
    grids = []
    for _ in range(octaves):
        gw = max(2, int(math.ceil(width / cell)) + 3)
        gh = max(2, int(math.ceil(height / cell)) + 3)
        grids.append((rng.random((gh, gw)).astype(np.float32), cell))
        cell = max(1, cell // 2)
    return grids


def _upsample(grid, cell, width, height):
    """Bicubic interpolation of a grid with `cell` pixels between samples,
    cropped to width x height starting one cell in."""
    gh, gw = grid.shape
    img = Image.fromarray(grid, "F").resize((gw * cell, gh * cell), Image.BICUBIC)
    return np.asarray(img)[cell: cell + height, cell: cell + width]


def sample_noise(grids, width, height, persistence=0.5, size=1, detail=None):
    """Noise in 0..1 from noise_grids(), width * size by height * size pixels.

    At size 1 each grid sample lies `cell` pixels from the next; at size 2
    the same grids are interpolated twice as finely, so pixel (2i, 2j) and
    its three neighbours straddle design pixel (i, j).  Where the finest
    octave was texture (cells up to DETAIL_CELL), `detail` (a generator of
    its own, so the main draws stay those of size 1) adds one octave of half
    that cell: finer grain, not the same grain blurred."""
    out_w, out_h = width * size, height * size
    total = np.zeros((out_h, out_w), dtype=np.float32)
    amp, norm = 1.0, 0.0
    for grid, cell in grids:
        total += amp * _upsample(grid, cell * size, out_w, out_h)
        norm += amp
        amp *= persistence
    finest = grids[-1][1]
    if size > 1 and detail is not None and finest <= DETAIL_CELL:
        cell = max(1, finest * size // 2)
        gw = int(math.ceil(out_w / cell)) + 3
        gh = int(math.ceil(out_h / cell)) + 3
        extra = detail.random((gh, gw)).astype(np.float32)
        total += amp * (_upsample(extra, cell, out_w, out_h) - 0.5)
    return np.clip(total / norm, 0.0, 1.0)


def value_noise(rng, width, height, cell, octaves=4, persistence=0.5, size=1, detail=None):
    """Fractal value noise in 0..1, made by bicubic upscaling of random grids:
    over a width x height design area, sampled at `size` times its pixels."""
    return sample_noise(noise_grids(rng, width, height, cell, octaves), width, height,
                        persistence, size, detail)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def rounded_rect(ctx, x, y, w, h, r):
    """Adds a rectangle with corners of radius r to the path."""
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()
