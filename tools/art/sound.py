#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Synthesise the bubbling sound (assets/bubbles.wav).

Each bubble that leaves the nozzle rings at its Minnaert resonance,
f = 3.26 kHz / radius in mm, as a damped sine whose pitch rises while the
bubble rises and its surroundings change.  Bubbles of random size start at
random times (fixed seed), in bursts as from an aquarium air stone; a
little band-limited water noise sits under them.

Format: RIFF WAVE, PCM, mono, 11025 Hz, 8-bit unsigned, exactly 11921
sample bytes (1081 ms).  The data chunk is odd, so a pad byte follows it;
the RIFF size counts the pad.  Python's wave module writes no pad byte,
hence the hand-written header.

Usage: sound.py [--spectrogram OUT.png]
"""

import argparse
import struct
import sys

import numpy as np

from artlib import asset_path

RATE = 11025
SAMPLES = 11921
SEED = 4242


def bubble(t, radius_mm, rise):
    """One bubble's ring: a damped sine with an upward chirp."""
    f0 = 3260.0 / radius_mm
    # Damping of a bubble in water (viscous, thermal and radiation losses),
    # with the radius in metres: about 100 to 300 per second.
    r = radius_mm / 1000.0
    d = 0.13 / r + 0.0072 * r ** -1.5
    f = f0 * (1.0 + rise * d * t)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    # A short raised-cosine attack keeps the onset from clicking.
    attack = np.clip(t / 0.0015, 0.0, 1.0)
    env = np.exp(-d * t) * (0.5 - 0.5 * np.cos(np.pi * attack))
    return env * np.sin(phase)


def synthesise(seed=SEED):
    rng = np.random.default_rng(seed)
    out = np.zeros(SAMPLES, np.float64)
    # Bursts of bubbles with gaps between them, densest in the middle.
    onsets = []
    t = 0.01
    while t < SAMPLES / RATE - 0.06:
        burst = rng.integers(2, 6)
        for _ in range(burst):
            onsets.append(t + rng.uniform(0, 0.025))
        t += rng.uniform(0.035, 0.09)
    for start in onsets:
        radius = float(np.clip(rng.lognormal(np.log(1.6), 0.35), 0.85, 4.0))  # mm: 0.8 to 3.8 kHz
        n = int(RATE * 0.12)
        i0 = int(start * RATE)
        tt = np.arange(min(n, SAMPLES - i0)) / RATE
        amp = rng.uniform(0.45, 1.0) * (radius / 2.0) ** 0.5
        out[i0:i0 + len(tt)] += amp * bubble(tt, radius, rise=rng.uniform(0.06, 0.14))
    # Water noise: white noise through a gentle band-pass (200 Hz to 1.5 kHz).
    noise = rng.normal(0.0, 1.0, SAMPLES)
    spectrum = np.fft.rfft(noise)
    freqs = np.fft.rfftfreq(SAMPLES, 1.0 / RATE)
    shape = np.exp(-((np.log(np.maximum(freqs, 1.0)) - np.log(550.0)) / 0.9) ** 2)
    noise = np.fft.irfft(spectrum * shape, SAMPLES)
    noise /= np.abs(noise).max()
    out += 0.07 * noise
    # Fade in and out so it starts and stops without a click.
    fade_in = int(0.012 * RATE)
    fade_out = int(0.06 * RATE)
    out[:fade_in] *= np.linspace(0.0, 1.0, fade_in) ** 2
    out[-fade_out:] *= np.linspace(1.0, 0.0, fade_out) ** 2
    out -= out.mean()
    out *= 0.9 / np.abs(out).max()
    return out


def to_u8(signal):
    """Signed -1..1 to unsigned 8-bit around 128, never clipping."""
    return np.clip(np.round(128.0 + signal * 127.0), 1, 255).astype(np.uint8)


def wave_bytes(samples_u8, rate=RATE):
    """A RIFF WAVE file of 8-bit mono PCM, padded to an even chunk size."""
    data = bytes(samples_u8)
    pad = b"\x00" if len(data) % 2 else b""
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(data)) + data + pad)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def spectrogram(signal, path):
    from PIL import Image
    n, hop = 256, 32
    win = np.hanning(n)
    cols = []
    for i in range(0, len(signal) - n, hop):
        cols.append(np.abs(np.fft.rfft(signal[i:i + n] * win)))
    s = 20 * np.log10(np.array(cols).T + 1e-6)
    s = np.clip((s - s.max() + 70) / 70, 0, 1)[::-1]
    img = (np.stack([s ** 0.7, s ** 1.5, s ** 3], -1) * 255).astype(np.uint8)
    Image.fromarray(img).resize((img.shape[1] * 2, img.shape[0] * 2), Image.NEAREST).save(path)


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--spectrogram")
    args = ap.parse_args(argv[1:])
    signal = synthesise()
    with open(asset_path("bubbles.wav"), "wb") as f:
        f.write(wave_bytes(to_u8(signal)))
    if args.spectrogram:
        spectrogram(signal, args.spectrogram)


if __name__ == "__main__":
    main(sys.argv)
