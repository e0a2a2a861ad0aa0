#!/usr/bin/python3
"""Paint the three built-in backdrops (assets/background1..3.png).

The scene stretches a backdrop over the whole 800x600 screen without keeping
its proportions, so each one is painted at 800x600 as it will be seen and
then resampled to its stored size.  A backdrop is: water (depth gradient,
surface shimmer, light rays, drifting specks), a sea floor with caustics,
and the scenery drawn with cairo at 2x on its own layer, textured with
noise, then hazed by depth.
"""

import math
import sys

import cairo
import numpy as np
from PIL import Image

from artlib import (asset_path, quantize_dithered, save_palette, smooth_closed, smooth_open,
                    smoothstep, surface_to_premul, shrink, value_noise)

W, H = 800, 600
SS = 2  # supersampling of the scenery layer


# ------------------------------------------------------------- water ----

def water(rng, top, bottom, sun_x, surface=True, ray_strength=0.32):
    """Open water seen level: a depth gradient, sun glow, rays and specks."""
    y = np.linspace(0.0, 1.0, H, dtype=np.float32)[:, None]
    x = np.linspace(0.0, 1.0, W, dtype=np.float32)[None, :]
    t = y ** 0.8
    img = (np.array(top, np.float32)[None, None, :] * (1 - t)[..., None]
           + np.array(bottom, np.float32)[None, None, :] * t[..., None])
    img = np.broadcast_to(img, (H, W, 3)).copy()
    # Broad light patches so the water is never flat.
    broad = value_noise(rng, W, H, 200, octaves=2)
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
    idx = np.clip(((ang - a0) / (a1 - a0) * (n - 1)).astype(np.int32), 0, n - 1)
    along = value_noise(rng, W, H, 150, octaves=2)
    fade = np.exp(-np.arange(H, dtype=np.float32) / 330.0)[:, None]
    rays = ray[idx] * fade * (0.55 + 0.7 * along)
    img += rays[..., None] * np.array([0.55, 0.75, 0.7], np.float32) * ray_strength
    if surface:
        # The underside of the waves: bright ripples fading with depth.
        n1 = value_noise(rng, W, 140, 40, octaves=3)
        n1 = np.asarray(Image.fromarray(n1, "F").resize((W, 90), Image.BICUBIC))
        ripple = smoothstep(0.55, 0.75, n1) * 0.8 + smoothstep(0.35, 0.2, n1) * 0.2
        fall = smoothstep(90.0, 0.0, np.arange(90, dtype=np.float32))[:, None]
        img[:90] += (ripple * fall)[..., None] * np.array([0.5, 0.7, 0.65], np.float32)
    return np.clip(img, 0.0, 1.0)


def specks(rng, img, count, color=(0.85, 0.95, 0.95)):
    """Drifting particles, softer and fewer with depth."""
    for _ in range(count):
        x, y = rng.integers(0, W - 2), rng.integers(0, H - 2)
        a = rng.uniform(0.1, 0.35) * (1.0 - y / H * 0.6)
        img[y, x] = img[y, x] * (1 - a) + np.array(color) * a
        if rng.random() < 0.3:
            img[y, x + 1] = img[y, x + 1] * (1 - a * 0.5) + np.array(color) * a * 0.5


def caustics(rng, w, h, squash=3.0):
    """Bright wavy net of light on the floor: contour lines of two noises."""
    hh = int(h * squash)
    out = np.zeros((h, w), np.float32)
    for cell in (48, 30):
        n = value_noise(rng, w, hh, cell, octaves=2)
        n = np.asarray(Image.fromarray(n, "F").resize((w, h), Image.BILINEAR))
        out += np.exp(-((n - 0.5) / 0.035) ** 2)
    return np.clip(out, 0.0, 1.0)


