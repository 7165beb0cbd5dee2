#include "ui/features/quran/kit/quran_icons.h"

namespace quran_icons {

const QStringList &names()
{
    static const QStringList list = {
        QStringLiteral("back"),       QStringLiteral("book"), QStringLiteral("bookmark"), QStringLiteral("check"),
        QStringLiteral("headphones"), QStringLiteral("leaf"), QStringLiteral("more"),     QStringLiteral("next"),
        QStringLiteral("play"),       QStringLiteral("repeat"), QStringLiteral("search"), QStringLiteral("settings"),
    };
    return list;
}

// Joins the path without checking the name against the list, unlike source().
QString assetPath(const QString &name) { return QStringLiteral("assets/icons/quran/") + name + QStringLiteral(".svg"); }

QString source(const QString &name, const QColor &color)
{
    if (!names().contains(name))
        return {};
    // Eight hex digits without "#", which an address would read as a fragment.
    return QStringLiteral("image://glyph/quran/") + name + QLatin1Char('/') + color.name(QColor::HexArgb).mid(1);
}

} // namespace quran_icons
