#!/usr/bin/env python3
"""Writes a deterministic RTF file of about 20 MB for the benchmark of reading pictures and
tables: 40 pictures (20 PNG, 20 JPEG, each about 240 KB) among French paragraphs, and 10 tables
of 6 rows by 4 columns with a merged cell, in the shape word processors write them (pictures in
\\*\\shppict, hex data in lines of 128 digits).

usage: make-pictures-rtf.py OUT.rtf   (needs cjpeg, from the Debian package libjpeg-turbo-progs)
"""
import os, random, struct, subprocess, sys, tempfile, zlib

rnd = random.Random(7)
WORDS = ("le chevalier sire Gauvain partit vers la forêt de Brocéliande où l'attendait une épreuve "
         "terrible été hiver château dame Noël œuvre lance écu destrier Camelot «joute» €").split()


def escape(word):
    return "".join(ch if ord(ch) < 128 else "\\'%02x" % ch.encode("cp1252")[0] for ch in word)


def noise(n):
    return bytes(rnd.getrandbits(8) for _ in range(n))


def png(width, height):
    # Noisy rows barely compress: the file is about as large as its pixels.
    rows = b"".join(b"\0" + noise(width * 3) for _ in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def jpeg(width, height):
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "p.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (width, height) + noise(width * height * 3))
        return subprocess.run(["cjpeg", "-quality", "95", ppm], check=True, stdout=subprocess.PIPE).stdout


def hexlines(data):
    h = data.hex()
    return "\r\n".join(h[i:i + 128] for i in range(0, len(h), 128))


def picture(kind, data, w, h):
    return ("{\\*\\shppict{\\pict\\%sblip\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\r\n%s}}\r\n"
            % (kind, w, h, w * 15, h * 15, hexlines(data)))


def paragraph():
    words = [escape(rnd.choice(WORDS)) for _ in range(40)]
    words[3] = "{\\b " + words[3] + "}"
    words[9] = "{\\i " + words[9] + "}"
    return "\\pard\\sa200\\f0\\fs22 " + " ".join(words) + ".\\par\r\n"


def table():
    out = []
    for r in range(6):
        row = "\\trowd\\trgaph108" + "".join(
            ("\\clvmgf" if r == 0 and c == 0 else "\\clvmrg" if r == 1 and c == 0 else "")
            + "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx%d" % (2400 * (c + 1)) for c in range(4))
        cells = "".join("\\pard\\intbl {\\b %s} %s\\cell " % (escape(rnd.choice(WORDS)), escape(rnd.choice(WORDS)))
                        for _ in range(4))
        out.append(row + "\r\n" + cells + "\\row\r\n")
    return "".join(out) + "\\pard\\par\r\n"


def main():
    parts = ["{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n\\viewkind4\\uc1\r\n"]
    for i in range(40):
        parts += [paragraph() for _ in range(25)]
        if i % 2 == 0:
            parts.append("\\pard " + picture("png", png(290, 290), 290, 290) + "\\par\r\n")
        else:
            parts.append("\\pard " + picture("jpeg", jpeg(440, 440), 440, 440) + "\\par\r\n")
        if i % 4 == 3:
            parts.append(table())
    parts.append("}\r\n")
    with open(sys.argv[1], "w", encoding="ascii", newline="") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
