#!/usr/bin/env python3
"""Draws the database browser's portraits: one coat of arms per ready-made character, and the
blank picture shown when a portrait is missing. Writes 8-bit Windows bitmaps (BMP) into
data/images. Run it by hand after changing a design; the pictures are committed.

usage: python3 devtools/blasons.py [OUTPUT_FOLDER]
"""

import os
import struct
import sys

WIDTH, HEIGHT = 168, 176

# Heraldic tinctures and the colours of the picture around the shield.
PALETTE = {
    "fond": (236, 226, 198),     # parchment behind the shield
    "trait": (40, 32, 24),       # outline
    "or": (226, 184, 64),
    "argent": (244, 244, 238),
    "gueules": (190, 36, 44),
    "azur": (40, 92, 176),
    "sinople": (40, 128, 64),
    "sable": (30, 30, 30),
    "pourpre": (120, 56, 136),
    "blanc": (255, 255, 255),
    "gris": (200, 200, 200),
}
NAMES = list(PALETTE)

# The shield's box in the picture; inside it, u and v run from 0 to 1.
LEFT, TOP, RIGHT, BOTTOM = 14, 10, WIDTH - 14, HEIGHT - 8
SHOULDER = 0.45   # where the straight sides start to curve towards the point


def in_shield(u, v):
    if not (0 <= u <= 1 and 0 <= v <= 1):
        return False
    if v <= SHOULDER:
        return True
    t = (v - SHOULDER) / (1 - SHOULDER)
    half = 0.5 * (1 - t ** 2.2) ** 0.75
    return abs(u - 0.5) <= half


def band(d, width):
    return abs(d) <= width / 2


# Each design gives the tincture at (u, v) inside the shield.
def bend(field, charge):          # une bande
    return lambda u, v: charge if band(u - v, 0.28) else field


def lozenges(field, charge):      # trois losanges, deux et un
    centres = [(0.28, 0.28), (0.72, 0.28), (0.5, 0.66)]
    return lambda u, v: charge if any(abs(u - x) / 0.13 + abs(v - y) / 0.17 <= 1 for x, y in centres) else field


def per_pale(left, right):        # parti
    return lambda u, v: left if u < 0.5 else right


def cross(field, charge):         # une croix
    return lambda u, v: charge if band(u - 0.5, 0.22) or band(v - 0.42, 0.2) else field


def quarterly(first, second):     # écartelé
    return lambda u, v: first if (u < 0.5) == (v < 0.42) else second


def chevron(field, charge):       # un chevron
    return lambda u, v: charge if 0 <= v - (0.3 + 1.0 * abs(u - 0.5)) <= 0.2 else field


def saltire(field, charge):       # un sautoir
    return lambda u, v: charge if band(u - v, 0.2) or band(u + v - 1, 0.2) else field


def per_fess_star(top, bottom, star):   # coupé, une étoile en chef
    def draw(u, v):
        # a six-pointed star: a triangle pointing up over one pointing down
        x, y, r = abs(u - 0.5), v - 0.22, 0.15
        if (-r + 1.732 * x <= y <= r / 2) or (-r / 2 <= y <= r - 1.732 * x):
            return star
        return top if v < 0.5 else bottom
    return draw


def fess(field, charge):          # une fasce
    return lambda u, v: charge if band(v - 0.42, 0.24) else field


def bordure_roundel(field, charge):   # une bordure et un besant
    def draw(u, v):
        if not in_shield((u - 0.5) / 0.82 + 0.5, (v - 0.02) / 0.86):
            return charge
        return charge if (u - 0.5) ** 2 + ((v - 0.45) * 0.95) ** 2 <= 0.17 ** 2 else field
    return draw


def pale(field, charge):          # un pal
    return lambda u, v: charge if band(u - 0.5, 0.26) else field


def chief_roundels(field, chief, charge):   # un chef chargé de trois tourteaux
    def draw(u, v):
        if v < 0.28:
            if any((u - x) ** 2 + (v - 0.14) ** 2 <= 0.075 ** 2 for x in (0.22, 0.5, 0.78)):
                return charge
            return chief
        return field
    return draw


ARMS = {
    "aubert": bend("azur", "or"),
    "ermengarde": lozenges("gueules", "argent"),
    "galeran": per_pale("or", "sable"),
    "aelis": cross("argent", "gueules"),
    "thibaut": quarterly("azur", "or"),
    "mahaut": chevron("sinople", "argent"),
    "enguerrand": saltire("sable", "or"),
    "isembour": per_fess_star("gueules", "argent", "or"),
    "hugues": fess("or", "gueules"),
    "beatrix": bordure_roundel("pourpre", "or"),
    "renaud": pale("gueules", "or"),
    "guiborc": chief_roundels("azur", "argent", "gueules"),
}


def shield_picture(design):
    def inside(x, y):
        u = (x + 0.5 - LEFT) / (RIGHT - LEFT)
        v = (y + 0.5 - TOP) / (BOTTOM - TOP)
        return in_shield(u, v), u, v

    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            ok, u, v = inside(x, y)
            if not ok:
                row.append("fond")
                continue
            edge = any(not inside(x + dx, y + dy)[0] for dx in (-2, 0, 2) for dy in (-2, 0, 2))
            row.append("trait" if edge else design(u, v))
        rows.append(row)
    return rows


def blank_picture():
    return [["blanc"] * WIDTH for _ in range(HEIGHT)]


def write_bmp(path, rows):
    colours = len(NAMES)
    row_size = (WIDTH + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):   # bottom-up
        line = bytes(NAMES.index(name) for name in row)
        pixels += line + b"\0" * (row_size - WIDTH)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in (PALETTE[n] for n in NAMES))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(pixels), 3780, 3780, colours, colours)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "images")
    os.makedirs(out, exist_ok=True)
    for name, design in ARMS.items():
        write_bmp(os.path.join(out, name + ".bmp"), shield_picture(design))
    write_bmp(os.path.join(out, "blanc.bmp"), blank_picture())


if __name__ == "__main__":
    main()
