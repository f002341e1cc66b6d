#!/usr/bin/env python3
"""Writes varied small documents for the RTF fuzz seeds, from a fixed seed: HTML pages for
LibreOffice Writer and Markdown files for pandoc, each mixing headings, formatted text in
several scripts, nested lists, tables with merged cells, pictures, links, super- and
subscript, page breaks and line spacing.
    documents.py OUTDIR COUNT"""
import base64, os, random, struct, sys, zlib

out, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(18)

WORDS = ("chevalier dame écuyer Camelot Graal quête forêt lande château tournoi joute lance épée "
         "bouclier blason gloire honneur hiver récolte manoir Noël œuvre naïve Łódź Ελλάδα Москва "
         "日本 한국 עברית عربي ไทย € « » — ‘ ’ 😀").split()

def words(n):
    return " ".join(rng.choice(WORDS) for _ in range(n))

def png(w, h):
    rows = b"".join(b"\0" + bytes(rng.randrange(256) for _ in range(w * 3)) for _ in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))

def html_inline():
    parts = []
    for _ in range(rng.randint(1, 5)):
        t = words(rng.randint(1, 6))
        kind = rng.randrange(12)
        if kind == 0: t = "<b>%s</b>" % t
        elif kind == 1: t = "<i>%s</i>" % t
        elif kind == 2: t = "<u>%s</u>" % t
        elif kind == 3: t = "<sup>%s</sup>" % t
        elif kind == 4: t = "<sub>%s</sub>" % t
        elif kind == 5: t = '<a href="https://example.org/%d">%s</a>' % (rng.randrange(99), t)
        elif kind == 6: t = '<font face="%s" size="%d">%s</font>' % (rng.choice(["Arial", "Courier New", "Symbol", "DejaVu Serif"]), rng.randint(1, 7), t)
        elif kind == 7: t = '<span style="color:#%06x">%s</span>' % (rng.randrange(1 << 24), t)
        elif kind == 8: t = "<s>%s</s>" % t
        elif kind == 9: t = '<img src="data:image/png;base64,%s" width="%d" height="%d">' % (
            base64.b64encode(png(rng.randint(1, 6), rng.randint(1, 6))).decode(), rng.randint(8, 60), rng.randint(8, 60))
        parts.append(t)
    return " ".join(parts)

def html_list(depth):
    tag = rng.choice(["ul", "ol"])
    attr = ' type="%s"' % rng.choice("1aAiI") if tag == "ol" else ""
    items = []
    for _ in range(rng.randint(1, 4)):
        inner = html_list(depth + 1) if depth < 3 and rng.random() < 0.3 else ""
        items.append("<li>%s%s</li>" % (html_inline(), inner))
    return "<%s%s>%s</%s>" % (tag, attr, "".join(items), tag)

def html_table():
    rows, cols = rng.randint(1, 4), rng.randint(1, 4)
    covered = set()
    body = []
    for r in range(rows):
        cells = []
        for c in range(cols):
            if (r, c) in covered:
                continue
            rs = rng.randint(1, rows - r) if rng.random() < 0.2 else 1
            cs = rng.randint(1, cols - c) if rng.random() < 0.2 else 1
            if any((r + i, c + j) in covered for i in range(rs) for j in range(cs)):
                rs = cs = 1
            for i in range(rs):
                for j in range(cs):
                    covered.add((r + i, c + j))
            bg = ' bgcolor="#%06x"' % rng.randrange(1 << 24) if rng.random() < 0.2 else ""
            cells.append('<td rowspan="%d" colspan="%d"%s>%s</td>' % (rs, cs, bg, html_inline()))
        body.append("<tr>%s</tr>" % "".join(cells))
    return '<table border="%d">%s</table>' % (rng.randint(0, 2), "".join(body))

def html_document():
    blocks = []
    for _ in range(rng.randint(2, 9)):
        kind = rng.randrange(8)
        if kind == 0: blocks.append("<h%d>%s</h%d>" % (rng.randint(1, 3), words(3), rng.randint(1, 3)))
        elif kind == 1: blocks.append(html_list(0))
        elif kind == 2: blocks.append(html_table())
        elif kind == 3: blocks.append('<p style="page-break-before: always">%s</p>' % html_inline())
        elif kind == 4: blocks.append('<p style="line-height: %d%%; text-align: %s">%s</p>' % (
            rng.choice([100, 150, 200]), rng.choice(["left", "center", "right", "justify"]), html_inline()))
        else: blocks.append("<p>%s</p>" % html_inline())
    return '<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>%s</body></html>' % "\n".join(blocks)

def md_document():
    blocks = []
    for _ in range(rng.randint(2, 9)):
        kind = rng.randrange(7)
        if kind == 0: blocks.append("#" * rng.randint(1, 3) + " " + words(3))
        elif kind == 1:
            blocks.append("\n".join("%s%s %s" % ("    " * rng.randint(0, 2) if i else "", rng.choice(["-", "1."]), words(3))
                                    for i in range(rng.randint(1, 5))))
        elif kind == 2:
            cols = rng.randint(1, 4)
            rows = ["| " + " | ".join(words(2) for _ in range(cols)) + " |" for _ in range(rng.randint(2, 4))]
            rows.insert(1, "|" + "|".join(rng.choice(["---", ":--", "--:", ":-:"]) for _ in range(cols)) + "|")
            blocks.append("\n".join(rows))
        elif kind == 3: blocks.append("H~%d~O et x^%d^ [lien](https://example.org/%d) *%s* **%s** ~~%s~~" % (
            rng.randrange(9), rng.randrange(9), rng.randrange(99), words(2), words(2), words(1)))
        elif kind == 4: blocks.append("> " + words(8))
        else: blocks.append(words(rng.randint(3, 20)))
    return "\n\n".join(blocks) + "\n"

os.makedirs(out, exist_ok=True)
for i in range(count):
    with open(os.path.join(out, "doc%03d.html" % i), "w", encoding="utf-8") as f:
        f.write(html_document())
    with open(os.path.join(out, "doc%03d.md" % i), "w", encoding="utf-8") as f:
        f.write(md_document())