def seafloor(rng, img, top_y, sand, far, amp=12):
    """Sand from an uneven line at top_y to the bottom, with ripples and light."""
    xs = np.arange(W)
    edge = top_y + amp * (value_noise(rng, W, 1, 120, octaves=2)[0] - 0.5) * 2
    yy = np.arange(H, dtype=np.float32)[:, None]
    inside = smoothstep(0.0, 3.0, yy - edge[None, :])
    depth = np.clip((yy - edge[None, :]) / (H - top_y + amp), 0.0, 1.0)
    col = (np.array(far, np.float32) * (1 - depth)[..., None] + np.array(sand, np.float32) * depth[..., None])
    grain = value_noise(rng, W, H, 6, octaves=2)
    ripples = 0.5 + 0.5 * np.sin(xs[None, :] * 0.05 + yy * 0.55 + value_noise(rng, W, H, 60, 2) * 9.0)
    col *= (0.86 + 0.12 * grain + 0.08 * ripples)[..., None]
    c = caustics(rng, W, H)
    col += (c * (0.25 + 0.4 * depth))[..., None] * np.array([0.45, 0.55, 0.45], np.float32)
    img[:] = img * (1 - inside[..., None]) + col * inside[..., None]
    return edge


# ------------------------------------------------------------ layers ----

class Layer:
    """A transparent 2x cairo layer for scenery, composited over the water."""

    def __init__(self):
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, W * SS, H * SS)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(SS, SS)

    def composite(self, img, rng, texture=0.16, haze=None):
        premul = shrink(surface_to_premul(self.surface), SS)
        a = premul[..., 3:4]
        colour = np.where(a > 1e-4, premul[..., :3] / np.maximum(a, 1e-4), 0)
        tex = value_noise(rng, W, H, 5, octaves=3)
        colour = colour * (1 - texture / 2 + texture * tex)[..., None]
        if haze is not None:
            amount, tint = haze
            colour = colour * (1 - amount) + np.array(tint, np.float32) * amount
        img[:] = img * (1 - a) + np.clip(colour, 0, 1) * a


def hazed(c, water_c, amount):
    return tuple(a * (1 - amount) + b * amount for a, b in zip(c, water_c))


