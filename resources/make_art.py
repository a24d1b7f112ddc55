#!/usr/bin/env python3
"""Draws the uninstaller's artwork: the product picture of the confirmation
dialog (128 x 128, 256 colours, BMP), the same picture large for high DPI
(256 x 256, 256 colours of its own, BMP; the dialog scales it down to its
frame) and the
program icon (32 x 32 and 16 x 16, ICO). Standard library only.

    make_art.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

TRUNK = (242, 152, 38)
BRANCH = (96, 204, 122)
LINE = (236, 240, 248)
TOP = (36, 72, 156)
BOTTOM = (12, 28, 76)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


# A version history: a trunk, a branch leaving it and merging back.
NODES = [((0.34, 0.20), TRUNK), ((0.34, 0.46), TRUNK), ((0.34, 0.80), TRUNK),
         ((0.68, 0.46), BRANCH), ((0.68, 0.63), BRANCH)]
EDGES = [((0.34, 0.20), (0.34, 0.80)),
         ((0.34, 0.30), (0.68, 0.46)),
         ((0.68, 0.46), (0.68, 0.63)),
         ((0.68, 0.63), (0.34, 0.80))]


def shade(u, v, scale):
    """The colour at (u, v) in [0, 1]^2 and its coverage (0 outside the badge)."""
    # The badge: a rounded square.
    r = 0.16
    qx = max(abs(u - 0.5) - (0.5 - r) + 0.02, 0.0)
    qy = max(abs(v - 0.5) - (0.5 - r) + 0.02, 0.0)
    if math.hypot(qx, qy) > r:
        return None
    colour = tuple(TOP[i] + (BOTTOM[i] - TOP[i]) * v for i in range(3))
    width = 0.028 * scale
    if min(seg_dist(u, v, a[0], a[1], b[0], b[1]) for a, b in EDGES) < width:
        colour = LINE
    for (x, y), fill in NODES:
        d = math.hypot(u - x, v - y)
        if d < 0.085 * scale:
            colour = LINE if d > 0.06 * scale else fill
    return colour


def render(size, scale, samples=3):
    """Rows top-down of (r, g, b, alpha) with samples x samples anti-aliasing."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) / size
                    v = (y + (sy + 0.5) / samples) / size
                    c = shade(u, v, scale)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(a / hits)) for a in acc) + (int(round(255 * hits / samples ** 2)),))
        rows.append(row)
    return rows


# 256 colours: a 6 x 7 x 6 cube (252) and four greys.
LEVELS_RG = [0, 51, 102, 153, 204, 255]
LEVELS_G = [0, 42, 85, 128, 170, 213, 255]
PALETTE = [(r, g, b) for r in LEVELS_RG for g in LEVELS_G for b in LEVELS_RG] + \
          [(32, 32, 32), (96, 96, 96), (160, 160, 160), (224, 224, 224)]


def nearest(c):
    best, best_d = 0, None
    for i, p in enumerate(PALETTE):
        d = (p[0] - c[0]) ** 2 * 3 + (p[1] - c[1]) ** 2 * 4 + (p[2] - c[2]) ** 2 * 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


DIALOG_GREY = (212, 208, 200)


def over_dialog(r, g, b, a):
    return tuple(int(round((k * a + d * (255 - a)) / 255)) for k, d in zip((r, g, b), DIALOG_GREY))


def write_bmp(path, size=128):
    rows = render(size, 1.0, samples=2)
    cache = {}
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        for r, g, b, a in row:
            c = over_dialog(r, g, b, a)
            if c not in cache:
                cache[c] = nearest(c)
            pixels.append(cache[c])
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, size, size, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(header + info + palette + bytes(pixels))


def adaptive_palette(colours, count=256):
    """The most frequent colours of the picture, as its palette. The picture is
    flat areas with smoothed edges: its own 256 colours keep it true, at a third
    of the size of true colour in the executable."""
    freq = {}
    for c in colours:
        freq[c] = freq.get(c, 0) + 1
    palette = [c for c, _ in sorted(freq.items(), key=lambda kv: -kv[1])[:count]]
    palette += [(0, 0, 0)] * (count - len(palette))
    return palette


def write_large_bmp(path, size=256):
    rows = render(size, 1.0, samples=2)
    colours = [over_dialog(*px) for row in rows for px in row]
    palette = adaptive_palette(colours)
    index = {c: i for i, c in enumerate(palette)}
    cache = {}

    def nearest_own(c):
        if c in index:
            return index[c]
        if c not in cache:
            cache[c] = min(range(len(palette)), key=lambda i: (palette[i][0] - c[0]) ** 2 * 3 +
                           (palette[i][1] - c[1]) ** 2 * 4 + (palette[i][2] - c[2]) ** 2 * 2)
        return cache[c]

    pixels = bytearray()
    for y in reversed(range(size)):  # bottom-up; 256 bytes a row need no padding
        pixels += bytes(nearest_own(colours[y * size + x]) for x in range(size))
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    info = struct.pack('<IiiHHIIiiII', 40, size, size, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(header + info + table + bytes(pixels))


def icon_image(size):
    rows = render(size, 1.25 if size <= 16 else 1.1, samples=4)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += struct.pack('<BBBB', b, g, r, a)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def write_ico(path, sizes=(32, 16)):
    images = [icon_image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else '.'
    os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(folder, 'Product.bmp'))
    write_large_bmp(os.path.join(folder, 'ProductLarge.bmp'))
    write_ico(os.path.join(folder, 'Uninstall.ico'))


if __name__ == '__main__':
    main()
