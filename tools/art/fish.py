#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draw the eleven fish strips (assets/fish1.png .. fish11.png, and at twice
the design size assets/2x/fish1.png ..).

Each fish is a function draw(ctx, phase) in its frame's pixel coordinates,
facing right.  Strips that swim left are mirrored after drawing.  The frame
phases come from fishkit.phases(): the scene never shows a fish's last frame,
so frames 0..n-2 are one tail-beat loop and the last frame is an in-between.
"""

import math
import os
import sys

import numpy as np

from artlib import (ASSETS_2X, SIZES, lighter, linear, make_strip, radial, render_sprite,
                    rgb, save_rgba, set_rgb, sized_asset_path, smooth_closed)
from fishkit import (Swim, band, body_fill, eye, fan_rays, fin, gill, outline, phases,
                     scales, stroke_curve)


# ------------------------------------------------------------ 1: trout ----

TROUT_SPOTS = None


def _trout_spots():
    global TROUT_SPOTS
    if TROUT_SPOTS is None:
        rng = np.random.default_rng(101)
        black, red = [], []
        while len(black) < 46:
            x, y = rng.uniform(48, 160), rng.uniform(12, 42)
            top = 13 + 0.0022 * (x - 105) ** 2
            if y < top + 1.5 or y > 24 + 0.15 * (x - 100) * 0 + 10:
                continue
            black.append((x, y, rng.uniform(0.9, 1.7)))
        while len(red) < 11:
            x, y = rng.uniform(52, 140), rng.uniform(28, 38)
            red.append((x, y, rng.uniform(1.2, 1.7)))
        TROUT_SPOTS = (black, red)
    return TROUT_SPOTS


def draw_trout(ctx, phase):
    w = Swim(phase, pivot=120, tail_x=4, peduncle=40, amp=5.0)
    fin_c = rgb("b08a48")
    # Tail fin: broad, slightly concave.
    tail = w.pts([(42, 25), (24, 15), (5, 6), (8, 20), (12, 31), (8, 43), (5, 56), (24, 48), (42, 36)])
    fin(ctx, tail, fin_c, rays=fan_rays(w(40, 26), w(40, 35), w.pts([(5, 6), (12, 31), (5, 56)]), 12),
        grad=linear(0, 6, 0, 56, [(0, rgb("8a6a38")), (0.5, fin_c), (1, rgb("8a6a38"))]))
    # Dorsal, adipose, anal and pelvic fins.
    dorsal = w.pts([(92, 15), (99, 4), (106, 2), (116, 6), (122, 14)])
    fin(ctx, dorsal, fin_c, rays=fan_rays(w(92, 15), w(122, 14), dorsal[1:4], 7))
    fin(ctx, w.pts([(54, 22), (57, 17), (63, 17), (66, 21)]), rgb("8a7040"))
    anal = w.pts([(58, 40), (55, 50), (60, 56), (66, 55), (74, 44)])
    fin(ctx, anal, fin_c, rays=fan_rays(w(60, 41), w(73, 45), anal[1:4], 5))
    pelvic = w.pts([(92, 48), (86, 56), (91, 58), (98, 56), (102, 49)])
    fin(ctx, pelvic, lighter(fin_c, 0.2), rays=fan_rays(w(93, 48), w(101, 49), pelvic[1:4], 4))
    # Body.
    body = w.pts([(40, 25), (55, 21), (80, 15), (105, 12), (130, 13), (150, 17), (163, 22),
                  (171, 27), (174, 31.5), (171, 36), (162, 40), (145, 45), (120, 49),
                  (95, 50), (70, 45), (52, 39), (40, 35)])
    black, red = _trout_spots()

    def pattern(ctx):
        # Pale lateral band, then spots: black on the back, red with halos lower.
        ctx.set_source(linear(0, 26, 0, 40, [(0, rgb("e9cf86"), 0.0), (0.5, rgb("f0d890"), 0.45),
                                             (1, rgb("f0d890"), 0.0)]))
        ctx.paint()
        for x, y, r in black:
            cx, cy = w(x, y)
            ctx.arc(cx, cy, r, 0, 2 * math.pi)
            ctx.close_path()
        set_rgb(ctx, rgb("1e160c"), 0.85)
        ctx.fill()
        for x, y, r in red:
            cx, cy = w(x, y)
            ctx.arc(cx, cy, r + 1.0, 0, 2 * math.pi)
            set_rgb(ctx, rgb("f3e6c8"), 0.9)
            ctx.fill()
            ctx.arc(cx, cy, r, 0, 2 * math.pi)
            set_rgb(ctx, rgb("c8321e"))
            ctx.fill()
        # Lateral line.
        stroke_curve(ctx, w.pts([(42, 30), (80, 29), (120, 28.5), (150, 27)]), rgb("3c3020"), 0.5, 0.5)

    body_fill(ctx, body, rgb("4c4426"), rgb("b89444"), rgb("f2e4b8"), 12, 50, pattern=pattern,
              edge=rgb("2c2410"))
    # Head: gill cover, mouth, eye.
    gill(ctx, 146, 22, 44, 5, rgb("3a2c14"), 0.8)
    stroke_curve(ctx, [(173, 33.5), (166, 35), (160, 34)], rgb("2c2010"), 0.7, 0.8)
    eye(ctx, 158, 27, 3.8, iris=rgb("d8a830"))
    # Pectoral fin over the body, beating with the tail.
    ang = 0.35 * math.sin(phase + 1.0)
    ctx.save()
    ctx.translate(142, 42)
    ctx.rotate(ang)
    pect = [(0, -1.5), (-6, 2), (-15, 7), (-11, 9), (0, 2)]
    fin(ctx, pect, lighter(fin_c, 0.15), rays=fan_rays((0, -1), (0, 2), pect[1:4], 4))
    ctx.restore()


# ------------------------------------------------ 2: striped angelfish ----

def angel_shape(w, cx, cy, size, fin_len):
    """Outline points of a freshwater angelfish (disc body, sail fins)."""
    s = size
    body = w.pts([(cx - 0.95 * s, cy - 0.22 * s), (cx - 0.4 * s, cy - 0.62 * s), (cx + 0.25 * s, cy - 0.8 * s),
                  (cx + 0.75 * s, cy - 0.45 * s), (cx + 1.05 * s, cy - 0.12 * s), (cx + 1.0 * s, cy + 0.08 * s),
                  (cx + 0.7 * s, cy + 0.45 * s), (cx + 0.2 * s, cy + 0.8 * s), (cx - 0.4 * s, cy + 0.62 * s),
                  (cx - 0.95 * s, cy + 0.22 * s)])
    dorsal = w.pts([(cx + 0.45 * s, cy - 0.66 * s), (cx - 0.2 * s, cy - 0.74 * s - fin_len * 0.55),
                    (cx - 0.55 * s, cy - 0.7 * s - fin_len), (cx - 0.75 * s, cy - 0.7 * s - fin_len * 0.9),
                    (cx - 0.8 * s, cy - 0.35 * s)])
    anal = w.pts([(cx + 0.35 * s, cy + 0.68 * s), (cx - 0.25 * s, cy + 0.74 * s + fin_len * 0.55),
                  (cx - 0.6 * s, cy + 0.7 * s + fin_len), (cx - 0.78 * s, cy + 0.7 * s + fin_len * 0.9),
                  (cx - 0.8 * s, cy + 0.35 * s)])
    tail = w.pts([(cx - 0.85 * s, cy - 0.18 * s), (cx - 1.3 * s, cy - 0.5 * s), (cx - 1.6 * s, cy - 0.45 * s),
                  (cx - 1.55 * s, cy), (cx - 1.6 * s, cy + 0.45 * s), (cx - 1.3 * s, cy + 0.5 * s),
                  (cx - 0.85 * s, cy + 0.18 * s)])
    return body, dorsal, anal, tail


def draw_striped_angel(ctx, phase):
    cx, cy, s = 46, 45, 26
    w = Swim(phase, pivot=cx + 8, tail_x=cx - 1.6 * s, peduncle=cx - 0.85 * s, amp=3.0, foreshorten=0.3)
    body, dorsal, anal, tail = angel_shape(w, cx, cy, s, 28)
    finc = rgb("b6bcc0")
    stripe = rgb("141414")

    def fin_stripes(ctx):
        for x in (cx - 0.05 * s, cx - 0.62 * s):
            band(ctx, w, x + 4, x - 6, cy - 60, cy + 60, 5, stripe, 0.85)

    for pts in (dorsal, anal):
        smooth_closed(ctx, pts, 0.8)
        ctx.set_source(linear(0, cy - 45, 0, cy + 45, [(0, rgb("9aa4aa")), (0.5, finc), (1, rgb("9aa4aa"))]))
        ctx.fill_preserve()
        p = ctx.copy_path()
        ctx.save()
        ctx.clip()
        fin_stripes(ctx)
        ctx.restore()
        ctx.append_path(p)
        outline(ctx, rgb("30343a"))
    fin(ctx, tail, finc, rays=fan_rays(tail[0], tail[-1], tail[1:6], 9), ray_color=rgb("7a8288"))
    # Trailing ventral filaments.
    wv = math.sin(phase) * 2.0
    stroke_curve(ctx, [(cx + 0.45 * s, cy + 0.6 * s), (cx + 0.2 * s, cy + 1.15 * s), (cx - 0.2 * s + wv, cy + 1.68 * s)],
                 rgb("20242a"), 1.4)
    stroke_curve(ctx, [(cx + 0.5 * s, cy + 0.6 * s), (cx + 0.32 * s, cy + 1.1 * s), (cx + 0.02 * s + wv, cy + 1.62 * s)],
                 rgb("c8ccd0"), 0.9)

    def pattern(ctx):
        scales(ctx, w, cx - s, cx + s, cy - s, cy + s, 2.6, rgb("707880"), 0.18)
        band(ctx, w, cx + 0.62 * s, cx + 0.58 * s, cy - s, cy + s, 3.4, stripe, 0.9)
        band(ctx, w, cx - 0.02 * s, cx - 0.12 * s, cy - s, cy + s, 5.0, stripe, 0.92)
        band(ctx, w, cx - 0.62 * s, cx - 0.62 * s, cy - s, cy + s, 3.6, stripe, 0.9)
        ctx.set_source(radial(cx + 0.7 * s, cy - 0.2 * s, 0, cx + 0.7 * s, cy - 0.2 * s, 0.6 * s,
                              [(0, rgb("e8c880"), 0.35), (1, rgb("e8c880"), 0.0)]))
        ctx.paint()

    body_fill(ctx, body, rgb("9aa2a8"), rgb("dcdfe0"), rgb("c8ccd0"), cy - s * 0.8, cy + s * 0.8,
              pattern=pattern, edge=rgb("2a2e34"))
    eye(ctx, cx + 0.72 * s, cy - 0.14 * s, 3.2, iris=rgb("c0483a"))
    stroke_curve(ctx, [(cx + 1.02 * s, cy + 0.02 * s), (cx + 0.9 * s, cy + 0.08 * s)], rgb("303030"), 0.6)
    ang = 0.4 * math.sin(phase)
    ctx.save()
    ctx.translate(cx + 0.42 * s, cy + 0.12 * s)
    ctx.rotate(ang)
    pect = [(0, -1.5), (-7, 1), (-11, 4), (-6, 5), (0, 2)]
    fin(ctx, pect, rgb("d0d6da"), rays=fan_rays((0, -1), (0, 2), pect[1:4], 4))
    ctx.restore()


# --------------------------------------------- 3: yellow-blue angelfish ----

def draw_yellow_blue_angel(ctx, phase):
    w = Swim(phase, pivot=60, tail_x=4, peduncle=24, amp=3.0, foreshorten=0.3)
    yellow, blue = rgb("f7c81e"), rgb("1f4fb8")
    tail = w.pts([(26, 27), (14, 20), (4, 22), (3, 33), (4, 44), (14, 46), (26, 39)])
    fin(ctx, tail, yellow, rays=fan_rays(w(25, 28), w(25, 38), tail[1:6], 8), ray_color=rgb("c89010"),
        grad=linear(0, 20, 0, 46, [(0, rgb("ffd84a")), (1, rgb("e8a810"))]))
    dorsal = w.pts([(80, 16), (68, 6), (48, 2.5), (28, 3), (11, 6), (21, 15), (27, 26), (46, 15)])
    anal = w.pts([(76, 51), (66, 60), (46, 63.5), (28, 63), (11, 60), (21, 51), (27, 40), (46, 52)])
    for pts in (dorsal, anal):
        fin(ctx, pts, blue, rays=fan_rays(pts[0], pts[6], pts[1:5], 12), ray_color=rgb("153a8a"),
            edge=rgb("0c1c48"))
        # Bright rim on the fins.
        smooth_closed(ctx, pts, 0.8)
        ctx.save()
        ctx.clip()
        smooth_closed(ctx, pts, 0.8)
        set_rgb(ctx, rgb("5fd0ff"), 0.9)
        ctx.set_line_width(2.0)
        ctx.stroke()
        ctx.restore()
    body = w.pts([(25, 28), (38, 16), (58, 11), (76, 13), (88, 22), (94, 31), (90, 40),
                  (78, 51), (58, 55), (38, 50), (25, 38)])

    def pattern(ctx):
        # Blue face, blue-edged scales over the yellow.
        scales(ctx, w, 24, 92, 10, 58, 3.2, rgb("3a70d0"), 0.4, width=0.45)
        ctx.set_source(linear(72, 0, 96, 0, [(0, blue, 0.0), (0.35, blue, 0.95), (1, blue, 1.0)]))
        ctx.paint()
        for i in range(4):
            stroke_curve(ctx, [(80 + i * 3, 18 + i), (83 + i * 3, 30), (80 + i * 3, 44 - i)],
                         rgb("79c8ff"), 0.5, 0.8)

    body_fill(ctx, body, rgb("d4a010"), rgb("f8d23a"), rgb("f8e080"), 11, 55, pattern=pattern,
              edge=rgb("3a2c04"))
    eye(ctx, 83, 27, 3.2, iris=rgb("4a90e0"))
    stroke_curve(ctx, [(93, 33), (89, 34)], rgb("0c1c48"), 0.7)
    gill(ctx, 76, 19, 42, 4, rgb("0c2a70"), 0.7)
    ang = 0.45 * math.sin(phase + 0.8)
    ctx.save()
    ctx.translate(74, 36)
    ctx.rotate(ang)
    pect = [(0, -2), (-7, 0), (-13, 4), (-7, 6), (0, 2)]
    fin(ctx, pect, rgb("ffe070"), rays=fan_rays((0, -1.5), (0, 1.5), pect[1:4], 4))
    ctx.restore()


# ------------------------------------------------------------- 4: tuna ----

def draw_tuna(ctx, phase):
    w = Swim(phase, pivot=110, tail_x=6, peduncle=40, amp=4.0, foreshorten=0.2)
    navy, silver = rgb("15284e"), rgb("b7c3cf")
    yel = rgb("f0c020")
    tail = w.pts([(42, 32), (26, 18), (6, 3), (14, 16), (28, 35.5), (14, 55), (6, 68), (26, 53), (42, 39)])
    fin(ctx, tail, rgb("24365a"), rays=fan_rays(w(41, 33), w(41, 38), w.pts([(6, 3), (28, 35.5), (6, 68)]), 10),
        ray_color=rgb("101c34"), edge=rgb("0a1224"))
    # Second dorsal and anal: tall sickles; first dorsal low and spiny.
    fin(ctx, w.pts([(94, 17), (99, 7), (103, 0.8), (106, 7), (112, 15)]), rgb("d8b030"), edge=rgb("3a2c08"))
    fin(ctx, w.pts([(93, 54), (98, 63), (102, 70), (106, 63), (112, 56)]), rgb("d8b030"), edge=rgb("3a2c08"))
    d1 = w.pts([(118, 14), (124, 6), (134, 7), (146, 11), (152, 15)])
    fin(ctx, d1, rgb("2a3c66"), rays=fan_rays(d1[0], d1[-1], d1[1:4], 8), edge=rgb("0a1224"))
    # Finlets along the back and belly.
    for i in range(7):
        x = 88 - i * 7
        yt = 17 + i * 2.3
        yb = 53 - i * 2.3
        for y, d in ((yt, -1), (yb, 1)):
            pts = w.pts([(x, y), (x - 4.5, y + d * 3.5), (x - 5, y + d * 0.3)])
            ctx.move_to(*pts[0])
            ctx.line_to(*pts[1])
            ctx.line_to(*pts[2])
            ctx.close_path()
            set_rgb(ctx, yel)
            ctx.fill_preserve()
            outline(ctx, rgb("4a3a08"), 0.5)
    body = w.pts([(40, 32), (60, 25), (85, 18), (115, 13), (145, 13), (170, 19), (186, 25),
                  (196, 32.5), (188, 40), (170, 47), (145, 55), (115, 57), (85, 52), (60, 44), (40, 38.5)])

    def pattern(ctx):
        # Golden side stripe and a faint scale sheen.
        stroke_curve(ctx, w.pts([(60, 31), (100, 27), (140, 26), (175, 28)]), rgb("e6c060"), 2.6, 0.45)
        scales(ctx, w, 40, 180, 20, 56, 3.4, rgb("6a7a90"), 0.15)
        for i in range(9):
            x = 60 + i * 12
            stroke_curve(ctx, w.pts([(x, 38), (x + 3, 44), (x + 2, 50)]), rgb("8090a8"), 0.8, 0.35)
        # Keel on the peduncle.
        stroke_curve(ctx, w.pts([(40, 35.5), (60, 35.5)]), rgb("101830"), 1.5, 0.8)

    body_fill(ctx, body, navy, silver, rgb("eef1f4"), 13, 57, pattern=pattern, edge=rgb("081020"),
              highlight=(0.85, 0.92, 1.0))
    gill(ctx, 168, 21, 47, 6, rgb("1a2438"), 0.9)
    stroke_curve(ctx, [(196, 34), (188, 36), (182, 35)], rgb("101828"), 0.8)
    eye(ctx, 180, 29, 4.4, iris=rgb("c8b070"))
    # Long pectoral fin.
    ang = 0.12 * math.sin(phase + 0.5)
    ctx.save()
    ctx.translate(160, 37)
    ctx.rotate(ang)
    pect = [(0, -2), (-18, 0), (-40, 5), (-20, 4), (0, 2)]
    fin(ctx, pect, rgb("2a3c66"), rays=fan_rays((0, -1.5), (0, 1.5), pect[1:4], 5), edge=rgb("0a1224"))
    ctx.restore()


# ------------------------------------------------------ 5: tiger barb ----

def draw_tiger_barb(ctx, phase):
    w = Swim(phase, pivot=60, tail_x=3, peduncle=26, amp=3.5, foreshorten=0.3)
    gold, black, red = rgb("eba441"), rgb("111010"), rgb("e0301e")
    tail = w.pts([(28, 32), (16, 24), (4, 16), (9, 29), (13, 37), (9, 46), (4, 58), (16, 50), (28, 42)])
    fin(ctx, tail, rgb("f0c070"), rays=fan_rays(w(27, 33), w(27, 41), w.pts([(4, 16), (13, 37), (4, 58)]), 9),
        grad=linear(0, 16, 0, 58, [(0, red), (0.25, rgb("f0c070")), (0.75, rgb("f0c070")), (1, red)]))
    dorsal = w.pts([(50, 19), (54, 8), (60, 4), (68, 10), (70, 17)])
    fin(ctx, dorsal, black, rays=fan_rays(dorsal[0], dorsal[-1], dorsal[1:4], 6), ray_color=rgb("302020"),
        grad=linear(0, 4, 0, 18, [(0, red), (0.35, black), (1, black)]))
    anal = w.pts([(48, 55), (46, 64), (52, 70), (58, 66), (60, 56)])
    fin(ctx, anal, rgb("f0b060"), rays=fan_rays(anal[0], anal[-1], anal[1:4], 5),
        grad=linear(0, 56, 0, 70, [(0, rgb("f0b060")), (1, red)]))
    pelvic = w.pts([(64, 56), (62, 66), (67, 70), (72, 64), (72, 56)])
    fin(ctx, pelvic, red, rays=fan_rays(pelvic[0], pelvic[-1], pelvic[1:4], 4))
    body = w.pts([(27, 32), (40, 24), (56, 18), (70, 18), (84, 23), (94, 33), (95, 38),
                  (88, 47), (74, 55), (56, 58), (40, 51), (27, 42)])

    def pattern(ctx):
        scales(ctx, w, 26, 94, 16, 60, 3.4, rgb("8a5a18"), 0.3, width=0.5)
        for xt, xb, width in ((83, 81, 5.5), (63, 60, 7.0), (45, 44, 6.5), (30, 30, 5.0)):
            band(ctx, w, xt, xb, 10, 66, width, black, 0.95, wobble=0.6)
        ctx.set_source(radial(94, 37, 0, 94, 37, 8, [(0, red, 0.8), (1, red, 0.0)]))
        ctx.paint()

    body_fill(ctx, body, rgb("b87422"), gold, rgb("f7dfb0"), 18, 58, pattern=pattern, edge=rgb("3a2208"))
    eye(ctx, 85, 32, 3.4, iris=rgb("e0a030"))
    stroke_curve(ctx, [(95, 37), (91, 38)], rgb("401010"), 0.7)
    ang = 0.45 * math.sin(phase + 0.9)
    ctx.save()
    ctx.translate(78, 45)
    ctx.rotate(ang)
    pect = [(0, -1.5), (-6, 1), (-11, 5), (-6, 5), (0, 2)]
    fin(ctx, pect, rgb("f6c880"), rays=fan_rays((0, -1), (0, 1.5), pect[1:4], 4))
    ctx.restore()


# ----------------------------------------------- 6: silver, yellow fins ----

def draw_silver_yellowfin(ctx, phase):
    w = Swim(phase, pivot=90, tail_x=4, peduncle=34, amp=4.0, foreshorten=0.25)
    yel = rgb("f4c62a")
    tail = w.pts([(36, 23), (22, 13), (5, 2), (12, 14), (20, 25.5), (12, 37), (5, 48), (22, 38), (36, 28)])
    fin(ctx, tail, yel, rays=fan_rays(w(35, 24), w(35, 28), w.pts([(5, 2), (20, 25.5), (5, 48)]), 10),
        ray_color=rgb("b88a10"), grad=linear(0, 2, 0, 48, [(0, rgb("f8d450")), (0.5, rgb("e8b018")), (1, rgb("f8d450"))]))
    dorsal = w.pts([(80, 11), (86, 3), (92, 1.5), (98, 4), (104, 10)])
    fin(ctx, dorsal, yel, rays=fan_rays(dorsal[0], dorsal[-1], dorsal[1:4], 6), ray_color=rgb("b88a10"))
    anal = w.pts([(62, 37), (60, 45), (66, 48), (76, 45), (80, 39)])
    fin(ctx, anal, yel, rays=fan_rays(anal[0], anal[-1], anal[1:4], 6), ray_color=rgb("b88a10"))
    pelvic = w.pts([(96, 40), (92, 47), (98, 48), (104, 41)])
    fin(ctx, pelvic, yel, rays=fan_rays(pelvic[0], pelvic[-1], pelvic[1:3], 3))
    body = w.pts([(34, 23), (50, 18), (70, 13), (95, 10), (115, 11), (130, 15), (139, 21),
                  (142, 26), (138, 31), (126, 36), (105, 40), (80, 40), (55, 34), (34, 28.5)])

    def pattern(ctx):
        scales(ctx, w, 34, 132, 9, 42, 3.0, rgb("5a6a7a"), 0.22)
        # Bright specular streak along the flank.
        stroke_curve(ctx, w.pts([(45, 25), (80, 22), (115, 20), (130, 21)]), rgb("ffffff"), 3.0, 0.35)
        stroke_curve(ctx, w.pts([(36, 25.8), (70, 24), (110, 21), (128, 20)]), rgb("4a5a6a"), 0.5, 0.6)

    body_fill(ctx, body, rgb("6a8298"), rgb("d4dde4"), rgb("eef2f4"), 10, 40, pattern=pattern,
              edge=rgb("27323e"), highlight=(0.9, 0.95, 1.0))
    gill(ctx, 122, 15, 35, 5, rgb("445464"), 0.8)
    stroke_curve(ctx, [(142, 27.5), (136, 28.5)], rgb("303a44"), 0.7)
    eye(ctx, 130, 23, 3.6, iris=rgb("c8d0d8"))
    ang = 0.4 * math.sin(phase + 0.7)
    ctx.save()
    ctx.translate(118, 30)
    ctx.rotate(ang)
    pect = [(0, -1.5), (-8, 0), (-16, 4), (-9, 4.5), (0, 1.5)]
    fin(ctx, pect, rgb("f8d660"), rays=fan_rays((0, -1), (0, 1), pect[1:4], 4))
    ctx.restore()


# ------------------------------------------------------ 7: neon tetra ----

def draw_neon(ctx, phase):
    w = Swim(phase, pivot=36, tail_x=2, peduncle=15, amp=2.2, foreshorten=0.3)
    finc = rgb("b8c4c4")
    tail = w.pts([(16, 14.5), (9, 10), (2.5, 6), (6, 12), (8, 16), (6, 20), (2.5, 26), (9, 22), (16, 17.5)])
    fin(ctx, tail, finc, rays=fan_rays(w(15, 15), w(15, 17), w.pts([(2.5, 6), (8, 16), (2.5, 26)]), 6),
        ray_color=rgb("7a8888"), edge=rgb("4a5656"), ray_width=0.3)
    fin(ctx, w.pts([(30, 10), (33, 4), (37, 3.5), (39, 9)]), finc, edge=rgb("4a5656"))
    fin(ctx, w.pts([(24, 21), (23, 26), (30, 26.5), (36, 22)]), finc, edge=rgb("4a5656"))
    fin(ctx, w.pts([(19, 11.5), (20, 9), (22.5, 10.5)]), finc, edge=rgb("4a5656"))
    body = w.pts([(15, 14.5), (24, 11.5), (36, 9.5), (48, 10), (56, 12.5), (60.5, 16), (57, 19.5),
                  (48, 22.5), (36, 23.5), (24, 21.5), (15, 17.5)])

    def pattern(ctx):
        # Red lower rear, silvery belly, electric blue stripe.
        red = [w(x, y) for x, y in [(14, 16.5), (20, 16.5), (44, 17.2), (44, 26), (14, 26)]]
        smooth_closed(ctx, red, 0.6)
        ctx.set_source(linear(0, 16, 0, 24, [(0, rgb("f02838")), (1, rgb("b01020"))]))
        ctx.fill()
        stripe = w.pts([(18, 13.8), (30, 13), (44, 13.3), (54, 14.2), (54, 16.2), (44, 16.6),
                        (30, 16.3), (18, 16.2)])
        smooth_closed(ctx, stripe, 0.6)
        ctx.set_source(linear(0, 13, 0, 17, [(0, rgb("7af8ff")), (0.5, rgb("20b8f8")), (1, rgb("1060d8"))]))
        ctx.fill()

    body_fill(ctx, body, rgb("6a7a66"), rgb("c8ccc0"), rgb("eceee8"), 9.5, 23.5, pattern=pattern,
              edge=rgb("2a302a"))
    ang = 0.5 * math.sin(phase + 0.6)
    ctx.save()
    ctx.translate(50, 19)
    ctx.rotate(ang)
    fin(ctx, [(0, -1), (-4, 0.5), (-6, 3), (-3, 2.5), (0, 1)], finc, edge=rgb("4a5656"))
    ctx.restore()


def put(frame, x, y, c):
    frame[y, x, :3] = c
    frame[y, x, 3] = 255


def place_pixels(frame, x0, y0, rows, colours):
    """Lay out a small pixel picture with its top-left at (x0, y0): each
    character of `rows` names a colour in `colours`; '.' keeps the pixel."""
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch != ".":
                put(frame, x0 + dx, y0 + dy, colours[ch])


# Eye of the 30 px tetra, per size (frame faces right): a big dark eye with a
# silvery ring and one bright glint.
NEON_EYE_COLOURS = {"r": (78, 88, 104), "p": (8, 8, 12), "d": (24, 26, 34), "w": (230, 238, 246)}
NEON_EYE = {
    1: (52, 12, ["rwr",
                 "rpp",
                 "rdr"]),
    2: (104, 24, [".rrrr.",
                  "rrwppr",
                  "rppppr",
                  "rppppr",
                  "rrddrr",
                  ".rrrr."]),
}


def neon_eye(frame, size):
    """Pixel-placed eye for the tetra (frame faces right)."""
    x0, y0, rows = NEON_EYE[size]
    place_pixels(frame, x0, y0, rows, NEON_EYE_COLOURS)


# ------------------------------------------------- 8: marbled angelfish ----

MARBLE = None


def _marble_strokes():
    global MARBLE
    if MARBLE is None:
        rng = np.random.default_rng(808)
        strokes = []
        # Jittered grid of starting points so the marbling covers body and fins.
        for gy in range(8):
            for gx in range(6):
                x = 12 + gx * 12 + rng.uniform(-4, 4)
                y = 4 + gy * 10 + rng.uniform(-3, 3)
                if rng.random() < 0.25:
                    continue
                a = rng.uniform(0, 2 * math.pi)
                pts = []
                for _ in range(4):
                    pts.append((x, y))
                    a += rng.uniform(-1.1, 1.1)
                    x += 5 * math.cos(a)
                    y += 5 * math.sin(a)
                strokes.append((pts, rng.uniform(1.3, 3.2)))
        MARBLE = strokes
    return MARBLE


def draw_marbled_angel(ctx, phase):
    cx, cy, s = 48, 40, 24
    w = Swim(phase, pivot=cx + 6, tail_x=cx - 1.6 * s, peduncle=cx - 0.85 * s, amp=3.0, foreshorten=0.3)
    body, dorsal, anal, tail = angel_shape(w, cx, cy, s, 20)
    strokes = _marble_strokes()

    def marble(ctx, alpha=0.9):
        for pts, width in strokes:
            stroke_curve(ctx, w.pts(pts), rgb("15120e"), width, alpha)

    for pts in (dorsal, anal, tail):
        smooth_closed(ctx, pts, 0.8)
        set_rgb(ctx, rgb("c8c4b8"))
        ctx.fill_preserve()
        p = ctx.copy_path()
        ctx.save()
        ctx.clip()
        marble(ctx, 0.85)
        for i in range(12):
            t = i / 11.0
            a = w(cx - 0.6 * s, cy)
            ctx.move_to(*a)
            ctx.line_to(cx - 2.2 * s, cy - 2.2 * s + 4.4 * s * t)
        set_rgb(ctx, rgb("605a50"), 0.35)
        ctx.set_line_width(0.45)
        ctx.stroke()
        ctx.restore()
        ctx.append_path(p)
        outline(ctx, rgb("24201a"))
    stroke_curve(ctx, [(cx + 0.45 * s, cy + 0.6 * s), (cx + 0.25 * s, cy + 1.1 * s),
                       (cx + 0.0 * s + math.sin(phase) * 1.5, cy + 1.55 * s)], rgb("1c1812"), 1.3)

    def pattern(ctx):
        marble(ctx)
        ctx.set_source(radial(cx + 0.75 * s, cy - 0.3 * s, 0, cx + 0.75 * s, cy - 0.3 * s, 0.55 * s,
                              [(0, rgb("f0b040"), 0.7), (1, rgb("f0b040"), 0.0)]))
        ctx.paint()
        scales(ctx, w, cx - s, cx + s, cy - s, cy + s, 2.5, rgb("404040"), 0.15)

    body_fill(ctx, body, rgb("b8b4a8"), rgb("e6e2d8"), rgb("d8d4c8"), cy - 0.8 * s, cy + 0.8 * s,
              pattern=pattern, edge=rgb("201c16"))
    eye(ctx, cx + 0.72 * s, cy - 0.14 * s, 3.0, iris=rgb("c84030"))
    ang = 0.4 * math.sin(phase)
    ctx.save()
    ctx.translate(cx + 0.42 * s, cy + 0.12 * s)
    ctx.rotate(ang)
    pect = [(0, -1.5), (-7, 1), (-10, 4), (-6, 5), (0, 2)]
    fin(ctx, pect, rgb("dcd8d0"), rays=fan_rays((0, -1), (0, 2), pect[1:4], 4))
    ctx.restore()


# -------------------------------------------------- 9: discus ----

def draw_discus(ctx, phase):
    """A discus: a round, deep body ringed by low fins, with wavy purple bars.
    Drawn level around (0, 0), then tilted nose-up: it swims up and to the right."""
    ctx.save()
    ctx.translate(39, 44)
    ctx.rotate(math.radians(-24))
    w = Swim(phase, pivot=-8, tail_x=-36, peduncle=-25, amp=2.5, foreshorten=0.3)
    purple, gold = rgb("5a2a88"), rgb("d89040")
    tail = w.pts([(-24, -5), (-31, -11), (-36, -10), (-34, 0), (-36, 10), (-31, 11), (-24, 5)])
    fin(ctx, tail, rgb("c88a48"), rays=fan_rays(w(-24, -4), w(-24, 4), tail[1:6], 7), ray_color=rgb("7a4a20"),
        grad=linear(-36, 0, -24, 0, [(0, rgb("e8a860")), (1, rgb("a86a30"))]))
    # The fin fringe all round the disc, behind the body.
    ring = w.pts([(20, -24), (4, -33), (-14, -31), (-25, -18), (-25, -4), (-25, 4), (-25, 18),
                  (-14, 31), (4, 33), (20, 24), (15, 0)])
    rays = []
    for k in range(26):
        ang = -math.pi * 0.42 - k * (math.pi * 1.16 / 25)
        ang2 = math.pi * 0.42 + k * (math.pi * 1.16 / 25)
        for a in (ang, ang2):
            rays.append((w(20 * math.cos(a) * 0.5, 26 * math.sin(a) * 0.5), w(30 * math.cos(a), 34 * math.sin(a))))
    fin(ctx, ring, purple, rays=rays, ray_color=rgb("301850"), edge=rgb("1c0c30"),
        grad=radial(0, 0, 20, 0, 0, 34, [(0, rgb("7a4aa8")), (0.8, rgb("4a2478")), (1, rgb("e05a30"))]))
    body = w.pts([(26, -2), (22, -15), (10, -24), (-6, -25), (-18, -17), (-24, -6), (-24, 6),
                  (-18, 17), (-6, 25), (10, 24), (22, 15), (26, 3)])

    def pattern(ctx):
        # Wavy purple bars over warm gold, with pale blue lines between them.
        for k in range(9):
            x = -22 + k * 5.6
            pts = [w(x + 1.6 * math.sin(yy * 0.35 + k), yy) for yy in range(-28, 30, 3)]
            stroke_curve(ctx, pts, purple, 2.3, 0.85)
            pts = [w(x + 2.8 + 1.4 * math.sin(yy * 0.3 + k * 1.7), yy) for yy in range(-28, 30, 3)]
            stroke_curve(ctx, pts, rgb("8ac8e8"), 0.7, 0.55)
        # The dark bar through the eye.
        band(ctx, w, 17, 15, -30, 30, 4.2, rgb("2a1240"), 0.85)

    body_fill(ctx, body, rgb("b06a28"), gold, rgb("e8b070"), -25, 25, pattern=pattern, edge=rgb("2a1408"))
    eye(ctx, 17, -6, 3.2, iris=rgb("e03020"))
    stroke_curve(ctx, [(26, 0), (23, 1.2)], rgb("3a1808"), 0.8)
    ang = 0.45 * math.sin(phase + 0.6)
    ctx.save()
    ctx.translate(10, 6)
    ctx.rotate(ang)
    pect = [(0, -1.5), (-7, 0), (-11, 4), (-5, 4.5), (0, 1.5)]
    fin(ctx, pect, rgb("f0c890"), rays=fan_rays((0, -1), (0, 1), pect[1:4], 4))
    ctx.restore()
    ctx.restore()


# --------------------------------------------- 10: orange fish, front ----

def draw_front_fish(ctx, phase):
    cx = 12.5
    orange = rgb("f28a1e")
    # Dorsal fin sways a little from side to side.
    sway = 1.3 * math.sin(phase)
    dorsal = [(cx - 1.4, 9), (cx - 0.6 + sway, 1.2), (cx + 0.6 + sway, 1.2), (cx + 1.4, 9)]
    fin(ctx, dorsal, rgb("f8a848"), edge=rgb("6a2c04"))
    # Pectoral fins flap up and down on both sides.
    for side in (-1, 1):
        ang = 0.7 * math.sin(phase + (0.0 if side > 0 else 0.25))
        ctx.save()
        ctx.translate(cx + side * 6.2, 22)
        ctx.scale(side, 1)
        ctx.rotate(-ang)
        length = 7.0 + 1.4 * math.cos(phase)
        pts = [(0, -2.2), (length * 0.7, -3.2), (length, -0.5), (length * 0.75, 2.5), (0, 2.2)]
        fin(ctx, pts, rgb("f9b050"), rays=fan_rays((0, -1.5), (0, 1.5), pts[1:4], 4),
            ray_color=rgb("c06010"), edge=rgb("6a2c04"))
        ctx.restore()
        # Pelvic fins below, beating in the opposite sense.
        ctx.save()
        ctx.translate(cx + side * 3.2, 31)
        ctx.scale(side, 1)
        ctx.rotate(0.3 * math.sin(phase + math.pi))
        pts = [(-1, -1), (2.6, 2.5), (3.2, 6.5), (0.5, 4)]
        fin(ctx, pts, rgb("f9a040"), edge=rgb("6a2c04"))
        ctx.restore()
    # Body: an upright oval, widest at the gills.
    body = [(cx, 6.5), (cx + 5.5, 9.5), (cx + 7.2, 17), (cx + 6.4, 25), (cx + 3.8, 31), (cx, 33.5),
            (cx - 3.8, 31), (cx - 6.4, 25), (cx - 7.2, 17), (cx - 5.5, 9.5)]
    smooth_closed(ctx, body)
    path = ctx.copy_path()
    ctx.set_source(radial(cx - 1.5, 15, 0.5, cx, 19, 10.5,
                          [(0, rgb("ffc070")), (0.55, orange), (1, rgb("b85008"))]))
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    # Paler throat and a hint of the far flanks' scales.
    ctx.set_source(radial(cx, 29, 0, cx, 29, 5, [(0, rgb("ffe0b0"), 0.8), (1, rgb("ffe0b0"), 0.0)]))
    ctx.paint()
    for side in (-1, 1):
        stroke_curve(ctx, [(cx + side * 5.2, 12), (cx + side * 3.4, 20), (cx + side * 4.0, 27)],
                     rgb("a04000"), 0.5, 0.6)
    ctx.restore()
    ctx.append_path(path)
    outline(ctx, rgb("5a2000"), 0.8)
    # Eyes bulge at the sides.
    for side in (-1, 1):
        ctx.arc(cx + side * 6.0, 15, 2.3, 0, 2 * math.pi)
        set_rgb(ctx, rgb("f6c040"))
        ctx.fill_preserve()
        outline(ctx, rgb("5a2000"), 0.6)
    # Mouth at the bottom.
    ctx.save()
    ctx.translate(cx, 31.3)
    ctx.scale(1.7, 1.2)
    ctx.arc(0, 0, 1.0, 0, 2 * math.pi)
    ctx.restore()
    set_rgb(ctx, rgb("e06868"))
    ctx.fill_preserve()
    outline(ctx, rgb("5a1808"), 0.6)


# Pupils (looking out to the sides) and the mouth of the 25 px front view,
# per size: (left pupil x, right pupil x, pupil y, pupil rows, mouth x, y, rows).
FRONT_COLOURS = {"D": (20, 16, 12), "K": (8, 6, 4), "w": (236, 238, 240), "m": (70, 14, 10)}
FRONT_FACE = {
    1: (5, 18, 14, ["wD",
                    "KK"], 12, 31, ["m"]),
    2: (9, 37, 28, [".DD.",
                     "DwDD",
                     "DKKK",
                     ".KK."], 24, 62, ["mm",
                                       "mm"]),
}


def front_fish_eyes(frame, size):
    """Pixel-placed eyes and mouth for the front view."""
    left, right, y, pupil, mx, my, mouth = FRONT_FACE[size]
    for x in (left, right):
        place_pixels(frame, x, y, pupil, FRONT_COLOURS)
    place_pixels(frame, mx, my, mouth, FRONT_COLOURS)


# ------------------------------------------------------ 11: clownfish ----

def draw_clownfish(ctx, phase):
    # Drawn level, then tilted nose-down: this fish swims down and to the left.
    ctx.save()
    ctx.translate(26.5, 20)
    ctx.rotate(math.radians(18))
    ctx.translate(-23, -13)
    w = Swim(phase, pivot=22, tail_x=0, peduncle=10, amp=2.0, foreshorten=0.3)
    orange, white, black = rgb("f4721a"), rgb("f6f6f2"), rgb("141010")
    tail = w.pts([(11, 11), (4, 5.5), (0, 6), (1, 13), (0, 20), (4, 20.5), (11, 15)])
    fin(ctx, tail, orange, rays=fan_rays(w(10, 11.5), w(10, 14.5), tail[1:6], 5),
        grad=linear(0, 4, 0, 22, [(0, black), (0.2, orange), (0.8, orange), (1, black)]), edge=rgb("100808"))
    dorsal = w.pts([(34, 3.5), (30, 0.5), (22, 0.5), (14, 2), (11, 8), (20, 5), (30, 5)])
    fin(ctx, dorsal, orange, edge=rgb("100808"),
        grad=linear(0, 0, 0, 6, [(0, black), (0.35, orange), (1, orange)]))
    anal = w.pts([(24, 21), (22, 25.5), (15, 24.5), (12, 18)])
    fin(ctx, anal, orange, edge=rgb("100808"),
        grad=linear(0, 26, 0, 20, [(0, black), (0.4, orange), (1, orange)]))
    body = w.pts([(10, 10.5), (18, 5.5), (28, 3.5), (37, 5), (43, 9.5), (45, 13.5), (42, 18.5),
                  (35, 22.5), (25, 23), (16, 19.5), (10, 15)])

    def pattern(ctx):
        for xt, xb, width in ((36.5, 35.0, 3.4), (25.5, 24.0, 4.0), (12.6, 12.4, 2.2)):
            band(ctx, w, xt, xb, 0, 26, width + 1.5, black, 1.0, wobble=0.7)
            band(ctx, w, xt, xb, 0, 26, width, white, 1.0, wobble=0.7)

    body_fill(ctx, body, rgb("d85808"), orange, rgb("f8a050"), 3.5, 23, pattern=pattern, edge=rgb("100808"))
    ang = 0.5 * math.sin(phase + 0.7)
    ctx.save()
    ctx.translate(31, 15.5)
    ctx.rotate(ang)
    pect = [(0, -1.2), (-4, -0.5), (-6.5, 2.5), (-4, 3.5), (0, 1.2)]
    fin(ctx, pect, rgb("f88a3a"), edge=rgb("3a1404"))
    ctx.restore()
    ctx.restore()


# Eye of the 40 px clownfish, per size (frame drawn facing right, tilted):
# round the level point (41, 10.5) after the 18 degree turn.
CLOWN_EYE_COLOURS = {"r": (70, 34, 10), "p": (8, 6, 4), "d": (20, 12, 8), "w": (232, 236, 240)}
CLOWN_EYE = {
    1: (41, 21, ["rrw",
                 "rpd",
                 "rpr"]),
    2: (82, 42, [".rrrr.",
                 "rrppwr",
                 "rppppr",
                 "rppppr",
                 "rrpdrr",
                 ".rrrr."]),
}


def clown_eye(frame, size):
    """Pixel-placed eye for the clownfish."""
    x0, y0, rows = CLOWN_EYE[size]
    place_pixels(frame, x0, y0, rows, CLOWN_EYE_COLOURS)


# ------------------------------------------------------------ catalogue ----

# name, frame size, frames, draw, faces left, supersampling, pixel touch-up
FISH = [
    ("fish1.png", 177, 63, 4, draw_trout, False, 4, None),
    ("fish2.png", 79, 91, 5, draw_striped_angel, True, 4, None),
    ("fish3.png", 100, 66, 3, draw_yellow_blue_angel, False, 4, None),
    ("fish4.png", 201, 71, 3, draw_tuna, True, 4, None),
    ("fish5.png", 100, 75, 5, draw_tiger_barb, False, 4, None),
    ("fish6.png", 145, 50, 3, draw_silver_yellowfin, True, 4, None),
    ("fish7.png", 64, 30, 8, draw_neon, False, 8, neon_eye),
    ("fish8.png", 85, 80, 5, draw_marbled_angel, True, 4, None),
    ("fish9.png", 74, 86, 8, draw_discus, False, 4, None),
    ("fish10.png", 25, 39, 9, draw_front_fish, False, 8, front_fish_eyes),
    ("fish11.png", 53, 40, 9, draw_clownfish, True, 8, clown_eye),
]


def render_fish(entry, size=1):
    """One fish strip at `size` times the design size."""
    name, fw, fh, count, draw, left, scale, touch = entry
    frames = []
    for ph in phases(count):
        frame = render_sprite(lambda ctx: draw(ctx, ph), fw, fh, scale, size=size)
        if touch:
            touch(frame, size)
        if left:
            frame = frame[:, ::-1].copy()
        frame[-1, 0] = 0
        frames.append(frame)
    return make_strip(frames)


def main(argv):
    wanted = set(argv[1:])
    os.makedirs(ASSETS_2X, exist_ok=True)
    for entry in FISH:
        if wanted and entry[0] not in wanted:
            continue
        for size in SIZES:
            save_rgba(render_fish(entry, size), sized_asset_path(entry[0], size))


if __name__ == "__main__":
    main(sys.argv)