def fill_grad(ctx, x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c in stops:
        g.add_color_stop_rgb(off, *c)
    ctx.set_source(g)


def rock(ctx, rng, cx, base_y, w, h, light, dark):
    pts = []
    n = 12
    for i in range(n + 1):
        t = i / n
        a = math.pi * t
        r = 1.0 + rng.uniform(-0.12, 0.12)
        pts.append((cx - math.cos(a) * w / 2 * r, base_y - math.sin(a) * h * r))
    pts.append((cx + w / 2, base_y + 20))
    pts.append((cx - w / 2, base_y + 20))
    smooth_closed(ctx, pts, 0.7)
    fill_grad(ctx, cx - w / 3, base_y - h, cx + w / 3, base_y, [(0, light), (1, dark)])
    ctx.fill()


def tapered(ctx, pts, w0, w1, color, shade=None):
    """A stalk along pts whose width shrinks from w0 to w1."""
    n = len(pts)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(n - 1):
        t = i / (n - 1)
        ctx.set_line_width(w0 + (w1 - w0) * t)
        ctx.move_to(*pts[i])
        ctx.line_to(*pts[i + 1])
        ctx.set_source_rgb(*color)
        ctx.stroke()
    if shade:
        for i in range(n - 1):
            t = i / (n - 1)
            wd = (w0 + (w1 - w0) * t) * 0.35
            ctx.set_line_width(wd)
            ctx.move_to(pts[i][0] - wd * 0.6, pts[i][1])
            ctx.line_to(pts[i + 1][0] - wd * 0.6, pts[i + 1][1])
            ctx.set_source_rgb(*shade)
            ctx.stroke()


def curve_points(p0, p1, p2, p3, n=40):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def sea_whip(ctx, rng, x, y, height, color, lean, width=4.0):
    p0 = (x, y)
    p3 = (x + lean, y - height)
    p1 = (x + rng.uniform(-20, 20), y - height * 0.35)
    p2 = (x + lean * 0.6 + rng.uniform(-30, 30), y - height * 0.75)
    pts = curve_points(p0, p1, p2, p3)
    dark = tuple(c * 0.55 for c in color)
    tapered(ctx, pts, width + 1.5, 2.0, dark)
    tapered(ctx, pts, width, 1.2, color, shade=tuple(min(1, c * 1.25 + 0.05) for c in color))


def tube_sponge(ctx, rng, x, y, height, width, color, lean=0.0):
    """One tube of a tube sponge: a cylinder flaring a little, open on top."""
    top_x = x + lean
    top_w = width * 1.25
    pts = [(x - width / 2, y + 6), (x - width / 2 - 1, y - height * 0.5), (top_x - top_w / 2, y - height),
           (top_x + top_w / 2, y - height), (x + width / 2 + 1, y - height * 0.5), (x + width / 2, y + 6)]
    ctx.move_to(*pts[0])
    ctx.curve_to(pts[1][0], pts[1][1], pts[2][0], pts[2][1] + height * 0.2, pts[2][0], pts[2][1])
    ctx.line_to(*pts[3])
    ctx.curve_to(pts[3][0], pts[3][1] + height * 0.2, pts[4][0], pts[4][1], pts[5][0], pts[5][1])
    ctx.close_path()
    light = tuple(min(1, c * 1.35 + 0.05) for c in color)
    dark = tuple(c * 0.5 for c in color)
    fill_grad(ctx, x - width, 0, x + width, 0, [(0, dark), (0.3, light), (0.65, color), (1, dark)])
    ctx.fill()
    # Pores.
    for _ in range(int(height * width / 60)):
        px = x + rng.uniform(-0.4, 0.4) * width + lean * rng.uniform(0, 1)
        py = y - rng.uniform(0.05, 0.9) * height
        ctx.arc(px, py, rng.uniform(0.5, 1.1), 0, 2 * math.pi)
        ctx.set_source_rgba(*dark, 0.6)
        ctx.fill()
    # The opening.
    ctx.save()
    ctx.translate(top_x, y - height)
    ctx.scale(top_w / 2, top_w / 7)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgb(*light)
    ctx.fill()
    ctx.save()
    ctx.translate(top_x, y - height + 0.6)
    ctx.scale(top_w / 2 * 0.78, top_w / 7 * 0.7)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgb(*(c * 0.25 for c in color))
    ctx.fill()


def branches(rng, x, y, angle, length, depth, spread, out):
    """Recursive branch list (polylines) for fans and bushes."""
    pts = [(x, y)]
    a = angle
    steps = 6
    for _ in range(steps):
        a += rng.uniform(-0.12, 0.12)
        x += math.cos(a) * length / steps
        y += math.sin(a) * length / steps
        pts.append((x, y))
    out.append((pts, depth))
    if depth == 0:
        return
    for side in (-1, 1):
        branches(rng, x, y, a + side * spread * rng.uniform(0.6, 1.1), length * rng.uniform(0.7, 0.85),
                 depth - 1, spread * 0.9, out)


# -------------------------------------------------------- backdrop 1 ----

def background1(rng):
    deep = (0.02, 0.16, 0.32)
    img = water(rng, (0.18, 0.55, 0.68), deep, sun_x=520, surface=True, ray_strength=0.42)
    seafloor(rng, img, 500, (0.62, 0.56, 0.42), (0.16, 0.34, 0.42), amp=18)
    specks(rng, img, 260)
    waterc = (0.07, 0.3, 0.45)
    # Far layer: hazy rocks and whips.
    far = Layer()
    c = far.ctx
    for cx, w, h in ((90, 260, 90), (330, 220, 50), (640, 300, 110), (780, 160, 70)):
        rock(c, rng, cx, 525, w, h, (0.3, 0.42, 0.45), (0.12, 0.22, 0.28))
    for _ in range(9):
        x = rng.uniform(0, W)
        sea_whip(c, rng, x, rng.uniform(500, 520), rng.uniform(120, 220), (0.55, 0.25, 0.25),
                 rng.uniform(-60, 60), 3.0)
    far.composite(img, rng, haze=(0.5, waterc))
    # Near layer: rocks, red sponges and bright whips.
    near = Layer()
    c = near.ctx
    for cx, w, h in ((120, 300, 95), (560, 200, 60), (720, 220, 120)):
        rock(c, rng, cx, 600, w, h, (0.42, 0.42, 0.36), (0.14, 0.16, 0.16))
    whips = [((0.85, 0.2, 0.14), 40), ((0.95, 0.5, 0.1), 70), ((0.75, 0.12, 0.3), 230),
             ((0.95, 0.72, 0.2), 260), ((0.85, 0.2, 0.14), 470), ((0.95, 0.5, 0.1), 620),
             ((0.8, 0.15, 0.2), 690), ((0.95, 0.72, 0.2), 760), ((0.85, 0.3, 0.1), 520)]
    for color, x in whips:
        for k in range(3):
            sea_whip(c, rng, x + k * 9 + rng.uniform(-4, 4), 585 - rng.uniform(0, 20),
                     rng.uniform(190, 330), color, rng.uniform(-90, 90), 4.2)
    red = (0.78, 0.12, 0.1)
    for base_x, n in ((150, 6), (610, 4), (360, 3)):
        for k in range(n):
            x = base_x + (k - n / 2) * 26 + rng.uniform(-6, 6)
            tube_sponge(c, rng, x, 595 - rng.uniform(0, 25), rng.uniform(70, 160), rng.uniform(20, 30),
                        (red[0] * rng.uniform(0.85, 1.1), red[1], red[2]), lean=rng.uniform(-14, 14))
    near.composite(img, rng, haze=(0.12, waterc))
    return img


# -------------------------------------------------------- backdrop 2 ----

def barrel_sponge(ctx, rng, cx, base_y, height, w_base, w_top):
    color = (0.62, 0.32, 0.24)
    light = (0.86, 0.52, 0.38)
    dark = (0.26, 0.1, 0.08)
    top_y = base_y - height
    # Body: a flaring vase.
    ctx.move_to(cx - w_base / 2, base_y)
    ctx.curve_to(cx - w_base / 2 - 20, base_y - height * 0.45, cx - w_top / 2 - 6, top_y + height * 0.25,
                 cx - w_top / 2, top_y)
    ctx.line_to(cx + w_top / 2, top_y)
    ctx.curve_to(cx + w_top / 2 + 6, top_y + height * 0.25, cx + w_base / 2 + 20, base_y - height * 0.45,
                 cx + w_base / 2, base_y)
    ctx.close_path()
    path = ctx.copy_path()
    fill_grad(ctx, cx - w_top / 2, 0, cx + w_top / 2, 0, [(0, dark), (0.28, light), (0.55, color), (1, dark)])
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    # Vertical ridges and horizontal plates of the sponge's wall.
    for i in range(15):
        t = (i + 0.5) / 15
        xs = cx + (t - 0.5) * w_base
        xt = cx + (t - 0.5) * w_top
        ctx.move_to(xs, base_y)
        ctx.curve_to(xs + (t - 0.5) * 40, base_y - height * 0.5, xt, top_y + height * 0.3, xt, top_y)
        ctx.set_source_rgba(*dark, 0.45)
        ctx.set_line_width(3.0)
        ctx.stroke()
    for j in range(9):
        yy = base_y - height * (j + 0.6) / 9.5
        half = (w_base + (w_top - w_base) * (base_y - yy) / height) / 2 + 12
        for k in range(-5, 6):
            x0 = cx + k * half / 5.5
            ctx.move_to(x0 - half / 12, yy + rng.uniform(-3, 3))
            ctx.curve_to(x0, yy - 6, x0, yy - 6, x0 + half / 12, yy + rng.uniform(-3, 3))
            ctx.set_source_rgba(*light, 0.35)
            ctx.set_line_width(2.2)
            ctx.stroke()
    ctx.restore()
    # The open top, dark inside.
    ctx.save()
    ctx.translate(cx, top_y)
    ctx.scale(w_top / 2, w_top / 9)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgb(*light)
    ctx.fill()
    ctx.save()
    ctx.translate(cx, top_y + 2)
    ctx.scale(w_top / 2 - 9, w_top / 9 - 4)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    g = cairo.RadialGradient(cx, top_y + 6, 2, cx, top_y + 2, w_top / 2)
    g.add_color_stop_rgb(0, 0.06, 0.02, 0.02)
    g.add_color_stop_rgb(1, 0.3, 0.12, 0.08)
    ctx.set_source(g)
    ctx.fill()


def background2(rng):
    deep = (0.0, 0.12, 0.3)
    img = water(rng, (0.1, 0.45, 0.7), deep, sun_x=300, surface=False, ray_strength=0.34)
    seafloor(rng, img, 520, (0.3, 0.38, 0.42), (0.06, 0.22, 0.36), amp=10)
    specks(rng, img, 360)
    waterc = (0.03, 0.25, 0.45)
    far = Layer()
    c = far.ctx
    for cx, w, h in ((60, 200, 60), (700, 260, 80)):
        rock(c, rng, cx, 540, w, h, (0.2, 0.35, 0.45), (0.08, 0.2, 0.3))
    barrel_sponge(c, rng, 690, 535, 110, 70, 100)
    far.composite(img, rng, haze=(0.55, waterc))
    near = Layer()
    c = near.ctx
    rock(c, rng, 300, 610, 460, 110, (0.36, 0.38, 0.36), (0.1, 0.13, 0.15))
    rock(c, rng, 560, 612, 200, 60, (0.32, 0.34, 0.32), (0.1, 0.12, 0.14))
    for k in range(5):
        sea_whip(c, rng, 470 + k * 12, 580, rng.uniform(120, 200), (0.7, 0.5, 0.2), rng.uniform(-40, 50), 3.2)
    barrel_sponge(c, rng, 290, 540, 270, 150, 230)
    near.composite(img, rng, haze=(0.16, waterc))
    return img


# -------------------------------------------------------- backdrop 3 ----

def sea_fan(ctx, rng, x, y, size, color):
    out = []
    branches(rng, x, y, -math.pi / 2 - 0.15, size * 0.32, 6, 0.42, out)
    dark = tuple(c * 0.55 for c in color)
    light = tuple(min(1, c * 1.3 + 0.05) for c in color)
    # Cross links between nearby branch tips make the fan's mesh.
    tips = [p for pts, d in out if d <= 2 for p in pts[2::2]]
    tips = np.array(tips)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(len(tips)):
        d = np.hypot(*(tips - tips[i]).T)
        for j in np.argsort(d)[1:3]:
            if d[j] < size * 0.07:
                ctx.move_to(*tips[i])
                ctx.line_to(*tips[j])
    ctx.set_source_rgb(*dark)
    ctx.set_line_width(1.2)
    ctx.stroke()
    for pts, depth in out:
        wd = 1.2 + depth * 1.1
        smooth_open(ctx, pts)
        ctx.set_source_rgb(*dark)
        ctx.set_line_width(wd + 1.2)
        ctx.stroke()
    for pts, depth in out:
        wd = 1.2 + depth * 1.1
        smooth_open(ctx, pts)
        ctx.set_source_rgb(*color)
        ctx.set_line_width(wd)
        ctx.stroke()
        smooth_open(ctx, [(px - wd * 0.2, py) for px, py in pts])
        ctx.set_source_rgba(*light, 0.7)
        ctx.set_line_width(wd * 0.35)
        ctx.stroke()


def brain_coral(ctx, rng, cx, base_y, r, color):
    ctx.save()
    ctx.translate(cx, base_y)
    ctx.scale(1.0, 0.7)
    ctx.arc(0, 0, r, math.pi, 2 * math.pi)
    ctx.close_path()
    ctx.restore()
    path = ctx.copy_path()
    g = cairo.RadialGradient(cx - r * 0.3, base_y - r * 0.5, r * 0.1, cx, base_y, r * 1.1)
    g.add_color_stop_rgb(0, *(min(1, c * 1.3) for c in color))
    g.add_color_stop_rgb(1, *(c * 0.45 for c in color))
    ctx.set_source(g)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    for _ in range(int(r * 0.9)):
        x, y = cx + rng.uniform(-r, r), base_y - rng.uniform(0, r * 0.7)
        a = rng.uniform(0, math.pi * 2)
        pts = []
        for _ in range(6):
            pts.append((x, y))
            a += rng.uniform(-0.9, 0.9)
            x += math.cos(a) * 6
            y += math.sin(a) * 4
        smooth_open(ctx, pts)
        ctx.set_source_rgba(*(c * 0.5 for c in color), 0.7)
        ctx.set_line_width(1.4)
        ctx.stroke()
    ctx.restore()


def finger_coral(ctx, rng, x, y, size, color):
    out = []
    branches(rng, x, y, -math.pi / 2, size * 0.45, 3, 0.55, out)
    for pts, depth in out:
        smooth_open(ctx, pts)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_source_rgb(*(c * 0.55 for c in color))
        ctx.set_line_width(3.5 + depth * 1.6)
        ctx.stroke()
        smooth_open(ctx, pts)
        ctx.set_source_rgb(*color)
        ctx.set_line_width(2.2 + depth * 1.6)
        ctx.stroke()


def background3(rng):
    deep = (0.02, 0.14, 0.3)
    img = water(rng, (0.14, 0.5, 0.66), deep, sun_x=220, surface=True, ray_strength=0.36)
    seafloor(rng, img, 470, (0.58, 0.54, 0.44), (0.14, 0.32, 0.42), amp=14)
    specks(rng, img, 300)
    waterc = (0.06, 0.28, 0.44)
    far = Layer()
    c = far.ctx
    for cx, w, h in ((100, 300, 120), (420, 360, 80), (760, 300, 140)):
        rock(c, rng, cx, 500, w, h, (0.3, 0.4, 0.44), (0.12, 0.2, 0.28))
    sea_fan(c, rng, 120, 430, 260, (0.55, 0.2, 0.35))
    far.composite(img, rng, haze=(0.5, waterc))
    near = Layer()
    c = near.ctx
    for cx, w, h in ((560, 520, 150), (140, 360, 90), (330, 200, 70)):
        rock(c, rng, cx, 610, w, h, (0.44, 0.4, 0.36), (0.14, 0.14, 0.16))
    sea_fan(c, rng, 560, 500, 560, (0.72, 0.14, 0.36))
    brain_coral(c, rng, 380, 600, 70, (0.75, 0.62, 0.35))
    brain_coral(c, rng, 770, 610, 80, (0.6, 0.7, 0.45))
    for x, col in ((70, (0.9, 0.6, 0.3)), (240, (0.85, 0.45, 0.55)), (720, (0.9, 0.75, 0.4))):
        finger_coral(c, rng, x, 600, 110, col)
    for k in range(4):
        tube_sponge(c, rng, 455 + k * 18, 600, rng.uniform(40, 80), 14, (0.5, 0.25, 0.6), rng.uniform(-8, 8))
    near.composite(img, rng, haze=(0.1, waterc))
    return img


# ---------------------------------------------------------------- main ----

def to_image(arr):
    return Image.fromarray(np.round(np.clip(arr, 0, 1) * 255).astype(np.uint8), "RGB")


def render_all():
    """The three backdrops as seen on an 800x600 screen (RGB images)."""
    return [to_image(background1(np.random.default_rng(1001))),
            to_image(background2(np.random.default_rng(2002))),
            to_image(background3(np.random.default_rng(3003)))]


def main(argv):
    b1, b2, b3 = render_all()
    save_palette(quantize_dithered(b1.resize((400, 601), Image.LANCZOS)), asset_path("background1.png"))
    b2.resize((600, 400), Image.LANCZOS).save(asset_path("background2.png"), optimize=True)
    save_palette(quantize_dithered(b3), asset_path("background3.png"))


if __name__ == "__main__":
    main(sys.argv)
