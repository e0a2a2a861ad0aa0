#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Regenerate every file in assets/ and check the result.

The strips, the bubble and the backdrops are made at the design size and
again at twice that size, from the same vectors, in assets/2x/.  Each step
is deterministic (fixed seeds, no clocks), so running this twice gives
byte-identical files.  The thumbnails come last: they are pictures
of the scene.  When the program is built (build/src/app/fishsaver), they are
made from its own render (render_thumbnails.sh); otherwise they are composed
here from the other assets.  Rebuild the program after changing sprites or
backdrops, then run this again so the thumbnails show the new art.

Usage: tools/art/make_all.py
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402
import bubble  # noqa: E402
import check_assets  # noqa: E402
import dialog_art  # noqa: E402
import divers  # noqa: E402
import fish  # noqa: E402
import sound  # noqa: E402
import thumbnails  # noqa: E402
from artlib import ASSETS  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.join(HERE, "..", "..", "build", "src", "app", "fishsaver")


def scene_thumbnails(argv):
    if os.access(PROGRAM, os.X_OK):
        subprocess.run([os.path.join(HERE, "render_thumbnails.sh"), PROGRAM], check=True)
    else:
        thumbnails.main(argv)


STEPS = [
    ("fish strips, 1x and 2x", fish.main),
    ("submarine and diver", divers.main),
    ("bubble column", bubble.main),
    ("backdrops, 1x and 2x", backgrounds.main),
    ("dialog pictures and icons", dialog_art.main),
    ("bubbling sound", sound.main),
    ("thumbnails and screenshot", scene_thumbnails),
]


def main():
    os.makedirs(ASSETS, exist_ok=True)
    start = time.monotonic()
    for label, step in STEPS:
        t0 = time.monotonic()
        step([label])
        print(f"{label:28s} {time.monotonic() - t0:5.1f} s")
    print(f"{'all':28s} {time.monotonic() - start:5.1f} s")
    problems = check_assets.check_all(ASSETS)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
