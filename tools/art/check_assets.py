#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Check every file in assets/ against the layout the program relies on.

Strips: RGBA, frames side by side, alpha only 0 or 255, black under the mask,
every frame's bottom-left pixel transparent, no opaque pure white (the
scene's key colour), no empty or identical neighbouring frames.  Pictures:
size, pixel format and bit depth, key colours.  The wave: header fields,
sample count and the pad byte after the odd data chunk.

The art at twice the design size (assets/2x/: every strip, the bubble and
the backdrops) follows the same rules at exactly twice the size, and each
picture shrunk back to the design size must look like the design-size one:
that catches frames out of order, a mirrored or shifted frame, or a backdrop
whose composition has drifted.

Prints one line per problem and exits 1 if there is any.
"""

import os
import struct
import sys
import zlib

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")

# name: (frame width, frame height, frames)
STRIPS = {
    "fish1.png": (177, 63, 4), "fish2.png": (79, 91, 5), "fish3.png": (100, 66, 3),
    "fish4.png": (201, 71, 3), "fish5.png": (100, 75, 5), "fish6.png": (145, 50, 3),
    "fish7.png": (64, 30, 8), "fish8.png": (85, 80, 5), "fish9.png": (74, 86, 8),
    "fish10.png": (25, 39, 9), "fish11.png": (53, 40, 9),
    "submarine.png": (122, 99, 2), "diver.png": (126, 142, 3),
}

# name: (size, PIL mode, PNG colour type, PNG bit depth)
PICTURES = {
    "bubble.png": ((50, 178), "P", 3, 8),
    "background1.png": ((400, 601), "P", 3, 8),
    "background2.png": ((600, 400), "RGB", 2, 8),
    "background3.png": ((800, 600), "P", 3, 8),
    "thumbnails.png": ((450, 113), "RGB", 2, 8),
    "screenshot.png": ((150, 113), "P", 3, 8),
    "speedscale.png": ((170, 16), "P", 3, 8),
    "folder.png": ((13, 13), "P", 3, 4),
    "donate.png": ((238, 94), "P", 3, 8),
    "icon.png": ((32, 32), "P", 3, 4),
}
# The art at twice the design size: name: (size, PIL mode, PNG colour type,
# PNG bit depth).  The backdrops are kept in full colour: a dithered palette
# shows as grain at this size.
PICTURES_2X = {
    "bubble.png": ((100, 356), "P", 3, 8),
    "background1.png": ((800, 1202), "RGB", 2, 8),
    "background2.png": ((1200, 800), "RGB", 2, 8),
    "background3.png": ((1600, 1200), "RGB", 2, 8),
}
ICON_SIZES = (16, 32, 48, 64, 128, 256)
DONATE_KEY = (239, 239, 239)
WAVE_SAMPLES = 11921
WAVE_RATE = 11025
# The program carries every file of assets/ and must stay under 15 MB.
MAX_TOTAL_BYTES = 8 * 1024 * 1024

# How far art at twice the size, shrunk back, may stray from the design-size
# art.  Measured on our art: a strip frame differs from its own design-size
# frame by at most 0.028 (mean premultiplied RGBA difference where either is
# drawn; the small sprites' hand-placed eyes differ most); the same frame
# mirrored or moved by a design pixel differs by 0.04 or more.  Moving it by
# one pixel of the big frame shifts its centre of mass by half a design pixel.
FRAME_LIKENESS = 0.035
FRAME_CENTRE = 0.3
# Backdrops compared at an eighth of their stored size: ours differ by 0.003,
# a mirrored or shifted backdrop by 0.02 or more.
BACKDROP_LIKENESS = 0.01
# Share of the bubble picture whose see-through coverage differs: 0.008 for
# ours, 0.024 with the column moved by one design pixel.
BUBBLE_LIKENESS = 0.015


def png_header(path):
    """(width, height, bit depth, colour type) from a PNG's IHDR chunk."""
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    if zlib.crc32(head[12:29]) != struct.unpack(">I", head[29:33])[0]:
        raise ValueError("bad IHDR checksum")
    w, h, depth, ctype = struct.unpack(">IIBB", head[16:26])
    return w, h, depth, ctype


