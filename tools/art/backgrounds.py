#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Paint the three built-in backdrops (assets/background1..3.png, and at twice
the design size assets/2x/background1..3.png).

The scene stretches a backdrop over the whole 800x600 screen without keeping
its proportions, so each one is painted at 800x600 as it will be seen and
then resampled to its stored size.  A backdrop is: water (depth gradient,
surface shimmer, light rays, drifting specks), a sea floor with caustics,
and the scenery drawn with cairo at 2x on its own layer, textured with
noise, then hazed by depth.

Everything is laid out in design pixels of the 800x600 picture.  At twice
the size the same script paints 1600x1200 pixels (a Raster says how): the
same random draws in the same order, so the same composition; shapes drawn
from their vectors; noise from the same grids sampled twice as finely, with
one finer octave of grain where the texture was at the pixel size.
"""

import math
import os
import sys

import cairo
import numpy as np
from PIL import Image, ImageFilter

from artlib import (ASSETS_2X, SIZES, noise_grids, quantize_dithered, sample_noise, save_palette,
                    shrink, sized_asset_path, smooth_closed, smooth_open, smoothstep, surface_to_premul,
                    value_noise)

W, H = 800, 600
SS = 2  # supersampling of the scenery layer


class Raster:
    """The pixels of a backdrop painted at `size` times 800x600.

    Pixel j of a row lies at design x (j + 0.5) / size - 0.5, so the two
    pixels of size 2 that split design pixel i sit a quarter pixel either
    side of it.  Noise is sampled from the grids the design size would draw,
    plus grain from `detail`, a generator of its own.
    """

    def __init__(self, size, seed):
        self.size = size
        self.w, self.h = W * size, H * size
        self.detail = np.random.default_rng([seed, size]) if size > 1 else None

    def coords(self, n, dtype=np.float32):
        """Design coordinates of the pixels across n design pixels (at the
        design size, 0 .. n-1 in `dtype`, as the design-size code had them)."""
        if self.size == 1:
            return np.arange(n, dtype=dtype)
        return (np.arange(n * self.size, dtype=np.float64) + 0.5) / self.size - 0.5

    def unit(self, n):
        """0 at the first design pixel of n, 1 at the last; the outer half of
        each edge pixel, beyond them, stays at 0 or 1."""
        if self.size == 1:
            return np.linspace(0.0, 1.0, n, dtype=np.float32)
        return np.clip(self.coords(n) / (n - 1), 0.0, 1.0).astype(np.float32)

    def noise(self, rng, width, height, cell, octaves=4, persistence=0.5):
        """value_noise over width x height design pixels, at this size."""
        return value_noise(rng, width, height, cell, octaves, persistence, self.size, self.detail)


# ------------------------------------------------------------- water ----

def water(rng, g, top, bottom, sun_x, surface=True, ray_strength=0.32):
    """Open water seen level: a depth gradient, sun glow, rays and specks."""
    y = g.unit(H)[:, None]
    x = g.unit(W)[None, :]
    t = y ** 0.8
    img = (np.array(top, np.float32)[None, None, :] * (1 - t)[..., None]
           + np.array(bottom, np.float32)[None, None, :] * t[..., None])
    img = np.broadcast_to(img, (g.h, g.w, 3)).copy()
    # Broad light patches so the water is never flat.
    broad = g.noise(rng, W, H, 200, octaves=2)
    img *= (0.9 + 0.2 * broad)[..., None]
    # Glow under the sun.
    d = np.sqrt(((x - sun_x / W) * 1.3) ** 2 + (y * 1.6) ** 2)
    glow = np.exp(-d * 3.2)
    img += glow[..., None] * np.array([0.35, 0.45, 0.4], np.float32)
    # Rays fanning down from a sun above the frame.
    sx, sy = sun_x, -380.0
    ang = np.arctan2(np.arange(W, dtype=np.float32)[None, :] - sx,
                     np.arange(H, dtype=np.float32)[:, None] - sy)
    a0, a1 = ang.min(), ang.max()
    n = 900
    ray = value_noise(rng, n, 1, 12, octaves=3)[0]
    ray = smoothstep(0.52, 0.8, ray) ** 1.5
    if g.size == 1:
        idx = np.clip(((ang - a0) / (a1 - a0) * (n - 1)).astype(np.int32), 0, n - 1)
        ray_at = ray[idx]
    else:
        # The same fan of rays, interpolated between its angular bins.
        ang = np.arctan2(g.coords(W)[None, :] - sx, g.coords(H)[:, None] - sy)
        pos = (ang - a0) / (a1 - a0) * (n - 1) - 0.5
        ray_at = np.interp(pos, np.arange(n), ray).astype(np.float32)
    along = g.noise(rng, W, H, 150, octaves=2)
    fade = np.exp(-g.coords(H) / 330.0)[:, None]
    rays = ray_at * fade * (0.55 + 0.7 * along)
    img += rays[..., None] * np.array([0.55, 0.75, 0.7], np.float32) * ray_strength
    if surface:
        # The underside of the waves: bright ripples fading with depth.
        n1 = g.noise(rng, W, 140, 40, octaves=3)
        n1 = np.asarray(Image.fromarray(n1, "F").resize((g.w, 90 * g.size), Image.BICUBIC))
        ripple = smoothstep(0.55, 0.75, n1) * 0.8 + smoothstep(0.35, 0.2, n1) * 0.2
        fall = smoothstep(90.0, 0.0, g.coords(90))[:, None]
        img[:90 * g.size] += (ripple * fall)[..., None] * np.array([0.5, 0.7, 0.65], np.float32)
    return np.clip(img, 0.0, 1.0)


def specks(rng, g, img, count, color=(0.85, 0.95, 0.95)):
    """Drifting particles, softer and fewer with depth: a design pixel each,
    some two side by side."""
    s = g.size
    for _ in range(count):
        x, y = rng.integers(0, W - 2), rng.integers(0, H - 2)
        a = rng.uniform(0.1, 0.35) * (1.0 - y / H * 0.6)
        here = (slice(y * s, (y + 1) * s), slice(x * s, (x + 1) * s))
        img[here] = img[here] * (1 - a) + np.array(color) * a
        if rng.random() < 0.3:
            right = (here[0], slice((x + 1) * s, (x + 2) * s))
            img[right] = img[right] * (1 - a * 0.5) + np.array(color) * a * 0.5


def caustics(rng, g, w, h, squash=3.0):
    """Bright wavy net of light on the floor: contour lines of two noises."""
    hh = int(h * squash)
    out = np.zeros((h * g.size, w * g.size), np.float32)
    for cell in (48, 30):
        n = g.noise(rng, w, hh, cell, octaves=2)
        n = np.asarray(Image.fromarray(n, "F").resize((w * g.size, h * g.size), Image.BILINEAR))
        out += np.exp(-((n - 0.5) / 0.035) ** 2)
    return np.clip(out, 0.0, 1.0)


def seafloor(rng, g, img, top_y, sand, far, amp=12):
    """Sand from an uneven line at top_y to the bottom, with ripples and light."""
    xs = g.coords(W, dtype=None)
    edge = top_y + amp * (g.noise(rng, W, 1, 120, octaves=2)[0] - 0.5) * 2
    yy = g.coords(H)[:, None]
    inside = smoothstep(0.0, 3.0, yy - edge[None, :])
    depth = np.clip((yy - edge[None, :]) / (H - top_y + amp), 0.0, 1.0)
    col = (np.array(far, np.float32) * (1 - depth)[..., None] + np.array(sand, np.float32) * depth[..., None])
    grain = g.noise(rng, W, H, 6, octaves=2)
    ripples = 0.5 + 0.5 * np.sin(xs[None, :] * 0.05 + yy * 0.55 + g.noise(rng, W, H, 60, 2) * 9.0)
    col *= (0.86 + 0.12 * grain + 0.08 * ripples)[..., None]
    c = caustics(rng, g, W, H)
    col += (c * (0.25 + 0.4 * depth))[..., None] * np.array([0.45, 0.55, 0.45], np.float32)
    img[:] = img * (1 - inside[..., None]) + col * inside[..., None]
    return edge


# ------------------------------------------------------------ layers ----

class Layer:
    """A transparent 2x cairo layer for scenery, composited over the water.

    On compositing, the layer's own coverage, blurred and roughened with
    noise, serves as a height field: lighting it from above rounds off every
    shape and gives rock and coral a surface without drawing it by hand.
    """

    def __init__(self, g):
        self.g = g
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, g.w * SS, g.h * SS)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(SS * g.size, SS * g.size)

    def composite(self, img, rng, texture=0.16, haze=None, bump=0.0, blur=6, rough=0.0, mottle=0.0):
        g = self.g
        premul = shrink(surface_to_premul(self.surface), SS)
        a = premul[..., 3:4]
        colour = np.where(a > 1e-4, premul[..., :3] / np.maximum(a, 1e-4), 0)
        tex = g.noise(rng, W, H, 5, octaves=3)
        colour = colour * (1 - texture / 2 + texture * tex)[..., None]
        if mottle:
            # Patches of tint: algae greens, coralline pinks, bare stone.
            tint = np.stack([g.noise(rng, W, H, 40, octaves=3) for _ in range(3)], -1)
            colour = colour * (1 + mottle * (tint - 0.5) * 2)
        if bump:
            alpha_img = Image.fromarray(np.round(a[..., 0] * 255).astype(np.uint8), "L")
            height = np.asarray(alpha_img.filter(ImageFilter.GaussianBlur(blur * g.size)), np.float32) / 255.0
            if rough:
                height = height + rough * (g.noise(rng, W, H, 16, octaves=4)
                                           + 0.5 * g.noise(rng, W, H, 4, octaves=2))
            gy, gx = np.gradient(height)
            if g.size != 1:
                # Slopes per design pixel, so the light is as strong at every size.
                gy, gx = gy * g.size, gx * g.size
            light = np.clip(1.0 - bump * (gy * 0.8 + gx * 0.45) * 8.0, 0.45, 1.5)
            colour = colour * light[..., None]
        if haze is not None:
            amount, tint = haze
            colour = colour * (1 - amount) + np.array(tint, np.float32) * amount
        img[:] = img * (1 - a) + np.clip(colour, 0, 1) * a


def haze_tone(c, water_c, amount):
    return tuple(a * (1 - amount) + b * amount for a, b in zip(c, water_c))


def fill_grad(ctx, x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c in stops:
        g.add_color_stop_rgb(off, *c)
    ctx.set_source(g)


def rock(ctx, rng, cx, base_y, w, h, light, dark, lumps=14):
    """A boulder: an irregular dome, lit from above, sunk into the sand."""
    pts = []
    for i in range(lumps + 1):
        t = i / lumps
        a = math.pi * t
        r = 1.0 + rng.uniform(-0.14, 0.1)
        pts.append((cx - math.cos(a) * w / 2 * r, base_y - math.sin(a) ** 0.8 * h * r))
    pts.append((cx + w / 2, base_y + 30))
    pts.append((cx - w / 2, base_y + 30))
    smooth_closed(ctx, pts, 0.8)
    fill_grad(ctx, cx - w / 4, base_y - h, cx + w / 5, base_y, [(0, light), (0.55, dark), (1, dark)])
    ctx.fill()
    # Growth on top: small knobs of coralline algae and sponge.
    for _ in range(int(w / 30)):
        t = rng.uniform(0.1, 0.9)
        a = math.pi * t
        x = cx - math.cos(a) * w / 2 * 0.92
        y = base_y - math.sin(a) ** 0.8 * h * 0.92 + rng.uniform(0, 8)
        col = [(0.62, 0.38, 0.5), (0.55, 0.55, 0.32), (0.7, 0.45, 0.3)][rng.integers(0, 3)]
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1.0, 0.6)
        ctx.arc(0, 0, rng.uniform(3, 7), 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgb(*haze_tone(col, dark, 0.45))
        ctx.fill()


def curve_points(p0, p1, p2, p3, n=40):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def tapered_outline(pts, w0, w1):
    """Polygon of a stroke along pts whose width goes from w0 to w1."""
    left, right = [], []
    n = len(pts)
    for i, (x, y) in enumerate(pts):
        a = pts[min(i + 1, n - 1)]
        b = pts[max(i - 1, 0)]
        dx, dy = a[0] - b[0], a[1] - b[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        w = (w0 + (w1 - w0) * i / (n - 1)) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return left + right[::-1]


def sea_whip(ctx, rng, x, y, height, color, lean, width=4.0):
    """A whip coral: one long, thin, gently bent stalk covered in polyps."""
    p0 = (x, y)
    p3 = (x + lean, y - height)
    p1 = (x + rng.uniform(-15, 15), y - height * 0.35)
    p2 = (x + lean * 0.5 + rng.uniform(-35, 35), y - height * 0.7)
    pts = curve_points(p0, p1, p2, p3, 60)
    poly = tapered_outline(pts, width, 1.3)
    ctx.move_to(*poly[0])
    for p in poly[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    dark = tuple(c * 0.6 for c in color)
    ctx.set_source_rgb(*dark)
    ctx.fill()
    poly = tapered_outline([(px - width * 0.12, py) for px, py in pts], width * 0.6, 0.7)
    ctx.move_to(*poly[0])
    for p in poly[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.set_source_rgb(*color)
    ctx.fill()
    # Polyps: tiny pale dots along the stalk.
    light = tuple(min(1.0, c * 1.2 + 0.2) for c in color)
    for i in range(2, len(pts) - 1, 2):
        px, py = pts[i]
        ctx.arc(px + rng.uniform(-1, 1) * width * 0.3, py, 0.6, 0, 2 * math.pi)
        ctx.set_source_rgba(*light, 0.7)
        ctx.fill()


# ------------------------------------------------------- shaded tubes ----

LIGHT = np.array([-0.45, -0.55, 0.7], np.float32) / np.linalg.norm([-0.45, -0.55, 0.7])


def tube(img, rng, g, xc, r, y0, y1, color, waterc, haze=0.0, ridges=0, ridge_amp=0.0,
         rim=0.2, lip_color=None, pores=0.25, tilt=0.3):
    """Paint an upright tube (a sponge) straight into img with numpy.

    xc(t) and r(t) give the centre line and radius from the top (t=0) to the
    base (t=1).  The surface is lit as a cylinder, optionally ridged, with
    pores; the top is an open mouth seen slightly from above.
    """
    s = g.size
    top = y0 - (r(0.0) * tilt + 2 if rim else 0)
    ys = np.arange(int(top), int(y1) + 1)
    t = np.clip((ys - y0) / max(1.0, (y1 - y0)), 0.0, 1.0)
    cx = np.array([xc(v) for v in t], np.float32)
    rad = np.array([r(v) for v in t], np.float32)
    wobble = noise_grids(rng, len(ys), 1, 12, 2)
    rad *= 1.0 + 0.05 * (sample_noise(wobble, len(ys), 1)[0] - 0.5)
    # The patch is found on design pixels at every size, so the noise drawn
    # for it below is the same.
    x_lo = int(max(0, math.floor((cx - rad).min()) - 2))
    x_hi = int(min(W - 1, math.ceil((cx + rad).max()) + 2))
    if x_hi <= x_lo:
        return
    xs = np.arange(x_lo, x_hi + 1, dtype=np.float32)
    across, down = len(xs), len(ys)
    cx0, rad0 = cx[0], rad[0]
    if s != 1:
        # The same tube through the finer pixels of this size.
        ys = ys[0] + g.coords(down)
        xs = (x_lo + g.coords(across)).astype(np.float32)
        t = np.clip((ys - y0) / max(1.0, (y1 - y0)), 0.0, 1.0)
        cx = np.array([xc(v) for v in t], np.float32)
        rad = np.array([r(v) for v in t], np.float32)
        # The outline's wobble is shape, not grain: no finer octave.
        rad *= 1.0 + 0.05 * (sample_noise(wobble, down, 1, size=s)[0] - 0.5)
    X = xs[None, :]
    u = (X - cx[:, None]) / rad[:, None]
    cover = np.clip((1 - np.abs(u)) * rad[:, None] * s + 0.5, 0, 1)
    theta = np.arcsin(np.clip(u, -1, 1))
    if ridges:
        wob = g.noise(rng, across, down, 20, 2)
        theta = theta + ridge_amp * np.sin(ridges * theta + 3.0 * np.sin(t[:, None] * 9.0) + wob * 3.0)
    bumps = g.noise(rng, across, down, 4, 2) - 0.5
    nx, nz = np.sin(theta), np.cos(theta)
    ny = bumps * 0.6
    diffuse = np.clip(nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2], 0, 1)
    shade = 0.3 + 0.85 * diffuse
    shade *= 1.0 - 0.4 * smoothstep(0.75, 1.0, t)[:, None]  # darker at the foot
    pore = smoothstep(0.72, 0.9, g.noise(rng, across, down, 2, 1))
    col = np.array(color, np.float32)[None, None, :] * shade[..., None] * (1 - pores * pore)[..., None]
    glint = np.clip(diffuse - 0.85, 0, 1) * 2.0
    col += glint[..., None] * 0.25
    # The open mouth: a lit lip around a dark inside.
    if rim:
        rv = rad0 * tilt
        dy = (ys[:, None] - y0) / rv
        dx = (X - cx0) / rad0
        e = dx ** 2 + dy ** 2
        inner = dx ** 2 / (1 - rim) ** 2 + dy ** 2 / (1 - rim) ** 2
        top_cover = np.clip((1 - e) * rad0 * 0.8 * s + 0.5, 0, 1)
        lip = np.array(lip_color or tuple(min(1, c * 1.35 + 0.08) for c in color), np.float32)
        lip_shade = 0.75 + 0.35 * np.clip(-dx, -1, 1)[..., None] * 0.5
        hole = np.clip((1 - inner) * rad0 * 0.6 * s, 0, 1)
        # The far inner wall catches some light; the near side is in shadow.
        inside = np.array(color, np.float32) * (0.12 + 0.3 * np.clip(-dy, 0, 1) ** 0.7)[..., None]
        mouth = lip * lip_shade * (1 - hole[..., None]) + inside * hole[..., None]
        col = col * (1 - top_cover[..., None]) + mouth * top_cover[..., None]
        cover = np.maximum(cover * (ys[:, None] >= y0), top_cover)
    if haze:
        col = col * (1 - haze) + np.array(waterc, np.float32) * haze
    pixel_rows = np.arange(int(top) * s, (int(y1) + 1) * s)
    keep = (pixel_rows >= 0) & (pixel_rows < g.h)
    rows = slice(int(pixel_rows[keep][0]), int(pixel_rows[keep][-1]) + 1)
    cols = slice(x_lo * s, (x_hi + 1) * s)
    region = img[rows, cols]
    c = cover[keep][..., None]
    img[rows, cols] = region * (1 - c) + np.clip(col[keep], 0, 1) * c


# --------------------------------------------------- branching growth ----

def colonise(rng, base, attractors, step=3.0, influence=34.0, kill=5.0, trunk_dir=(0.0, -1.0), iters=400):
    """Space colonisation: grow a branching net from base toward attractors.

    Returns node positions and the parent of each node (-1 for the root).
    """
    att = np.array(attractors, np.float32)
    alive = np.ones(len(att), bool)
    nodes = [np.array(base, np.float32)]
    parents = [-1]
    best_d = np.full(len(att), np.inf, np.float32)
    best_i = np.full(len(att), -1, np.int64)
    fresh = [0]
    branching = False
    for _ in range(iters):
        if fresh:
            pts = np.array([nodes[i] for i in fresh])
            d = np.hypot(att[:, None, 0] - pts[None, :, 0], att[:, None, 1] - pts[None, :, 1])
            j = d.argmin(axis=1)
            dj = d[np.arange(len(att)), j]
            better = dj < best_d
            best_d[better] = dj[better]
            best_i[better] = np.array(fresh)[j[better]]
            alive &= best_d > kill
        live = alive & (best_d < influence)
        if not live.any():
            if branching or not alive.any():
                break
            # Still climbing toward the attractors: extend the trunk.
            p = nodes[-1] + np.array(trunk_dir, np.float32) * step
            nodes.append(p)
            parents.append(len(nodes) - 2)
            fresh = [len(nodes) - 1]
            continue
        branching = True
        grow = {}
        for a in np.nonzero(live)[0]:
            n = best_i[a]
            v = att[a] - nodes[n]
            grow.setdefault(n, np.zeros(2, np.float32))
            grow[n] += v / (np.hypot(*v) + 1e-6)
        fresh = []
        for n, v in sorted(grow.items()):
            v = v / (np.hypot(*v) + 1e-6) + rng.normal(0, 0.12, 2)
            v = v / (np.hypot(*v) + 1e-6)
            nodes.append(nodes[n] + v * step)
            parents.append(n)
            fresh.append(len(nodes) - 1)
    return np.array(nodes), np.array(parents)


def pipe_widths(parents, tip=1.0, power=0.45):
    """Branch widths by the pipe model: thicker where more tips feed in."""
    n = len(parents)
    count = np.ones(n)
    for i in range(n - 1, 0, -1):
        count[parents[i]] += count[i]
    return tip * count ** power


def fan_attractors(rng, base, width, height, n):
    pts = []
    while len(pts) < n:
        a = rng.uniform(-math.pi * 0.95, -math.pi * 0.05)
        rr = math.sqrt(rng.uniform(0.05, 1.0))
        edge = 0.9 + 0.06 * math.sin(a * 3.0 + 1.0) + 0.04 * math.sin(a * 11.0)
        if rr > edge:
            continue
        pts.append((base[0] + math.cos(a) * rr * width / 2, base[1] + math.sin(a) * rr * height))
    return pts


def sea_fan(ctx, rng, base, width, height, color, n=1400, scale=1.0):
    """A gorgonian fan: a flat lace of branches that fuse into a mesh."""
    nodes, parents = colonise(rng, base, fan_attractors(rng, base, width, height, n),
                              step=2.5 * scale, influence=16.0 * scale, kill=3.0 * scale)
    widths = np.minimum(pipe_widths(parents, 0.7 * scale, 0.42), 7.0 * scale)
    dark = tuple(c * 0.45 for c in color)
    light = tuple(min(1.0, c * 1.35 + 0.08) for c in color)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    # Fused cross-links between neighbouring branches make the mesh.
    fine = np.nonzero(widths < 1.6 * scale)[0]
    tips = nodes[fine]
    links = []
    for k in range(0, len(tips), 3):
        d = np.hypot(*(tips - tips[k]).T)
        for j in np.nonzero((d > 5 * scale) & (d < 11 * scale))[0][:1]:
            # Only fuse twigs of different branches, not a twig with its own parent.
            if parents[fine[j]] != fine[k] and parents[fine[k]] != fine[j]:
                links.append((tips[k], tips[j]))
    for extra, col in ((1.0 * scale, dark), (0.0, color)):
        for a, b in links:
            ctx.move_to(*a)
            ctx.line_to(*b)
        ctx.set_source_rgb(*col)
        ctx.set_line_width(0.8 * scale + extra)
        ctx.stroke()
        for i in range(1, len(nodes)):
            ctx.move_to(*nodes[parents[i]])
            ctx.line_to(*nodes[i])
            ctx.set_line_width(widths[i] + extra)
            ctx.stroke()
    # Highlight along the upper-left of the thicker branches.
    ctx.set_source_rgba(*light, 0.55)
    for i in range(1, len(nodes)):
        if widths[i] > 1.6 * scale:
            ctx.move_to(nodes[parents[i]][0] - widths[i] * 0.2, nodes[parents[i]][1] - widths[i] * 0.15)
            ctx.line_to(nodes[i][0] - widths[i] * 0.2, nodes[i][1] - widths[i] * 0.15)
            ctx.set_line_width(widths[i] * 0.3)
            ctx.stroke()


def bush(ctx, rng, base, width, height, color, n=260, tip=2.2):
    """A bushy finger coral grown like the fans, with thick blunt tips."""
    nodes, parents = colonise(rng, base, fan_attractors(rng, base, width, height, n),
                              step=3.0, influence=26.0, kill=7.0)
    widths = np.minimum(pipe_widths(parents, tip, 0.35), 9.0)
    dark = tuple(c * 0.5 for c in color)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for extra, col in ((1.6, dark), (0.0, color)):
        ctx.set_source_rgb(*col)
        for i in range(1, len(nodes)):
            ctx.move_to(*nodes[parents[i]])
            ctx.line_to(*nodes[i])
            ctx.set_line_width(widths[i] + extra)
            ctx.stroke()


def brain_coral(ctx, rng, cx, base_y, r, color):
    ctx.save()
    ctx.translate(cx, base_y)
    ctx.scale(1.0, 0.72)
    ctx.arc(0, 0, r, math.pi, 2 * math.pi)
    ctx.close_path()
    ctx.restore()
    path = ctx.copy_path()
    g = cairo.RadialGradient(cx - r * 0.35, base_y - r * 0.55, r * 0.1, cx, base_y, r * 1.1)
    g.add_color_stop_rgb(0, *(min(1, c * 1.25) for c in color))
    g.add_color_stop_rgb(1, *(c * 0.5 for c in color))
    ctx.set_source(g)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    # Meandering valleys.
    for _ in range(int(r * 1.4)):
        x, y = cx + rng.uniform(-r, r), base_y - rng.uniform(0, r * 0.72)
        a = rng.uniform(0, math.pi * 2)
        pts = []
        for _ in range(7):
            pts.append((x, y))
            a += rng.uniform(-0.8, 0.8)
            x += math.cos(a) * 5
            y += math.sin(a) * 3.4
        smooth_open(ctx, pts)
        ctx.set_source_rgba(*(c * 0.45 for c in color), 0.75)
        ctx.set_line_width(1.3)
        ctx.stroke()
    ctx.restore()


def haze_band(img, g, y0, y1, tint, amount):
    """Thicker water low in the picture: blend toward the water colour."""
    yy = g.coords(H)[:, None]
    k = smoothstep(y0, y1, yy) * amount
    img[:] = img * (1 - k[..., None]) + np.array(tint, np.float32) * k[..., None]


# -------------------------------------------------------- backdrop 1 ----

def background1(rng, g):
    """Red tube sponges and sea whips in shallow, sunlit water."""
    deep = (0.02, 0.17, 0.33)
    img = water(rng, g, (0.2, 0.58, 0.7), deep, sun_x=520, surface=True, ray_strength=0.42)
    seafloor(rng, g, img, 505, (0.66, 0.6, 0.46), (0.18, 0.36, 0.44), amp=16)
    specks(rng, g, img, 260)
    waterc = (0.08, 0.32, 0.46)
    far = Layer(g)
    c = far.ctx
    for cx, w, h in ((80, 280, 80), (330, 240, 45), (640, 320, 100), (790, 180, 70)):
        rock(c, rng, cx, 528, w, h, (0.34, 0.44, 0.46), (0.14, 0.24, 0.3))
    for _ in range(7):
        sea_whip(c, rng, rng.uniform(0, W), rng.uniform(505, 520), rng.uniform(110, 190),
                 (0.6, 0.3, 0.28), rng.uniform(-50, 50), 3.0)
    far.composite(img, rng, haze=(0.5, waterc), bump=0.6, blur=5, rough=0.2, mottle=0.12)
    # Far sponges, small and hazy.
    for x, h, w in ((300, 60, 9), (318, 44, 8), (690, 70, 10), (706, 52, 8)):
        tube(img, rng, g, lambda t, x=x: x, lambda t, w=w: w * (1.1 - 0.2 * t), 520 - h, 522,
             (0.7, 0.16, 0.12), waterc, haze=0.45)
    near = Layer(g)
    c = near.ctx
    for cx, w, h in ((110, 330, 90), (545, 230, 55), (735, 240, 115)):
        rock(c, rng, cx, 602, w, h, (0.46, 0.44, 0.38), (0.15, 0.17, 0.17))
    whips = [((0.88, 0.22, 0.14), 28), ((0.96, 0.52, 0.12), 250), ((0.78, 0.14, 0.3), 268),
             ((0.96, 0.72, 0.22), 470), ((0.88, 0.22, 0.14), 486), ((0.96, 0.52, 0.12), 772),
             ((0.82, 0.16, 0.22), 610)]
    for color, x in whips:
        for k in range(3):
            sea_whip(c, rng, x + k * 9 + rng.uniform(-4, 4), 592 - rng.uniform(0, 16),
                     rng.uniform(180, 330), color, rng.uniform(-80, 80), 5.0)
    # Branching red sponges on the rocks.
    bush(c, rng, (720, 500), 110, 90, (0.72, 0.16, 0.12), n=140, tip=3.0)
    bush(c, rng, (300, 560), 80, 60, (0.8, 0.22, 0.14), n=90, tip=3.0)
    near.composite(img, rng, haze=(0.1, waterc), bump=0.8, blur=7, rough=0.3, mottle=0.2)
    # Red tube sponges in front, each tube lit as a rough cylinder.
    red = (0.8, 0.14, 0.1)
    clusters = [(150, [(-48, 150, 15), (-22, 205, 18), (6, 170, 16), (34, 120, 14), (56, 85, 12)]),
                (600, [(-28, 110, 14), (0, 165, 17), (26, 130, 15)]),
                (390, [(-10, 70, 11), (12, 95, 12)])]
    for base_x, tubes in clusters:
        for dx, h, rad in sorted(tubes, key=lambda v: v[1], reverse=True):
            lean = rng.uniform(-22, 22)
            tint = (red[0] * rng.uniform(0.85, 1.05), red[1] * rng.uniform(0.8, 1.4), red[2])
            tube(img, rng, g, lambda t, x=base_x + dx, lean=lean: x + lean * (1 - t) ** 1.5,
                 lambda t, rad=rad: rad * (1.15 - 0.25 * t + 0.05 * math.sin(t * 9)),
                 598 - h, 598 + rng.uniform(0, 10), tint, waterc, haze=0.06, pores=0.35)
    haze_band(img, g, 380, 600, waterc, 0.12)
    return img


# -------------------------------------------------------- backdrop 2 ----

def background2(rng, g):
    """A giant barrel sponge on a rock in open blue water."""
    deep = (0.0, 0.12, 0.3)
    img = water(rng, g, (0.1, 0.46, 0.72), deep, sun_x=300, surface=False, ray_strength=0.34)
    seafloor(rng, g, img, 525, (0.32, 0.4, 0.44), (0.07, 0.23, 0.37), amp=10)
    specks(rng, g, img, 380)
    waterc = (0.04, 0.26, 0.46)
    far = Layer(g)
    c = far.ctx
    for cx, w, h in ((70, 220, 50), (710, 280, 70)):
        rock(c, rng, cx, 545, w, h, (0.22, 0.36, 0.46), (0.08, 0.2, 0.3))
    far.composite(img, rng, haze=(0.55, waterc), bump=0.5, blur=6, rough=0.2, mottle=0.12)
    tube(img, rng, g, lambda t: 700, lambda t: 46 - 22 * t ** 1.3, 455, 530, (0.56, 0.3, 0.26), waterc,
         haze=0.5, ridges=12, ridge_amp=0.35, rim=0.22, tilt=0.28)
    near = Layer(g)
    c = near.ctx
    rock(c, rng, 300, 612, 480, 100, (0.4, 0.41, 0.38), (0.11, 0.14, 0.16), lumps=18)
    rock(c, rng, 575, 615, 210, 58, (0.36, 0.37, 0.34), (0.1, 0.13, 0.15))
    for k in range(5):
        sea_whip(c, rng, 478 + k * 11, 585, rng.uniform(110, 190), (0.76, 0.56, 0.22), rng.uniform(-40, 50), 3.2)
    bush(c, rng, (610, 575), 90, 60, (0.8, 0.5, 0.55), n=120)
    near.composite(img, rng, haze=(0.12, waterc), bump=0.9, blur=7, rough=0.3, mottle=0.2)
    # The barrel sponge: a thick-walled vase with deep wavy ridges.
    tube(img, rng, g, lambda t: 300 + 6 * math.sin(t * 3.0), lambda t: 122 - 62 * t ** 1.25 + 6 * math.sin(t * 7),
         262, 548, (0.62, 0.33, 0.27), waterc, haze=0.06, ridges=22, ridge_amp=0.42, rim=0.13,
         lip_color=(0.8, 0.5, 0.4), pores=0.3, tilt=0.26)
    haze_band(img, g, 420, 600, waterc, 0.12)
    return img


# -------------------------------------------------------- backdrop 3 ----

def background3(rng, g):
    """A purple-red sea fan on a coral reef."""
    deep = (0.02, 0.15, 0.31)
    img = water(rng, g, (0.15, 0.52, 0.68), deep, sun_x=220, surface=True, ray_strength=0.36)
    seafloor(rng, g, img, 475, (0.6, 0.56, 0.46), (0.15, 0.33, 0.43), amp=14)
    specks(rng, g, img, 300)
    waterc = (0.06, 0.29, 0.45)
    far = Layer(g)
    c = far.ctx
    for cx, w, h in ((90, 320, 120), (420, 380, 75), (770, 300, 130)):
        rock(c, rng, cx, 505, w, h, (0.32, 0.42, 0.46), (0.13, 0.21, 0.29))
    sea_fan(c, rng, (110, 420), 210, 150, (0.58, 0.2, 0.4), n=2200)
    far.composite(img, rng, haze=(0.5, waterc), bump=0.5, blur=5, rough=0.2, mottle=0.12)
    near = Layer(g)
    c = near.ctx
    for cx, w, h in ((575, 500, 150), (130, 380, 92), (335, 210, 66)):
        rock(c, rng, cx, 612, w, h, (0.47, 0.42, 0.37), (0.15, 0.15, 0.17), lumps=18)
    near.composite(img, rng, haze=(0.08, waterc), bump=1.0, blur=8, rough=0.35, mottle=0.22)
    fan = Layer(g)
    sea_fan(fan.ctx, rng, (575, 472), 460, 330, (0.6, 0.09, 0.3), n=5000)
    fan.composite(img, rng, texture=0.1, haze=(0.06, waterc))
    front = Layer(g)
    c = front.ctx
    brain_coral(c, rng, 385, 602, 72, (0.76, 0.63, 0.38))
    brain_coral(c, rng, 770, 612, 82, (0.6, 0.7, 0.46))
    for base, col in (((70, 590), (0.92, 0.62, 0.32)), ((245, 596), (0.88, 0.48, 0.58)),
                      ((716, 560), (0.92, 0.76, 0.42))):
        bush(c, rng, base, 120, 95, col, n=160)
    front.composite(img, rng, haze=(0.05, waterc), bump=0.7, blur=4, rough=0.08)
    for k, h in enumerate((60, 85, 70, 48)):
        x = 455 + k * 17
        tube(img, rng, g, lambda t, x=x: x, lambda t: 8.5 - 1.5 * t, 600 - h, 602, (0.52, 0.26, 0.62), waterc,
             haze=0.04, pores=0.3)
    haze_band(img, g, 380, 600, waterc, 0.1)
    return img


# ---------------------------------------------------------------- main ----

def to_image(arr):
    if not np.isfinite(arr).all():
        raise ValueError("backdrop has pixels that are not numbers")
    return Image.fromarray(np.round(np.clip(arr, 0, 1) * 255).astype(np.uint8), "RGB")


# Backdrop number, seed, stored size at the design size, stored as a palette.
BACKDROPS = [(1, background1, 1001, (400, 601), True),
             (2, background2, 2002, (600, 400), False),
             (3, background3, 3003, (800, 600), True)]


def render_all(size=1):
    """The three backdrops as seen on an 800x600 screen, or at `size` times
    that (RGB images)."""
    return [to_image(paint(np.random.default_rng(seed), Raster(size, seed)))
            for _, paint, seed, _, _ in BACKDROPS]


def main(argv):
    os.makedirs(ASSETS_2X, exist_ok=True)
    for size in SIZES:
        for (number, _, _, (w, h), palette), img in zip(BACKDROPS, render_all(size)):
            path = sized_asset_path(f"background{number}.png", size)
            if (w, h) != img.size:
                img = img.resize((w * size, h * size), Image.LANCZOS)
            if palette and size == 1:
                save_palette(quantize_dithered(img), path)
            else:
                # Twice the size is kept in full colour: see check_assets.
                img.save(path, optimize=True)


if __name__ == "__main__":
    main(sys.argv)
