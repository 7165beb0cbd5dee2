#pragma once

#include <QString>

// The icon-font glyph (by name) that draws a bookmark category's stored icon.
// Categories keep code points of another edition's icon font, which name
// other glyphs in the font we ship, so the known ones are mapped by name and
// the stored value itself is never changed. Any other value draws the
// caller's fallback.
QString bookmarkCategoryGlyph(qint64 iconCodePoint, const QString &fallback = QStringLiteral("bookmark"));
