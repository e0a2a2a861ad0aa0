# SPDX-License-Identifier: MIT
"""Building blocks for drawing fish: a swimming warp, fins, bodies and eyes.

All fish are drawn facing right in final-pixel coordinates of their frame;
strips that face left are mirrored afterwards.  A `Swim` warp bends every
point behind the fish's pivot up or down with a wave that travels toward the
tail, and foreshortens the tail fin as it swings toward or away from the
viewer, so body outline, fins and markings all move together.
"""

import math

from artlib import (darker, lighter, linear, mix, radial, set_rgb, smooth_closed,
                    smooth_open)

OUTLINE_WIDTH = 0.9


class Swim:
    """Point warp for one phase of the tail beat.

    pivot: x where the body starts to bend; tail_x: x of the tail fin's end;
    peduncle: x where the tail fin meets the body; amp: bend at the fin's end
    in pixels; foreshorten: how much the tail fin narrows at full swing.
    """

    def __init__(self, phase, pivot, tail_x, peduncle, amp, foreshorten=0.25, lag=1.2):
        self.phase = phase
        self.pivot = pivot
        self.tail_x = tail_x
        self.peduncle = peduncle
        self.amp = amp
        self.fore = foreshorten
        self.lag = lag

    def __call__(self, x, y):
        span = self.pivot - self.tail_x
        s = max(0.0, (self.pivot - x) / span)
        dy = self.amp * s * s * math.sin(self.phase - self.lag * s)
        if x < self.peduncle:
            k = 1.0 - self.fore * math.sin(self.phase - self.lag * s) ** 2
            x = self.peduncle - (self.peduncle - x) * k
        return (x, y + dy)

    def pts(self, pts):
        return [self(x, y) for x, y in pts]


