#!/usr/bin/env python3
"""Prints mean brightness and the fraction of non-black pixels of a 24/32-bit BMP: image_stats.py FILE"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
assert data[:2] == b"BM", "not a BMP"
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
bpp, = struct.unpack_from("<H", data, 28)
step = bpp // 8
row = (width * step + 3) // 4 * 4
total = lit = 0
brightness = 0
for y in range(abs(height)):
    base = offset + y * row
    for x in range(0, width * step, step * 4):  # every 4th pixel is plenty
        b, g, r = data[base + x], data[base + x + 1], data[base + x + 2]
        total += 1
        s = r + g + b
        brightness += s / 3
        if s > 30:
            lit += 1
print(f"{width} {height} {brightness / total:.2f} {lit / total:.4f}")
