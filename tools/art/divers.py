#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draw the submarine and the diver strips (assets/submarine.png, diver.png,
and at twice the design size in assets/2x/).

The submarine is drawn bow to the right and mirrored (it cruises left); its
two frames turn the propeller by half a blade spacing.  The diver is drawn
lying level, head to the right and back up, then turned 60 degrees so he
dives head first down and to the right; his fins kick through three phases
and the exhaled bubbles climb a third of their spacing per frame.
"""

import math
import os
import sys

from artlib import (ASSETS_2X, SIZES, darker, lighter, linear, make_strip, radial, render_sprite, rgb,
                    rounded_rect, save_rgba, set_rgb, sized_asset_path, smooth_closed, smooth_open)
from fishkit import outline, stroke_curve

YELLOW = rgb("f6c61c")
YELLOW_DARK = rgb("b88408")
INK = rgb("2a1e04")


def yellow_fill(ctx, y0, y1):
    ctx.set_source(linear(0, y0, 0, y1, [(0, rgb("fde58a")), (0.3, YELLOW), (0.8, rgb("d89a10")),
                                         (1, YELLOW_DARK)]))


def porthole(ctx, x, y, r):
    ctx.arc(x, y, r + 1.3, 0, 2 * math.pi)
    ctx.set_source(linear(0, y - r, 0, y + r, [(0, rgb("d8d8d0")), (1, rgb("707068"))]))
    ctx.fill_preserve()
    outline(ctx, INK, 0.7)
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(radial(x - r * 0.3, y - r * 0.3, 0, x, y, r,
                          [(0, rgb("9ae0f0")), (0.6, rgb("2c7894")), (1, rgb("123848"))]))
    ctx.fill()
    ctx.arc(x - r * 0.35, y - r * 0.35, r * 0.28, 0, 2 * math.pi)
    ctx.set_source_rgba(0.97, 0.99, 1.0, 0.9)
    ctx.fill()


def propeller(ctx, cx, cy, turn):
    """A three-bladed screw seen from the side, turned by `turn` radians.
    A blade seen flat is wide and lit; one seen edge-on is thin and dark."""
    blades = []
    for k in range(3):
        a = turn + k * 2 * math.pi / 3
        blades.append((math.cos(a), a))
    blades.sort()  # far blades first
    for depth, a in blades:
        reach = -14.0 * math.sin(a)
        width = 1.6 + 3.4 * abs(math.cos(a))
        tone = 0.62 + 0.38 * (0.5 + 0.5 * depth)
        pts = [(cx - 1.2, cy), (cx - width, cy + reach * 0.45), (cx - width * 0.7, cy + reach * 0.95),
               (cx + width * 0.5, cy + reach), (cx + width * 0.8, cy + reach * 0.5), (cx + 1.2, cy)]
        smooth_closed(ctx, pts, 0.7)
        set_rgb(ctx, (0.82 * tone + 0.12, 0.66 * tone + 0.08, 0.28 * tone))
        ctx.fill_preserve()
        outline(ctx, INK, 0.6)
    ctx.arc(cx, cy, 2.8, 0, 2 * math.pi)
    ctx.set_source(radial(cx - 1, cy - 1, 0, cx, cy, 2.8, [(0, rgb("f0d080")), (1, rgb("806010"))]))
    ctx.fill_preserve()
    outline(ctx, INK, 0.6)


def draw_submarine(ctx, frame):
    # Shaft and screw behind the stern.
    ctx.rectangle(8, 66, 14, 3)
    ctx.set_source(linear(0, 66, 0, 69, [(0, rgb("909090")), (1, rgb("404040"))]))
    ctx.fill_preserve()
    outline(ctx, INK, 0.5)
    propeller(ctx, 9, 67.5, math.pi / 2 + frame * math.pi / 3)
    # Rudder and stern planes.
    rudder = [(20, 66), (18, 44), (24, 42), (34, 56), (34, 78), (24, 92), (18, 90)]
    smooth_closed(ctx, rudder, 0.4)
    yellow_fill(ctx, 42, 92)
    ctx.fill_preserve()
    outline(ctx, INK)
    # Hull.
    hull = [(13, 67.5), (22, 59), (40, 51), (70, 48), (100, 49), (112, 53), (118, 60), (119.5, 67),
            (117, 75), (110, 81), (95, 85), (65, 86), (40, 83), (22, 76)]
    smooth_closed(ctx, hull)
    path = ctx.copy_path()
    yellow_fill(ctx, 48, 86)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    # Plate seams and a row of rivets.
    for x in (42, 62, 82, 100):
        stroke_curve(ctx, [(x, 46), (x + 1.5, 67), (x, 88)], rgb("9a6c04"), 0.6, 0.7)
    for i in range(20):
        x = 28 + i * 4.6
        ctx.arc(x, 79.5 - 0.002 * (x - 70) ** 2, 0.55, 0, 2 * math.pi)
        set_rgb(ctx, rgb("7a5404"), 0.8)
        ctx.fill()
    ctx.set_source(linear(0, 48, 0, 64, [(0, (1, 1, 0.9), 0.0), (0.45, (1, 1, 0.9), 0.45),
                                         (1, (1, 1, 0.9), 0.0)]))
    ctx.rectangle(0, 52, 122, 6)
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    outline(ctx, INK, 1.0)
    # Sail (conning tower) with its own planes, rail and periscope.
    ctx.move_to(78, 8)
    ctx.line_to(78, 26)
    set_rgb(ctx, rgb("505050"))
    ctx.set_line_width(2.2)
    ctx.stroke()
    rounded_rect(ctx, 76, 5, 9, 4, 1.5)
    set_rgb(ctx, rgb("606060"))
    ctx.fill_preserve()
    outline(ctx, INK, 0.6)
    ctx.rectangle(84, 5.6, 1.6, 2.8)
    set_rgb(ctx, rgb("90d0e0"))
    ctx.fill()
    sail = [(56, 50), (58, 30), (62, 24), (84, 23), (92, 28), (96, 50)]
    smooth_closed(ctx, sail, 0.5)
    yellow_fill(ctx, 22, 50)
    ctx.fill_preserve()
    outline(ctx, INK, 1.0)
    for x in (66, 76, 86):
        porthole(ctx, x, 34, 2.6)
    plane = [(88, 40), (104, 39), (106, 42), (88, 43)]
    smooth_closed(ctx, plane, 0.3)
    yellow_fill(ctx, 39, 43)
    ctx.fill_preserve()
    outline(ctx, INK, 0.7)
    stroke_curve(ctx, [(60, 25), (62, 19), (72, 18)], rgb("505050"), 0.8)
    # Portholes along the hull and a lamp at the bow.
    for x in (46, 62, 78, 94):
        porthole(ctx, x, 65, 4.0)
    ctx.arc(114, 69, 2.8, 0, 2 * math.pi)
    ctx.set_source(radial(113.3, 68.2, 0, 114, 69, 2.8, [(0, rgb("fffbe0")), (1, rgb("e0b020"))]))
    ctx.fill_preserve()
    outline(ctx, INK, 0.6)
    # Stern planes over the rudder.
    plane = [(18, 69), (34, 67), (38, 70), (20, 72)]
    smooth_closed(ctx, plane, 0.3)
    yellow_fill(ctx, 67, 72)
    ctx.fill_preserve()
    outline(ctx, INK, 0.7)


# ------------------------------------------------------------- diver ----

SUIT = rgb("2f8f3c")
SUIT_DARK = rgb("1b5a24")
RUBBER = rgb("1c1e22")


def limb(ctx, pts, width, color, edge):
    """A round-capped limb along a smooth curve, with a lighter top edge."""
    smooth_open(ctx, pts)
    ctx.set_line_cap(1)
    ctx.set_line_join(1)
    set_rgb(ctx, edge)
    ctx.set_line_width(width + 1.4)
    ctx.stroke()
    smooth_open(ctx, pts)
    set_rgb(ctx, color)
    ctx.set_line_width(width)
    ctx.stroke()
    smooth_open(ctx, [(x, y - width * 0.22) for x, y in pts])
    set_rgb(ctx, lighter(color, 0.25), 0.6)
    ctx.set_line_width(width * 0.3)
    ctx.stroke()


def fin_blade(ctx, ankle, angle, length, color):
    ctx.save()
    ctx.translate(*ankle)
    ctx.rotate(angle)
    pts = [(2, -2.5), (-length * 0.5, -4.5), (-length, -6.5), (-length - 1, 0), (-length, 6.5),
           (-length * 0.5, 4.5), (2, 3)]
    smooth_closed(ctx, pts, 0.6)
    ctx.set_source(linear(0, 0, -length, 0, [(0, RUBBER), (0.7, color), (1, lighter(color, 0.3))]))
    ctx.fill_preserve()
    outline(ctx, rgb("0a0a0c"), 0.8)
    for y in (-2.5, 2.5):
        ctx.move_to(-2, y * 0.5)
        ctx.line_to(-length * 0.9, y * 1.6)
    set_rgb(ctx, rgb("0a0a0c"), 0.6)
    ctx.set_line_width(0.6)
    ctx.stroke()
    ctx.restore()


def draw_diver_body(ctx, phase):
    """The diver lying level, head at +x, back toward -y; about 136 px long."""
    kick = math.sin(phase)
    kick2 = math.sin(phase + math.pi)
    # Far leg and fin first (darker), then the near one after the torso.
    for k, shade, near in ((kick2, 0.7, False), (kick, 1.0, True)):
        if near:
            continue
        knee = (45, 2 + 3 * k)
        ankle = (28, 3 + 9 * k)
        fin_blade(ctx, ankle, 0.35 * k, 28, darker(rgb("f0c020"), shade))
        limb(ctx, [(64, 2), knee, ankle], 10.5, darker(SUIT, shade), rgb("0c2410"))
    # Tank on the back.
    rounded_rect(ctx, 58, -22, 42, 11, 5.5)
    ctx.set_source(linear(0, -22, 0, -11, [(0, rgb("f0e6a0")), (0.4, rgb("d8b840")), (1, rgb("7a6418"))]))
    ctx.fill_preserve()
    outline(ctx, rgb("202428"), 0.9)
    rounded_rect(ctx, 98, -20, 6, 6, 1.5)
    set_rgb(ctx, rgb("505458"))
    ctx.fill()
    for x in (66, 88):
        ctx.rectangle(x, -22.5, 3, 12)
        set_rgb(ctx, RUBBER)
        ctx.fill()
    # Torso.
    torso = [(55, -8), (75, -12), (98, -12), (107, -6), (108, 6), (98, 12), (75, 12), (55, 8)]
    smooth_closed(ctx, torso, 0.8)
    ctx.set_source(linear(0, -10, 0, 10, [(0, lighter(SUIT, 0.25)), (0.5, SUIT), (1, SUIT_DARK)]))
    ctx.fill_preserve()
    outline(ctx, rgb("0c2410"), 0.9)
    # Black side panel and weight belt.
    stroke_curve(ctx, [(58, 1), (80, 2), (100, 1)], RUBBER, 2.2, 0.9)
    ctx.rectangle(64, -9, 4, 18)
    set_rgb(ctx, RUBBER)
    ctx.fill()
    ctx.rectangle(64.5, -2, 3, 3)
    set_rgb(ctx, rgb("b0b4b8"))
    ctx.fill()
    # Near leg.
    knee = (45, 1 + 3 * kick)
    ankle = (28, 2 + 9 * kick)
    fin_blade(ctx, ankle, 0.35 * kick, 30, rgb("f0c020"))
    limb(ctx, [(64, 0), knee, ankle], 11, SUIT, rgb("0c2410"))
    # Hose from the valve to the mouth.
    stroke_curve(ctx, [(102, -17), (112, -14), (118, -2), (119, 6)], RUBBER, 1.6)
    # Head in a black hood, mask to the front.
    ctx.save()
    ctx.translate(116, 0)
    ctx.scale(1.0, 0.92)
    ctx.arc(0, 0, 9.5, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source(radial(113, -4, 0, 116, 0, 10, [(0, rgb("4a4e56")), (1, RUBBER)]))
    ctx.fill_preserve()
    outline(ctx, rgb("050506"), 0.9)
    mask = [(118, 1.5), (124, 0), (126.5, 4), (124, 8.5), (118, 8.5)]
    smooth_closed(ctx, mask, 0.6)
    set_rgb(ctx, rgb("101214"))
    ctx.fill()
    lens = [(119.5, 2.5), (123.5, 1.6), (125.2, 4.5), (123.2, 7.3), (119.5, 7.2)]
    smooth_closed(ctx, lens, 0.6)
    ctx.set_source(linear(119, 2, 125, 7, [(0, rgb("b8ecf8")), (0.5, rgb("5aa8c8")), (1, rgb("1e5a78"))]))
    ctx.fill()
    ctx.arc(121, 3.4, 0.8, 0, 2 * math.pi)
    ctx.set_source_rgb(0.98, 0.99, 1.0)
    ctx.fill()
    ctx.arc(118.5, 10.2, 2.2, 0, 2 * math.pi)
    set_rgb(ctx, rgb("202428"))
    ctx.fill()
    # Arms reach forward under the head, holding the camera.
    limb(ctx, [(100, 6), (112, 13), (124, 15)], 6.5, SUIT, rgb("0c2410"))
    rounded_rect(ctx, 121, 9, 13, 11, 2.2)
    ctx.set_source(linear(0, 9, 0, 20, [(0, rgb("70747c")), (1, rgb("2a2c30"))]))
    ctx.fill_preserve()
    outline(ctx, rgb("050506"), 0.8)
    ctx.arc(134, 14.5, 3.6, -math.pi / 2, math.pi / 2)
    set_rgb(ctx, rgb("141618"))
    ctx.fill()
    ctx.arc(134.6, 14.5, 2.2, 0, 2 * math.pi)
    ctx.set_source(radial(134, 13.5, 0, 134.6, 14.5, 2.2, [(0, rgb("80b0e0")), (1, rgb("102040"))]))
    ctx.fill()
    rounded_rect(ctx, 124, 6.5, 4, 2.5, 0.8)
    set_rgb(ctx, rgb("d0d4d8"))
    ctx.fill()
    # Hand over the camera.
    ctx.arc(124.5, 15.5, 2.8, 0, 2 * math.pi)
    set_rgb(ctx, RUBBER)
    ctx.fill()


DIVER_TURN = math.radians(60)
DIVER_ORIGIN = (14, 6)
# Where the regulator sits once the body is turned (see draw_diver).
BUBBLE_X = 96.0


def diver_point(x, y):
    c, s = math.cos(DIVER_TURN), math.sin(DIVER_TURN)
    return (DIVER_ORIGIN[0] + x * c - y * s, DIVER_ORIGIN[1] + x * s + y * c)


def draw_diver(ctx, frame):
    phase = 2 * math.pi * frame / 3
    ctx.save()
    ctx.translate(*DIVER_ORIGIN)
    ctx.rotate(DIVER_TURN)
    draw_diver_body(ctx, phase)
    ctx.restore()
    # Exhaled air: a column of bubbles climbing from the regulator.
    rx, ry = diver_point(121, -6)
    spacing = 17.0
    for i in range(7):
        t = i + frame / 3.0
        y = ry - 4 - t * spacing
        if y < 4:
            continue
        x = rx + 2.5 * math.sin(t * 1.9) + t * 0.8
        r = 1.4 + 0.45 * t
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source(radial(x - r * 0.3, y - r * 0.3, 0, x, y, r,
                              [(0, rgb("e8f8ff")), (0.7, rgb("a8d8f0")), (1, rgb("5c98c0"))]))
        ctx.fill_preserve()
        outline(ctx, rgb("2c5878"), 0.6, 0.8)
        ctx.arc(x - r * 0.35, y - r * 0.35, r * 0.3, 0, 2 * math.pi)
        ctx.set_source_rgb(0.98, 0.99, 1.0)
        ctx.fill()


def main(argv):
    os.makedirs(ASSETS_2X, exist_ok=True)
    for size in SIZES:
        sub = [render_sprite(lambda ctx, f=f: draw_submarine(ctx, f), 122, 99, 4, flip=True, size=size)
               for f in range(2)]
        save_rgba(make_strip(sub), sized_asset_path("submarine.png", size))
        diver = [render_sprite(lambda ctx, f=f: draw_diver(ctx, f), 126, 142, 4, size=size) for f in range(3)]
        save_rgba(make_strip(diver), sized_asset_path("diver.png", size))


if __name__ == "__main__":
    main(sys.argv)