def check_strip(arr, fw, fh, count):
    """Problems of one strip given as an RGBA array."""
    errs = []
    if arr.shape != (fh, fw * count, 4):
        return [f"size {arr.shape[1]}x{arr.shape[0]}, want {fw * count}x{fh}"]
    alpha = arr[..., 3]
    if not np.isin(alpha, (0, 255)).all():
        errs.append("alpha other than 0 and 255")
    if (arr[alpha == 0][:, :3] != 0).any():
        errs.append("colour under the mask is not black")
    white = (arr[..., :3] == 255).all(-1) & (alpha == 255)
    if white.any():
        errs.append(f"{int(white.sum())} opaque pure-white pixels")
    frames = [arr[:, i * fw:(i + 1) * fw] for i in range(count)]
    for i, fr in enumerate(frames):
        if fr[fh - 1, 0, 3] != 0:
            errs.append(f"frame {i}: bottom-left pixel is opaque")
        opaque = (fr[..., 3] == 255).mean()
        if opaque < 0.08:
            errs.append(f"frame {i}: almost empty ({opaque:.0%} opaque)")
    for i in range(count - 1):
        if np.array_equal(frames[i], frames[i + 1]):
            errs.append(f"frames {i} and {i + 1} are identical")
    return errs


def premultiplied(rgba):
    f = rgba.astype(np.float32) / 255.0
    return np.concatenate([f[..., :3] * f[..., 3:4], f[..., 3:4]], -1)


