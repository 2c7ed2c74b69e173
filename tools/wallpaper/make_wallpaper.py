#!/usr/bin/env python3
"""Draws the main window's wallpaper: an evening sky over rolling hills.

Writes a Windows BMP (40-byte information header, 209 x 126, 8 bits per pixel, 256-colour
palette, uncompressed). The upper left, where the buttons sit, stays light sky so their texts
read well. Usage: make_wallpaper.py OUTPUT.bmp
"""
import math
import struct
import sys

WIDTH, HEIGHT = 209, 126


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


# Palette: 128 sky shades (top to horizon), 3 hills of 32 shades each (light to dark), and
# 32 shades of the sun's glow.
SKY_TOP, SKY_MID, SKY_HORIZON = (168, 200, 236), (214, 226, 242), (252, 222, 190)
HILLS = [((150, 190, 150), (118, 160, 124)),
         ((112, 160, 112), (82, 128, 92)),
         ((70, 122, 80), (46, 92, 60))]
SUN_EDGE, SUN_CORE = (253, 226, 170), (255, 246, 214)

palette = []
for i in range(128):
    t = i / 127
    palette.append(lerp(SKY_TOP, SKY_MID, t / 0.55) if t < 0.55
                   else lerp(SKY_MID, SKY_HORIZON, (t - 0.55) / 0.45))
for light, dark in HILLS:
    palette += [lerp(light, dark, i / 31) for i in range(32)]
palette += [lerp(SUN_EDGE, SUN_CORE, i / 31) for i in range(32)]
assert len(palette) == 256

SUN_X, SUN_Y, SUN_R = 160, 72, 16


def hill_top(hill, x):
    """Height of a hill's ridge above the bottom edge at column x (periodic, so tiles join)."""
    phase = 2 * math.pi * x / WIDTH
    base, waves = [(50, ((9, 1, 0.3), (4, 3, 1.7))),
                   (36, ((7, 2, 2.1), (3, 5, 0.4))),
                   (20, ((5, 1, 4.0), (2, 4, 2.6)))][hill]
    return base + sum(a * math.sin(k * phase + p) for a, k, p in waves)


def pixel(x, y):
    up = HEIGHT - 1 - y  # height above the bottom edge
    for hill in (2, 1, 0):
        top = hill_top(hill, x)
        if up <= top:
            depth = min(31, int(31 * (top - up) / max(top, 1) * 1.6))
            return 128 + 32 * hill + depth
    d = math.hypot(x - SUN_X, y - SUN_Y)
    if d <= SUN_R:
        return 224 + min(31, int(31 * (1 - d / SUN_R) * 1.4))
    # Ordered dithering between neighbouring sky shades hides banding.
    shade = 127 * y / (HEIGHT - 1) + ((x + 2 * y) % 4) / 4 - 0.375
    return max(0, min(127, round(shade)))


def main(path):
    row_size = (WIDTH + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(HEIGHT)):  # BMP rows run bottom-up
        row = bytes(pixel(x, y) for x in range(WIDTH))
        pixels += row + bytes(row_size - WIDTH)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(pixels), 2835, 2835,
                       256, 0)
    with open(path, "wb") as out:
        out.write(header + info + colours + pixels)


if __name__ == "__main__":
    main(sys.argv[1])
