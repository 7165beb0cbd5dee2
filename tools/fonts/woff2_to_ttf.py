#!/usr/bin/python3
"""Writes one TrueType font from the web-font subsets of one face.

usage: woff2_to_ttf.py [--tabular-figures] [--ofl] OUTPUT.ttf FAMILY STYLE SUBSET.woff2 [SUBSET.woff2 ...]

The font packages split each face into subsets by script (latin, latin-ext,
arabic, ...). The text engine picks a face by family, weight and style, so two
files of the same face would hide each other's glyphs; the subsets are merged
into one file instead.

Some faces name their weight in the family ("Poppins Medium", style
"Regular"), which would make each weight a family of its own; the file gets
the typographic family and style names (FAMILY, STYLE) so that every weight
belongs to one family.

With --tabular-figures the characters that the face's "tnum" feature swaps
(the digits, and the punctuation used between them) map straight to their
tabular forms, and the face is renamed into FAMILY, a family of its own: the
text engine cannot switch font features per style, and live clocks and
countdowns drawn in proportional figures jitter on every tick. A face without
tabular forms gets them made: every digit takes the widest digit's advance
with its outline centred in it, and the face's kerning goes, since a kerned
pair of digits would be narrower again.

With --ofl a face that names no licence gets the name table's licence
entries (name IDs 13 and 14) of the SIL Open Font License, under which its
package publishes it: the web-font subsets leave them out, and the licence
asks that it travel with the font.
"""

import os
import sys
import tempfile

from fontTools.merge import Merger
from fontTools.ttLib import TTFont


TYPOGRAPHIC_FAMILY = 16
TYPOGRAPHIC_SUBFAMILY = 17
LICENSE_DESCRIPTION = 13
LICENSE_INFO_URL = 14
OFL_DESCRIPTION = ("This Font Software is licensed under the SIL Open Font License, Version 1.1. "
                   "This license is available with a FAQ at: https://openfontlicense.org")
OFL_URL = "https://openfontlicense.org"


def name_ofl_licence(font):
    names = font["name"]
    if names.getDebugName(LICENSE_DESCRIPTION):
        return
    # In the Windows and the Macintosh English records, as the face's other names are.
    names.setName(OFL_DESCRIPTION, LICENSE_DESCRIPTION, 3, 1, 0x409)
    names.setName(OFL_URL, LICENSE_INFO_URL, 3, 1, 0x409)
    names.setName(OFL_DESCRIPTION, LICENSE_DESCRIPTION, 1, 0, 0)
    names.setName(OFL_URL, LICENSE_INFO_URL, 1, 0, 0)


def name_typographic_family(font, family, style):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 2):
            names.setName(family if record.nameID == 1 else style, TYPOGRAPHIC_FAMILY + record.nameID - 1,
                          record.platformID, record.platEncID, record.langID)


def tabular_substitutions(font):
    """The glyph each glyph becomes under the tnum feature."""
    if "GSUB" not in font:
        return {}
    table = font["GSUB"].table
    swaps = {}
    for record in table.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = table.LookupList.Lookup[index]
            for subtable in lookup.SubTable:
                # Single substitutions (type 1), possibly behind an extension (type 7).
                if lookup.LookupType == 7:
                    subtable = subtable.ExtSubTable
                mapping = getattr(subtable, "mapping", None)
                if mapping:
                    swaps.update(mapping)
    return swaps


DIGITS = [ord(c) for c in "0123456789"]


def equalize_digits(font):
    """Gives every digit the widest digit's advance, its outline centred in it."""
    cmap = font.getBestCmap()
    missing = [chr(code) for code in DIGITS if code not in cmap]
    if missing:
        raise SystemExit("the face lacks the digits " + "".join(missing))
    glyf, hmtx = font["glyf"], font["hmtx"]
    digits = {cmap[code] for code in DIGITS}
    widest = max(hmtx[name][0] for name in digits)
    shifts = {}
    for name in digits:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        shift = (widest - (glyph.xMax - glyph.xMin)) // 2 - glyph.xMin
        if glyph.isComposite():
            for component in glyph.components:
                component.x += shift
        elif glyph.numberOfContours > 0:
            glyph.coordinates.translate((shift, 0))
        glyph.recalcBounds(glyf)
        hmtx[name] = (widest, glyph.xMin)
        shifts[name] = shift
    # Glyphs built from a digit (fractions, superscripts) keep their look.
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if name in digits or not glyph.isComposite():
            continue
        for component in glyph.components:
            shift = shifts.get(component.glyphName, 0)
            if shift:
                scale = component.transform[0][0] if hasattr(component, "transform") else 1
                component.x -= round(shift * scale)
        glyph.recalcBounds(glyf)
    if "GPOS" in font:
        del font["GPOS"]
    if "kern" in font:
        del font["kern"]


def use_tabular_figures(font):
    swaps = tabular_substitutions(font)
    if not swaps:
        equalize_digits(font)
        return
    for table in font["cmap"].tables:
        if table.isUnicode():
            for code, glyph in list(table.cmap.items()):
                if glyph in swaps:
                    table.cmap[code] = swaps[glyph]


def rename_family(font, family):
    """Puts the face into a family of its own name (legacy, full, PostScript and typographic names)."""
    names = font["name"]
    original = names.getDebugName(TYPOGRAPHIC_FAMILY) or names.getDebugName(1)
    for record in list(names.names):
        text = record.toUnicode()
        if record.nameID in (1, 4, TYPOGRAPHIC_FAMILY) and text.startswith(original):
            record.string = family + text[len(original):]
        elif record.nameID == 6:
            compact = original.replace(" ", "")
            if text.startswith(compact):
                record.string = family.replace(" ", "") + text[len(compact):]


def main(argv):
    flags = {arg for arg in argv[1:3] if arg in ("--tabular-figures", "--ofl")}
    argv = argv[:1] + [arg for arg in argv[1:] if arg not in flags]
    tabular = "--tabular-figures" in flags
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
        if tabular:
            use_tabular_figures(merged)
            rename_family(merged, family)
        name_typographic_family(merged, family, style)
        if "--ofl" in flags:
            name_ofl_licence(merged)
        # Written beside the target and renamed, so an interrupted build never
        # leaves a truncated font that looks up to date.
        partial = output + ".partial"
        merged.save(partial)
        os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