def halve(arr):
    """Average 2x2 blocks: twice-size pixels back to design pixels."""
    h, w = arr.shape[:2]
    return arr.reshape(h // 2, 2, w // 2, 2, *arr.shape[2:]).mean(axis=(1, 3))


def frame_difference(a, b):
    """Mean premultiplied RGBA difference where either frame is drawn."""
    drawn = (a[..., 3] > 0) | (b[..., 3] > 0)
    return float(np.abs(a - b)[drawn].mean()) if drawn.any() else 0.0


def centre_of_mass(premul):
    a = premul[..., 3]
    ys, xs = np.mgrid[0:a.shape[0], 0:a.shape[1]]
    return np.array([(a * xs).sum(), (a * ys).sum()]) / max(float(a.sum()), 1e-6)


def check_strip_likeness(big, small, fw, fh, count):
    """Problems of a twice-size strip shrunk back against the design-size one
    (both RGBA arrays of the right size): each frame must look like the
    frame of the same number, more than like any other, in the same place."""
    errs = []
    bigs = [halve(premultiplied(big[:, i * 2 * fw:(i + 1) * 2 * fw])) for i in range(count)]
    smalls = [premultiplied(small[:, i * fw:(i + 1) * fw]) for i in range(count)]
    for i, b in enumerate(bigs):
        diffs = [frame_difference(b, s) for s in smalls]
        if diffs[i] > FRAME_LIKENESS:
            errs.append(f"2x frame {i} does not look like frame {i} (difference {diffs[i]:.3f})")
        else:
            closer = [j for j, d in enumerate(diffs) if j != i and d <= diffs[i]]
            if closer:
                errs.append(f"2x frame {i} looks more like frame {closer[0]} than like frame {i}")
        off = np.abs(centre_of_mass(b) - centre_of_mass(smalls[i])).max()
        if off > FRAME_CENTRE:
            errs.append(f"2x frame {i} is {off:.2f} px off frame {i}")
    return errs


def check_picture_likeness(big, small):
    """A twice-size backdrop against the design-size one (PIL images), both
    reduced to an eighth of the design size so dithering does not count."""
    size = (max(1, small.width // 8), max(1, small.height // 8))
    a = np.asarray(small.convert("RGB").resize(size, Image.BOX), np.float32) / 255.0
    b = np.asarray(big.convert("RGB").resize(size, Image.BOX), np.float32) / 255.0
    diff = float(np.abs(a - b).mean())
    if diff > BACKDROP_LIKENESS:
        return [f"2x picture does not look like the design-size one (difference {diff:.3f})"]
    return []


def check_bubble_likeness(big, small):
    """Twice-size bubble column (RGB array) against the design-size one: the
    bubbles must cover the same design pixels."""
    cover_big = halve((big != 255).any(-1).astype(np.float32))
    cover_small = (small != 255).any(-1).astype(np.float32)
    diff = float(np.abs(cover_big - cover_small).mean())
    if diff > BUBBLE_LIKENESS:
        return [f"2x bubbles do not lie where the design-size ones do (difference {diff:.3f})"]
    return []


def check_rgb555(arr):
    """Every channel value must be a 5-bit value widened by bit copying."""
    v = arr.astype(np.uint16)
    return bool(((v & 0xF8) | (v >> 5) == v).all())


def wedge_rows(col):
    return 1 if col < 7 else min(15, 2 + (col - 7) // 12)


def check_speedscale(rgb):
    errs = []
    blue = (rgb == (0, 0, 255)).all(-1)
    white = (rgb == (255, 255, 255)).all(-1)
    if not (blue | white).all():
        errs.append("colours other than pure blue and white")
    for col in range(rgb.shape[1]):
        want = np.zeros(16, bool)
        want[15 - wedge_rows(col):15] = True
        if not np.array_equal(blue[:, col], want):
            errs.append(f"column {col}: wedge is not {wedge_rows(col)} px standing on row 14")
            break
    return errs


def count_blobs(mask):
    """Number of 4-connected regions of True in a small mask."""
    seen = np.zeros_like(mask)
    h, w = mask.shape
    blobs = []
    for y in range(h):
        for x in range(w):
            if mask[y, x] and not seen[y, x]:
                stack, pts = [(y, x)], []
                seen[y, x] = True
                while stack:
                    cy, cx = stack.pop()
                    pts.append((cy, cx))
                    for ny, nx in ((cy + 1, cx), (cy - 1, cx), (cy, cx + 1), (cy, cx - 1)):
                        if 0 <= ny < h and 0 <= nx < w and mask[ny, nx] and not seen[ny, nx]:
                            seen[ny, nx] = True
                            stack.append((ny, nx))
                blobs.append(pts)
    return blobs


def check_bubble(rgb, size=1):
    errs = []
    white = (rgb == 255).all(-1)
    if not white[-1, 0]:
        errs.append("bottom-left pixel is not white")
    blobs = count_blobs(~white)
    if len(blobs) != 8:
        errs.append(f"{len(blobs)} bubbles, want 8")
    for pts in blobs:
        ys, xs = zip(*pts)
        d = max(max(xs) - min(xs), max(ys) - min(ys)) + 1
        if not 4 * size <= d <= 16 * size:
            errs.append(f"bubble {d} px across, want {4 * size} to {16 * size}")
    b = rgb[~white].astype(int)
    if len(b) and not (b[:, 2] >= b[:, 0]).all():
        errs.append("bubble pixels are not bluish")
    return errs


def check_wave(data):
    errs = []
    if len(data) < 44 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return ["not a RIFF WAVE file"]
    riff_size = struct.unpack("<I", data[4:8])[0]
    if riff_size != len(data) - 8:
        errs.append(f"RIFF size {riff_size}, file holds {len(data) - 8}")
    pos, chunks = 12, {}
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        chunks[cid] = (pos + 8, size)
        pos += 8 + size + (size & 1)
    if pos != len(data):
        errs.append("chunks do not end at the end of the file (missing pad byte?)")
    if b"fmt " not in chunks or b"data" not in chunks:
        return errs + ["fmt or data chunk missing"]
    fpos, fsize = chunks[b"fmt "]
    tag, ch, rate, byte_rate, align, bits = struct.unpack("<HHIIHH", data[fpos:fpos + 16])
    if (tag, ch, rate, byte_rate, align, bits) != (1, 1, WAVE_RATE, WAVE_RATE, 1, 8):
        errs.append(f"format {tag},{ch},{rate},{byte_rate},{align},{bits}; want PCM mono 11025 Hz 8-bit")
    dpos, dsize = chunks[b"data"]
    if dsize != WAVE_SAMPLES:
        errs.append(f"{dsize} sample bytes, want {WAVE_SAMPLES}")
    samples = np.frombuffer(data[dpos:dpos + dsize], np.uint8).astype(int)
    if dsize & 1 and (dpos + dsize >= len(data) or data[dpos + dsize] != 0):
        errs.append("no zero pad byte after the odd data chunk")
    if (samples == 0).any() or (samples == 255).any():
        errs.append("samples reach the 8-bit limits (clipping)")
    if len(samples) and (abs(samples[0] - 128) > 2 or abs(samples[-1] - 128) > 2):
        errs.append("sound does not start and end at silence (click)")
    if len(samples) and samples.std() < 5:
        errs.append("sound is nearly silent")
    return errs


def picture_format(path, img, size, mode, ctype, depth):
    errs = []
    if img.size != size:
        errs.append(f"size {img.size}, want {size}")
    if img.mode != mode:
        errs.append(f"mode {img.mode}, want {mode}")
    _, _, got_depth, got_type = png_header(path)
    if (got_type, got_depth) != (ctype, depth):
        errs.append(f"PNG colour type {got_type} depth {got_depth}, want {ctype} depth {depth}")
    if "transparency" in img.info:
        errs.append("has a transparency entry; keys are plain colours")
    return errs


def check_twice_size(assets, exists):
    """Problems of assets/2x/ against the rules and against the design-size art."""
    problems = []

    def report(name, errs):
        problems.extend(f"2x/{name}: {e}" for e in errs)

    expected = set(STRIPS) | set(PICTURES_2X)
    folder = os.path.join(assets, "2x")
    if os.path.isdir(folder):
        for stray in sorted(set(os.listdir(folder)) - expected):
            problems.append(f"2x/{stray}: not part of the art at twice the size")
    for name, (fw, fh, n) in STRIPS.items():
        if not exists(os.path.join("2x", name)):
            continue
        img = Image.open(os.path.join(folder, name))
        if img.mode != "RGBA":
            report(name, [f"mode {img.mode}, want RGBA"])
            continue
        big = np.array(img)
        errs = check_strip(big, 2 * fw, 2 * fh, n)
        small_path = os.path.join(assets, name)
        if not errs and os.path.exists(small_path):
            small = np.array(Image.open(small_path).convert("RGBA"))
            if small.shape == (fh, fw * n, 4):
                errs = check_strip_likeness(big, small, fw, fh, n)
        report(name, errs)
    for name, ((w, h), mode, ctype, depth) in PICTURES_2X.items():
        if not exists(os.path.join("2x", name)):
            continue
        path = os.path.join(folder, name)
        img = Image.open(path)
        errs = picture_format(path, img, (w, h), mode, ctype, depth)
        if errs:
            report(name, errs)
            continue
        if name == "bubble.png":
            errs = check_bubble(np.array(img.convert("RGB")), 2)
        small_path = os.path.join(assets, name)
        if not errs and os.path.exists(small_path):
            small = Image.open(small_path)
            if small.size == (w // 2, h // 2):
                if name == "bubble.png":
                    errs = check_bubble_likeness(np.array(img.convert("RGB")), np.array(small.convert("RGB")))
                else:
                    errs = check_picture_likeness(img, small)
        report(name, errs)
    return problems


def check_all(assets=ASSETS):
    problems = []

    def report(name, errs):
        problems.extend(f"{name}: {e}" for e in errs)

    def exists(name):
        if not os.path.exists(os.path.join(assets, name)):
            problems.append(f"{name}: missing")
            return False
        return True

    for name, (fw, fh, n) in STRIPS.items():
        if not exists(name):
            continue
        img = Image.open(os.path.join(assets, name))
        if img.mode != "RGBA":
            report(name, [f"mode {img.mode}, want RGBA"])
            continue
        report(name, check_strip(np.array(img), fw, fh, n))

    for name, (size, mode, ctype, depth) in PICTURES.items():
        if not exists(name):
            continue
        path = os.path.join(assets, name)
        img = Image.open(path)
        errs = picture_format(path, img, size, mode, ctype, depth)
        rgb = np.array(img.convert("RGB"))
        if name == "bubble.png":
            errs += check_bubble(rgb)
        elif name == "thumbnails.png" and not check_rgb555(rgb):
            errs.append("colours are not RGB555 values")
        elif name == "speedscale.png":
            errs += check_speedscale(rgb)
        elif name == "folder.png" and tuple(rgb[-1, 0]) != (255, 0, 255):
            errs.append("bottom-left pixel is not magenta")
        elif name == "donate.png":
            if tuple(rgb[-1, 0]) != DONATE_KEY:
                errs.append(f"bottom-left pixel {tuple(rgb[-1, 0])}, want {DONATE_KEY}")
            if (rgb == DONATE_KEY).all(-1).mean() > 0.6:
                errs.append("badge is mostly ground")
        report(name, errs)

    for size in ICON_SIZES:
        name = f"icons/fishsaver-{size}.png"
        if exists(name):
            img = Image.open(os.path.join(assets, name))
            if img.size != (size, size) or img.mode != "RGBA":
                report(name, [f"{img.mode} {img.size}, want RGBA {size}x{size}"])

    problems.extend(check_twice_size(assets, exists))

    if exists("bubbles.wav"):
        with open(os.path.join(assets, "bubbles.wav"), "rb") as f:
            report("bubbles.wav", check_wave(f.read()))

    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(assets) for f in fs)
    if total > MAX_TOTAL_BYTES:
        problems.append(f"assets/: {total} bytes, more than {MAX_TOTAL_BYTES}")
    return problems


def main():
    problems = check_all(sys.argv[1] if len(sys.argv) > 1 else ASSETS)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s)")
        return 1
    print("assets OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
