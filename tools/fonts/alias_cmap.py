#!/usr/bin/python3
"""Maps characters to the glyphs of other characters in a TrueType font.

usage: alias_cmap.py INPUT.ttf OUTPUT.ttf FROM=TO [FROM=TO ...]   (hex code points)

The shipped Quran text writes the open tanween with the older marks U+0657,
U+065E and U+0656; the Quran face draws those as other marks (or not at all),
so each is pointed at the glyph of the open tanween it stands for.
"""

import os
import sys

from fontTools.ttLib import TTFont


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    source, output, pairs = argv[1], argv[2], argv[3:]
    font = TTFont(source)
    cmap = font.getBestCmap()
    aliases = {}
    for pair in pairs:
        alias, target = (int(code, 16) for code in pair.split("="))
        if target not in cmap:
            raise SystemExit(f"the face has no glyph for U+{target:04X}")
        aliases[alias] = cmap[target]
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap.update(aliases)
    partial = output + ".partial"
    font.save(partial)
    os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
