#!/usr/bin/python3
"""Writes the page's font with only the letters it may draw: every character of the game's texts
(the data, the levels, the catalogues and the text folders of the first pack) and the Latin ones a
player's own text may bring. Run with the system's python, which has Debian's fonttools.

Usage: subset-font.py FONT ASSETS_DIR OUT"""
import sys
from pathlib import Path

from fontTools import subset

TEXT_FILES = {".json", ".po", ".pot", ".txt", ".md"}
LATIN = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC)]


def main():
    font, assets, out = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    chars = {chr(c) for low, high in LATIN for c in range(low, high + 1)}
    for path in assets.rglob("*"):
        if path.is_file() and path.suffix in TEXT_FILES:
            chars |= set(path.read_text(encoding="utf-8", errors="replace"))
    chars = {c for c in chars if c.isprintable()}
    options = subset.Options()
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.name_IDs = ["*"]
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(loaded)
    out.parent.mkdir(parents=True, exist_ok=True)
    tmp = out.with_suffix(".tmp")
    subset.save_font(loaded, str(tmp), options)
    # Written again only when it changed: the page is linked again when it does.
    if out.is_file() and out.read_bytes() == tmp.read_bytes():
        tmp.unlink()
    else:
        tmp.replace(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
