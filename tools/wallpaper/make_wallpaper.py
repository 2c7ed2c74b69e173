#!/usr/bin/env python3
"""Draws the main window's wallpaper: soft light circles drifting over a calm blue ground.

The picture wraps around at every edge, so the tiles that cover the window join without a seam,
and it stays light, so the buttons' texts read well anywhere on it. Writes a Windows BMP
(40-byte information header, 209 x 126, 8 bits per pixel, 256-colour palette, uncompressed).
Usage: make_wallpaper.py OUTPUT.bmp
"""
import math
import struct
import sys

WIDTH, HEIGHT = 209, 126

# The palette is one ramp of 256 shades, from the ground's deepest blue to the circles' glow.
RAMP = [(0.0, (120, 160, 196)), (0.45, (170, 200, 226)), (0.8, (214, 230, 244)),
        (1.0, (250, 252, 255))]


def shade(t):
    for (t0, c0), (t1, c1) in zip(RAMP, RAMP[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0)
            return tuple(round(a + (b - a) * u) for a, b in zip(c0, c1))
    return RAMP[-1][1]


PALETTE = [shade(i / 255) for i in range(256)]

# Circles: centre x, centre y, radius, brightness.
CIRCLES = [(30, 20, 26, 0.30), (120, 40, 34, 0.22), (180, 100, 22, 0.35), (70, 95, 30, 0.25),
           (160, 15, 14, 0.40), (10, 75, 16, 0.30), (100, 110, 12, 0.45), (145, 70, 10, 0.5),
           (55, 55, 9, 0.5), (200, 50, 18, 0.28)]


def wrapped(d, period):
    d = abs(d) % period
    return min(d, period - d)


def value(x, y):
    # A gentle diagonal swell that repeats exactly once across the tile in each direction.
    ground = 0.42 + 0.10 * math.sin(2 * math.pi * (x / WIDTH + y / HEIGHT)) \
        + 0.05 * math.sin(2 * math.pi * (2 * x / WIDTH - y / HEIGHT) + 1.3)
    light = 0.0
    for cx, cy, r, brightness in CIRCLES:
        d = math.hypot(wrapped(x - cx, WIDTH), wrapped(y - cy, HEIGHT)) / r
        if d < 1:
            # A soft disc with a slightly brighter rim, as out-of-focus lights look.
            light += brightness * (0.75 + 0.25 * d * d) * min(1, (1 - d) * 6)
    return min(1.0, ground + light)


def main(path):
    row_size = (WIDTH + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(HEIGHT)):  # BMP rows run bottom-up
        row = bytes(round(255 * value(x, y)) for x in range(WIDTH))
        pixels += row + bytes(row_size - WIDTH)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(pixels), 2835, 2835,
                       256, 0)
    with open(path, "wb") as out:
        out.write(header + info + colours + pixels)


if __name__ == "__main__":
    main(sys.argv[1])
