#!/usr/bin/python3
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
import check_assets  # noqa: E402
import dialog_art  # noqa: E402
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


class CommittedAssetsTest(unittest.TestCase):
    def test_assets_pass_the_checker(self):
        self.assertEqual(check_assets.check_all(), [])


if __name__ == "__main__":
    unittest.main()
