"""Makes the Quran test kit's page fonts: one TrueType file per page, family
QCF_P<page>, drawing every private-use code the fixture pack gives its words
(U+E000..U+EFFF) as a solid block, and a copy of page 5's font cut short."""

import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def block(width, height):
    pen = TTGlyphPen(None)
    pen.moveTo((60, 0))
    pen.lineTo((60, height))
    pen.lineTo((width - 60, height))
    pen.lineTo((width - 60, 0))
    pen.closePath()
    return pen.glyph()


def page_font(page):
    family = "QCF_P%d" % page
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder([".notdef", "space", "word"])
    cmap = {0x20: "space"}
    for code in range(0xE000, 0xF000):
        cmap[code] = "word"
    builder.setupCharacterMap(cmap)
    empty = TTGlyphPen(None).glyph()
    builder.setupGlyf({".notdef": empty, "space": empty, "word": block(600, 500 + page * 10)})
    builder.setupHorizontalMetrics({".notdef": (500, 0), "space": (250, 0), "word": (600, 60)})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": family, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    return builder


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for page in (1, 2, 3, 5, 6):
        page_font(page).save(str(out / ("p%d.ttf" % page)))
    whole = (out / "p5.ttf").read_bytes()
    (out / "p5_truncated.ttf").write_bytes(whole[: len(whole) // 3])


if __name__ == "__main__":
    main(sys.argv[1])
