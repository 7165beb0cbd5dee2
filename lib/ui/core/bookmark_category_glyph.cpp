#include "ui/core/bookmark_category_glyph.h"

QString bookmarkCategoryGlyph(qint64 iconCodePoint, const QString &fallback)
{
    switch (iconCodePoint) {
    case 0xE5F9: // "Favorites"
        return QStringLiteral("star");
    case 0xE556: // "Read Later"
        return QStringLiteral("schedule");
    case 0xE2A3: // every category the user makes
        return QStringLiteral("folder");
    default:
        return fallback;
    }
}