def outline(ctx, color, width=OUTLINE_WIDTH, alpha=0.9):
    set_rgb(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.set_line_join(1)  # round
    ctx.stroke()


def fin(ctx, pts, fill, rays=None, ray_color=None, edge=None, ray_width=0.45,
        grad=None, closed=True):
    """A fin membrane through `pts` with optional rays (pairs of points)."""
    smooth_closed(ctx, pts, tension=0.8)
    if grad is not None:
        ctx.set_source(grad)
    else:
        set_rgb(ctx, fill)
    ctx.fill_preserve()
    path = ctx.copy_path()
    if rays:
        ctx.save()
        ctx.clip()
        set_rgb(ctx, ray_color or darker(fill, 0.7), 0.75)
        ctx.set_line_width(ray_width)
        for a, b in rays:
            ctx.move_to(*a)
            ctx.line_to(*b)
        ctx.stroke()
        ctx.restore()
        ctx.append_path(path)
    outline(ctx, edge or darker(fill, 0.45))


def fan_rays(base0, base1, edge_pts, count):
    """Rays from points spread along a base segment to points along an edge."""
    rays = []
    n = len(edge_pts)
    for i in range(count):
        t = (i + 0.5) / count
        bx = base0[0] + (base1[0] - base0[0]) * t
        by = base0[1] + (base1[1] - base0[1]) * t
        f = t * (n - 1)
        j = min(int(f), n - 2)
        u = f - j
        ex = edge_pts[j][0] + (edge_pts[j + 1][0] - edge_pts[j][0]) * u
        ey = edge_pts[j][1] + (edge_pts[j + 1][1] - edge_pts[j][1]) * u
        rays.append(((bx, by), (ex, ey)))
    return rays


def body_fill(ctx, pts, top, flank, belly, y0, y1, pattern=None, edge=None,
              highlight=None):
    """Fill a body outline with a back-to-belly gradient, run `pattern(ctx)`
    clipped to it, add soft shading and a dark outline."""
    smooth_closed(ctx, pts)
    path = ctx.copy_path()
    ctx.set_source(linear(0, y0, 0, y1, [(0.0, top), (0.45, flank), (1.0, belly)]))
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    if pattern:
        pattern(ctx)
    # Light from above: a soft glow on the upper front, shade along the belly.
    xs = [p[0] for p in pts]
    x0, x1 = min(xs), max(xs)
    cx = x0 + (x1 - x0) * 0.62
    cy = y0 + (y1 - y0) * 0.32
    r = (x1 - x0) * 0.45
    hl = highlight or (1.0, 1.0, 0.97)
    ctx.set_source(radial(cx, cy, 0, cx, cy, r, [(0.0, hl, 0.28), (1.0, hl, 0.0)]))
    ctx.paint()
    ctx.set_source(linear(0, y0, 0, y1, [(0.0, (0, 0, 0), 0.0), (0.7, (0, 0, 0), 0.0),
                                         (1.0, (0, 0, 0), 0.22)]))
    ctx.paint()
    ctx.restore()
    ctx.append_path(path)
    outline(ctx, edge or darker(top, 0.4))
    return path


def eye(ctx, x, y, r, iris=(0.85, 0.65, 0.2), ring=(0.1, 0.1, 0.1)):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    set_rgb(ctx, ring)
    ctx.fill()
    ctx.arc(x, y, r * 0.8, 0, 2 * math.pi)
    ctx.set_source(radial(x - r * 0.2, y - r * 0.2, 0, x, y, r * 0.8,
                          [(0.0, lighter(iris, 0.3)), (1.0, darker(iris, 0.6))]))
    ctx.fill()
    ctx.arc(x + r * 0.08, y, r * 0.48, 0, 2 * math.pi)
    ctx.set_source_rgb(0.02, 0.02, 0.03)
    ctx.fill()
    ctx.arc(x + r * 0.32, y - r * 0.3, max(r * 0.2, 0.45), 0, 2 * math.pi)
    ctx.set_source_rgb(0.98, 0.99, 1.0)
    ctx.fill()


def gill(ctx, x, y0, y1, bulge, color, width=0.7, alpha=0.6):
    ctx.move_to(x, y0)
    ctx.curve_to(x - bulge, y0 + (y1 - y0) * 0.3, x - bulge, y0 + (y1 - y0) * 0.7, x - bulge * 0.3, y1)
    set_rgb(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def stroke_curve(ctx, pts, color, width, alpha=1.0):
    smooth_open(ctx, pts)
    set_rgb(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.set_line_cap(1)
    ctx.stroke()


def band(ctx, warp, x_top, x_bot, y_top, y_bot, width, color, alpha=1.0, wobble=0.0):
    """A vertical band across the body (clip first), bent with the warp."""
    n = 6
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        x = x_top + (x_bot - x_top) * t + wobble * math.sin(t * math.pi * 2)
        y = y_top + (y_bot - y_top) * t
        left.append(warp(x - width / 2, y))
        right.append(warp(x + width / 2, y))
    pts = left + right[::-1]
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    set_rgb(ctx, color, alpha)
    ctx.fill()


def scales(ctx, warp, x0, x1, y0, y1, size, color, alpha=0.25, width=0.35):
    """A net of small scale arcs over a region (clip first)."""
    set_rgb(ctx, color, alpha)
    ctx.set_line_width(width)
    row = 0
    y = y0
    while y < y1:
        x = x0 + (size * 0.5 if row % 2 else 0.0)
        while x < x1:
            cx, cy = warp(x, y)
            ctx.new_sub_path()
            ctx.arc(cx, cy, size * 0.55, -math.pi * 0.5, math.pi * 0.5)
            x += size
        y += size * 0.8
        row += 1
    ctx.stroke()


def phases(count, start=math.pi / 2):
    """Tail phases for a strip: frames 0..count-2 make one smooth loop; the
    last frame (never shown by the scene) sits half-way between 0 and 1."""
    loop = count - 1
    out = [start + 2 * math.pi * i / loop for i in range(loop)]
    out.append(start + math.pi / loop)
    return out


def blend(c1, c2, t):
    return mix(c1, c2, t)
