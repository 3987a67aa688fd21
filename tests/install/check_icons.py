#!/usr/bin/env python3
"""check_icons.py HICOLOR_DIR NAME: every NxN/apps/NAME.png is an N x N RGBA PNG with intact
chunks, transparent corners, an opaque middle and the ship lit in it; scalable/apps/NAME.svg is
well-formed SVG."""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib
from pathlib import Path

root, name = Path(sys.argv[1]), sys.argv[2]
problems = []


def read_png(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in " + kind.decode())
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    w, h, depth, colour = header[:4]
    if (depth, colour) != (8, 6):
        raise ValueError("not 8-bit RGBA")
    raw = zlib.decompress(idat)
    stride = w * 4 + 1
    if len(raw) != stride * h or any(raw[y * stride] != 0 for y in range(h)):
        raise ValueError("rows are not unfiltered RGBA")
    return w, h, lambda x, y: raw[y * stride + 1 + x * 4:y * stride + 5 + x * 4]


sizes = []
for png in sorted(root.glob("*x*/apps/%s.png" % name)):
    n = int(png.parent.parent.name.split("x")[0])
    sizes.append(n)
    try:
        w, h, pixel = read_png(png)
    except ValueError as e:
        problems.append("%s: %s" % (png, e))
        continue
    if (w, h) != (n, n):
        problems.append("%s is %dx%d" % (png, w, h))
        continue
    corners = [pixel(x, y)[3] for x in (0, n - 1) for y in (0, n - 1)]
    if any(corners):
        problems.append("%s: corners not transparent %s" % (png, corners))
    if pixel(n // 2, n // 2)[3] != 255:
        problems.append("%s: middle not opaque" % png)
    # The ship's neon: some bright, blue-green pixel in the middle half.
    lit = [pixel(x, y) for x in range(n // 4, 3 * n // 4) for y in range(n // 4, 3 * n // 4)]
    if not any(p[2] > 200 and p[1] > 150 for p in lit):
        problems.append("%s: no ship drawn" % png)
if not {16, 32, 48, 256} <= set(sizes):
    problems.append("sizes %s lack some of 16, 32, 48, 256" % sizes)

svg = root / "scalable" / "apps" / (name + ".svg")
try:
    top = ET.parse(svg).getroot()
    if top.tag != "{http://www.w3.org/2000/svg}svg" or not top.get("viewBox"):
        problems.append("%s is not an SVG picture with a viewBox" % svg)
except (OSError, ET.ParseError) as e:
    problems.append("%s: %s" % (svg, e))

for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
