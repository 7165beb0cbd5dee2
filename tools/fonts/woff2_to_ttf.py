#!/usr/bin/python3
"""Writes one TrueType font from the web-font subsets of one face.

usage: woff2_to_ttf.py OUTPUT.ttf FAMILY STYLE SUBSET.woff2 [SUBSET.woff2 ...]

The font packages split each face into subsets by script (latin, latin-ext,
arabic, ...). The text engine picks a face by family, weight and style, so two
files of the same face would hide each other's glyphs; the subsets are merged
into one file instead.

Some faces name their weight in the family ("Poppins Medium", style
"Regular"), which would make each weight a family of its own; the file gets
the typographic family and style names (FAMILY, STYLE) so that every weight
belongs to one family.
"""

import os
import sys
import tempfile

from fontTools.merge import Merger
from fontTools.ttLib import TTFont


TYPOGRAPHIC_FAMILY = 16
TYPOGRAPHIC_SUBFAMILY = 17


def name_typographic_family(font, family, style):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 2):
            names.setName(family if record.nameID == 1 else style, TYPOGRAPHIC_FAMILY + record.nameID - 1,
                          record.platformID, record.platEncID, record.langID)


def main(argv):
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    output, family, style, subsets = argv[1], argv[2], argv[3], argv[4:]
    with tempfile.TemporaryDirectory() as scratch:
        # The merger reads plain sfnt files, so each subset is unwrapped first.
        plain = []
        for index, path in enumerate(subsets):
            font = TTFont(path)
            font.flavor = None
            unwrapped = os.path.join(scratch, f"{index}.ttf")
            font.save(unwrapped)
            plain.append(unwrapped)
        merged = TTFont(plain[0]) if len(plain) == 1 else Merger().merge(plain)
        name_typographic_family(merged, family, style)
        # Written beside the target and renamed, so an interrupted build never
        # leaves a truncated font that looks up to date.
        partial = output + ".partial"
        merged.save(partial)
        os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
