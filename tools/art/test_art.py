#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Tests of the art helpers and of the asset checker.

Run: /usr/bin/python3 -m unittest discover -s tools/art -p 'test_*.py'
"""

import math
import os
import struct
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artlib  # noqa: E402
import backgrounds  # noqa: E402
import bubble  # noqa: E402
import check_assets  # noqa: E402
import dialog_art  # noqa: E402
import fish  # noqa: E402
import fishkit  # noqa: E402
import sound  # noqa: E402
import thumbnails  # noqa: E402


def premul_pixel(r, g, b, a):
    return np.array([[[r * a, g * a, b * a, a]]], np.float32)


class MaskCutTest(unittest.TestCase):
    def test_kept_edge_pixel_gets_its_full_colour(self):
        out = artlib.cut_mask(premul_pixel(0.8, 0.4, 0.2, 0.5))
        self.assertEqual(tuple(out[0, 0]), (204, 102, 51, 255))

    def test_thin_coverage_becomes_transparent_black(self):
        out = artlib.cut_mask(premul_pixel(0.8, 0.4, 0.2, 0.49))
        self.assertEqual(tuple(out[0, 0]), (0, 0, 0, 0))

    def test_opaque_white_is_clamped_off_the_key(self):
        out = artlib.cut_mask(premul_pixel(1.0, 1.0, 1.0, 1.0))
        self.assertEqual(tuple(out[0, 0, :3]), artlib.NEAR_WHITE)

    def test_shrink_averages_in_premultiplied_space(self):
        block = np.zeros((2, 2, 4), np.float32)
        block[0, 0] = (1.0, 0.0, 0.0, 1.0)  # one opaque red pixel of four
        small = artlib.shrink(block, 2)
        np.testing.assert_allclose(small[0, 0], (0.25, 0.0, 0.0, 0.25))

    def test_render_sprite_keeps_bottom_left_transparent(self):
        def fill(ctx):
            ctx.set_source_rgb(0.2, 0.5, 0.8)
            ctx.paint()
        frame = artlib.render_sprite(fill, 6, 4, 2)
        self.assertEqual(frame[-1, 0, 3], 0)
        self.assertEqual(frame[0, 5, 3], 255)


class StripCheckTest(unittest.TestCase):
    def good_strip(self):
        strip = np.zeros((10, 24, 4), np.uint8)
        for i in range(3):
            strip[2:8, i * 8 + 2:i * 8 + 6 + (i % 2)] = (200, 100, 50, 255)
        return strip

    def test_accepts_a_clean_strip(self):
        self.assertEqual(check_assets.check_strip(self.good_strip(), 8, 10, 3), [])

    def test_rejects_soft_alpha(self):
        s = self.good_strip()
        s[3, 3, 3] = 128
        self.assertIn("alpha other than 0 and 255", check_assets.check_strip(s, 8, 10, 3))

    def test_rejects_colour_under_the_mask(self):
        s = self.good_strip()
        s[0, 0] = (10, 0, 0, 0)
        self.assertIn("colour under the mask is not black", check_assets.check_strip(s, 8, 10, 3))

    def test_rejects_opaque_bottom_left_in_any_frame(self):
        s = self.good_strip()
        s[9, 16] = (30, 30, 30, 255)
        self.assertIn("frame 2: bottom-left pixel is opaque", check_assets.check_strip(s, 8, 10, 3))

    def test_rejects_opaque_white(self):
        s = self.good_strip()
        s[4, 4] = (255, 255, 255, 255)
        self.assertTrue(any("pure-white" in e for e in check_assets.check_strip(s, 8, 10, 3)))

    def test_rejects_frames_that_do_not_move(self):
        s = self.good_strip()
        s[:, 8:16] = s[:, 0:8]
        self.assertIn("frames 0 and 1 are identical", check_assets.check_strip(s, 8, 10, 3))

    def test_rejects_wrong_layout(self):
        self.assertTrue(check_assets.check_strip(self.good_strip(), 8, 10, 4))


class WaveTest(unittest.TestCase):
    def test_odd_data_chunk_is_padded_and_counted(self):
        data = sound.wave_bytes(np.full(11921, 128, np.uint8))
        self.assertEqual(len(data), 44 + 11921 + 1)
        self.assertEqual(struct.unpack("<I", data[4:8])[0], len(data) - 8)
        self.assertEqual(struct.unpack("<I", data[40:44])[0], 11921)
        self.assertEqual(data[-1], 0)

    def test_checker_notices_a_missing_pad_byte(self):
        t = np.arange(11921)
        samples = np.round(128 + 60 * np.sin(t * 0.3) * np.sin(np.pi * t / 11920)).astype(np.uint8)
        data = sound.wave_bytes(samples)
        self.assertEqual(check_assets.check_wave(data), [])
        unpadded = data[:-1]
        unpadded = unpadded[:4] + struct.pack("<I", len(unpadded) - 8) + unpadded[8:]
        self.assertTrue(check_assets.check_wave(unpadded))

    def test_checker_notices_wrong_format_and_length(self):
        data = bytearray(sound.wave_bytes(np.full(11920, 128, np.uint8), rate=22050))
        errs = check_assets.check_wave(bytes(data))
        self.assertTrue(any("format" in e for e in errs))
        self.assertTrue(any("11920 sample bytes" in e for e in errs))

    def test_synthesis_is_repeatable_and_unclipped(self):
        a, b = sound.synthesise(), sound.synthesise()
        np.testing.assert_array_equal(a, b)
        self.assertEqual(len(a), 11921)
        self.assertLess(np.abs(a).max(), 1.0)
        u8 = sound.to_u8(a)
        self.assertTrue(((u8 > 0) & (u8 < 255)).all())
        self.assertLessEqual(abs(int(u8[0]) - 128), 1)
        self.assertLessEqual(abs(int(u8[-1]) - 128), 1)

    def test_bubble_pitch_rises_and_dies_away(self):
        t = np.arange(int(0.05 * sound.RATE)) / sound.RATE
        ring = sound.bubble(t, 2.0, rise=0.1)
        # Count zero crossings in the first and second 10 ms: pitch goes up.
        n = int(0.01 * sound.RATE)
        early = np.sum(np.diff(np.sign(ring[:n])) != 0)
        late = np.sum(np.diff(np.sign(ring[n:2 * n])) != 0)
        self.assertGreater(late, early)
        self.assertLess(np.abs(ring[-n:]).max(), 0.1 * np.abs(ring).max())
        # Minnaert: a 2 mm bubble rings near 1.63 kHz at first.
        self.assertAlmostEqual(early / 2 / 0.01, 1630, delta=250)


class SpeedScaleTest(unittest.TestCase):
    def test_wedge_heights(self):
        heights = [dialog_art.wedge_height(c) for c in range(170)]
        self.assertEqual(heights[:7], [1] * 7)
        self.assertEqual(heights[7:19], [2] * 12)
        self.assertEqual(heights[19], 3)
        self.assertEqual(heights[151:163], [14] * 12)
        self.assertEqual(heights[163:], [15] * 7)

    def test_picture_matches_checker_and_checker_sees_a_shifted_wedge(self):
        rgb = np.array(dialog_art.speedscale().convert("RGB"))
        self.assertEqual(check_assets.check_speedscale(rgb), [])
        shifted = np.roll(rgb, -1, axis=0)  # wedge standing on the bottom row
        self.assertTrue(check_assets.check_speedscale(shifted))


class ColourTest(unittest.TestCase):
    def test_thumbnail_colours_survive_rgb555(self):
        from PIL import Image
        grad = np.tile(np.arange(256, dtype=np.uint8)[None, :, None], (8, 1, 3))
        out = np.array(thumbnails.to_rgb555(Image.fromarray(grad, "RGB")))
        self.assertTrue(check_assets.check_rgb555(out))
        self.assertLessEqual(np.abs(out.astype(int) - grad).max(), 12)
        self.assertEqual(out[:, 0].max(), 0)
        self.assertEqual(out[:, 255].min(), 255)

    def test_rgb555_checker_rejects_free_low_bits(self):
        self.assertFalse(check_assets.check_rgb555(np.array([[[9, 0, 0]]], np.uint8)))
        self.assertTrue(check_assets.check_rgb555(np.array([[[8, 0, 255]]], np.uint8)))

    def test_donate_ground_is_the_only_key_coloured_area(self):
        img = dialog_art.donate()
        rgb = np.array(img.convert("RGB"))
        key = (rgb == dialog_art.DONATE_KEY).all(-1)
        self.assertTrue(key[-1, 0] and key[0, 0] and key[0, -1])
        self.assertFalse(key[35, 119])  # inside the button
        # Ground pixels are exactly the key entry; the others never are.
        idx = np.array(img)
        self.assertEqual(set(np.unique(idx[key])), {255})
        self.assertNotIn(255, set(np.unique(idx[~key])))


class AnimationTest(unittest.TestCase):
    def test_shown_frames_make_one_even_loop(self):
        for count in (3, 4, 5, 8, 9):
            ph = fishkit.phases(count)
            loop = ph[:-1]
            steps = np.diff(loop + [loop[0] + 2 * math.pi])
            np.testing.assert_allclose(steps, 2 * math.pi / (count - 1))
            # The never-shown last frame sits between frames 0 and 1.
            self.assertTrue(loop[0] < ph[-1] < loop[1] if count > 2 else True)

    def test_swim_warp_leaves_the_head_still_and_moves_the_tail(self):
        w = fishkit.Swim(math.pi / 2, pivot=60, tail_x=0, peduncle=20, amp=5)
        self.assertEqual(w(80, 10), (80, 10))
        self.assertNotAlmostEqual(w(2, 10)[1], 10)
        w2 = fishkit.Swim(3 * math.pi / 2, pivot=60, tail_x=0, peduncle=20, amp=5)
        self.assertLess((w(2, 10)[1] - 10) * (w2(2, 10)[1] - 10), 0)


class BlobTest(unittest.TestCase):
    def test_counts_separate_regions(self):
        m = np.zeros((6, 6), bool)
        m[0:2, 0:2] = True
        m[4, 4:6] = True
        m[3, 0] = True
        self.assertEqual(len(check_assets.count_blobs(m)), 3)


class TwiceSizeDrawingTest(unittest.TestCase):
    def test_sprite_at_twice_the_size_is_the_same_shape(self):
        def disc(ctx):
            ctx.arc(11.0, 7.5, 5.0, 0, 2 * math.pi)
            ctx.set_source_rgb(0.9, 0.5, 0.1)
            ctx.fill()
        small = artlib.render_sprite(disc, 20, 16, 4)
        big = artlib.render_sprite(disc, 20, 16, 4, size=2)
        self.assertEqual(small.shape, (16, 20, 4))
        self.assertEqual(big.shape, (32, 40, 4))
        self.assertEqual(big[-1, 0, 3], 0)
        cover = check_assets.halve(big[..., 3] / 255.0)
        self.assertLess(np.abs(cover - small[..., 3] / 255.0).mean(), 0.03)
        # A disc one pixel further right would be told apart.
        self.assertGreater(np.abs(np.roll(cover, 1, axis=1) - small[..., 3] / 255.0).mean(), 0.05)

    def test_noise_at_twice_the_size_draws_the_same_and_samples_the_same_field(self):
        for cell, octaves in ((40, 3), (6, 2)):
            a_rng, b_rng = np.random.default_rng(7), np.random.default_rng(7)
            small = artlib.value_noise(a_rng, 120, 90, cell, octaves)
            big = artlib.value_noise(b_rng, 120, 90, cell, octaves, size=2)
            self.assertEqual(big.shape, (180, 240))
            # The same draws, so whatever is drawn next is the same.
            self.assertEqual(a_rng.random(), b_rng.random())
            self.assertLess(np.abs(check_assets.halve(big) - small).mean(), 0.01)

    def test_grain_gets_a_finer_octave_and_shapes_do_not(self):
        def noise(cell, detail):
            return artlib.value_noise(np.random.default_rng(7), 120, 90, cell, 2, size=2, detail=detail)
        coarse = noise(40, None)
        np.testing.assert_array_equal(coarse, noise(40, np.random.default_rng(1)))
        fine = noise(4, np.random.default_rng(1))
        plain = noise(4, None)
        # The added octave changes neighbouring pixels more than it changes the mean.
        self.assertGreater(np.abs(np.diff(fine, axis=1)).mean(), 1.1 * np.abs(np.diff(plain, axis=1)).mean())
        self.assertAlmostEqual(float(fine.mean()), float(plain.mean()), delta=0.02)

    def test_backdrop_pixels_straddle_design_pixels(self):
        one, two = backgrounds.Raster(1, 5), backgrounds.Raster(2, 5)
        np.testing.assert_array_equal(one.coords(4), np.arange(4))
        np.testing.assert_allclose(two.coords(4).reshape(4, 2).mean(axis=1), np.arange(4))
        unit = two.unit(600)
        self.assertEqual((unit.min(), unit.max()), (0.0, 1.0))
        self.assertEqual((two.w, two.h), (1600, 1200))

    def test_pixel_eyes_sit_where_the_design_size_ones_do(self):
        def centre(x0, y0, rows):
            pts = [(x0 + dx + 0.5, y0 + dy + 0.5) for dy, row in enumerate(rows)
                   for dx, ch in enumerate(row) if ch != "."]
            return np.mean(pts, axis=0)
        placements = {"tetra": {k: [v] for k, v in fish.NEON_EYE.items()},
                      "clownfish": {k: [v] for k, v in fish.CLOWN_EYE.items()},
                      "front view": {k: [(v[0], v[2], v[3]), (v[1], v[2], v[3]), v[4:]]
                                     for k, v in fish.FRONT_FACE.items()}}
        for name, sizes in placements.items():
            for small, big in zip(sizes[1], sizes[2]):
                with self.subTest(name):
                    off = centre(*big) / 2 - centre(*small)
                    self.assertLessEqual(np.abs(off).max(), 0.5)

    def test_bubble_palette_keeps_white_for_the_ground_alone(self):
        rgb = np.full((20, 40, 3), 255, np.uint8)
        # 400 bubble colours, more than a palette holds, some just below white.
        shades = np.stack(np.meshgrid(np.arange(20), np.arange(20), indexing="ij"), -1).reshape(-1, 2)
        colours = np.stack([254 - shades[:, 0], 254 - shades[:, 1], np.full(400, 254)], -1)
        rgb[:10] = colours.reshape(10, 40, 3)
        out = np.array(bubble.palette_picture(rgb).convert("RGB"))
        ground = (rgb == 255).all(-1)
        np.testing.assert_array_equal((out == 255).all(-1), ground)
        self.assertLessEqual(np.abs(out[~ground].astype(int) - rgb[~ground]).max(), 3)


def committed(name, size=1):
    from PIL import Image
    return Image.open(artlib.sized_asset_path(name, size))


class LikenessCheckTest(unittest.TestCase):
    """The checker of the art at twice the size, on our own art and on
    copies spoilt the ways a script could spoil it."""

    def strips(self, name):
        fw, fh, n = check_assets.STRIPS[name]
        return (np.array(committed(name, 2)), np.array(committed(name).convert("RGBA")), fw, fh, n)

    def test_our_strips_pass(self):
        for name in check_assets.STRIPS:
            with self.subTest(name):
                self.assertEqual(check_assets.check_strip_likeness(*self.strips(name)), [])

    def test_spoilt_strips_are_caught(self):
        for name in ("fish1.png", "fish10.png", "diver.png"):
            big, small, fw, fh, n = self.strips(name)
            w = 2 * fw
            swapped = big.copy()
            swapped[:, :w], swapped[:, w:2 * w] = big[:, w:2 * w], big[:, :w]
            mirrored = big.copy()
            mirrored[:, :w] = big[:, :w][:, ::-1]
            nudged = big.copy()
            nudged[:, :w] = np.roll(big[:, :w], 1, axis=1)
            lowered = big.copy()
            lowered[:, :w] = np.roll(big[:, :w], 1, axis=0)
            for label, spoilt in (("frames swapped", swapped), ("mirrored", mirrored),
                                  ("one pixel right", nudged), ("one pixel down", lowered)):
                if name == "fish10.png" and label == "mirrored":
                    continue  # seen from the front: its mirror image is itself
                with self.subTest(name, spoilt=label):
                    errs = check_assets.check_strip_likeness(spoilt, small, fw, fh, n)
                    self.assertTrue(any("frame 0" in e for e in errs), errs)

    def test_backdrops_pass_and_a_mirrored_one_is_caught(self):
        from PIL import ImageOps
        for n in (1, 2, 3):
            name = f"background{n}.png"
            big, small = committed(name, 2), committed(name)
            with self.subTest(name):
                self.assertEqual(check_assets.check_picture_likeness(big, small), [])
                self.assertTrue(check_assets.check_picture_likeness(ImageOps.mirror(big.convert("RGB")), small))

    def test_bubble_column_moved_by_a_design_pixel_is_caught(self):
        big = np.array(committed("bubble.png", 2).convert("RGB"))
        small = np.array(committed("bubble.png").convert("RGB"))
        self.assertEqual(check_assets.check_bubble_likeness(big, small), [])
        self.assertEqual(check_assets.check_bubble(big, 2), [])
        self.assertTrue(check_assets.check_bubble_likeness(np.roll(big, 2, axis=0), small))

    def test_stray_file_in_the_twice_size_folder_is_reported(self):
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "2x"))
            open(os.path.join(tmp, "2x", "fish12.png"), "wb").close()
            problems = check_assets.check_all(tmp)
        self.assertIn("2x/fish12.png: not part of the art at twice the size", problems)
        self.assertIn("2x/fish1.png: missing", problems)


class CommittedAssetsTest(unittest.TestCase):
    def test_assets_pass_the_checker(self):
        self.assertEqual(check_assets.check_all(), [])


if __name__ == "__main__":
    unittest.main()
