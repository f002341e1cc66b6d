#!/usr/bin/env python3
"""Lays the fonts of a Windows machine into a Wine prefix's Fonts folder: Arial, Times New Roman
and Courier New, made from Liberation's Sans, Serif and Mono, which have their measures, under
their names. A Windows machine has them; a Wine prefix does not, and Qt would then print every
font in the same fallback.

    windows-fonts.py LIBERATION_FOLDER FONTS_FOLDER
"""
import pathlib
import sys

from fontTools.ttLib import TTFont

NAMES = {
    "Liberation Sans": ("Arial", "arial"),
    "Liberation Serif": ("Times New Roman", "times"),
    "Liberation Mono": ("Courier New", "cour"),
}
STYLES = {"Regular": "", "Bold": "bd", "Italic": "i", "Bold Italic": "bi"}


def main(source, target):
    made = 0
    for path in sorted(pathlib.Path(source).glob("Liberation*.ttf")):
        font = TTFont(path)
        name = font["name"]
        family = name.getDebugName(1)
        if family not in NAMES:
            continue
        windows_family, stem = NAMES[family]
        style = name.getDebugName(2)
        for record in name.names:
            text = record.toUnicode()
            if record.nameID in (1, 3, 4, 16):
                record.string = text.replace(family, windows_family)
            elif record.nameID == 6:
                record.string = text.replace(family.replace(" ", ""), windows_family.replace(" ", ""))
        font.save(pathlib.Path(target) / f"{stem}{STYLES.get(style, style.lower())}.ttf")
        made += 1
    print(f"windows-fonts.py: {made} fonts laid in {target}")
    return 0 if made else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
