#include "desktop_glyphs.h"

#include "utils/qml_singleton.h"

namespace {

// A colour in the id of an image source: eight hex digits, no "#", which an
// address would read as the start of a fragment.
QString colorId(const QColor &color) { return color.name(QColor::HexArgb).mid(1); }

} // namespace

const QStringList &DesktopGlyphs::names()
{
    // Built on the first call and returned by reference afterwards. A name needs its file in each
    // style's folder: the list is not checked against the disk, and a listed name without a file
    // is drawn transparent.
    static const QStringList list = {
        QStringLiteral("alarm"),           QStringLiteral("apple-logo"),        QStringLiteral("arrow-clockwise"),
        QStringLiteral("arrow-square-out"), QStringLiteral("bell"),             QStringLiteral("calendar-dots"),
        QStringLiteral("caret-left"),      QStringLiteral("caret-right"),       QStringLiteral("check"),
        QStringLiteral("check-circle"),    QStringLiteral("circle"),            QStringLiteral("clock"),
        QStringLiteral("compass"),         QStringLiteral("crosshair-simple"),  QStringLiteral("download-simple"),
        QStringLiteral("eye"),             QStringLiteral("eye-slash"),         QStringLiteral("google-logo"),
        QStringLiteral("hand-heart"),      QStringLiteral("heart"),             QStringLiteral("info"),
        QStringLiteral("list-checks"),
        QStringLiteral("lock-simple"),     QStringLiteral("magnifying-glass"),  QStringLiteral("map-pin"),
        QStringLiteral("minus"),           QStringLiteral("moon"),              QStringLiteral("moon-stars"),
        QStringLiteral("picture-in-picture"), QStringLiteral("plus"),           QStringLiteral("plus-minus"),
        QStringLiteral("power"),           QStringLiteral("sliders-horizontal"), QStringLiteral("sparkle"),
        QStringLiteral("speaker-high"),    QStringLiteral("sun"),               QStringLiteral("sun-horizon"),
        QStringLiteral("text-aa"),         QStringLiteral("text-align-left"),   QStringLiteral("timer"),
        QStringLiteral("user-circle"),     QStringLiteral("warning-circle"),    QStringLiteral("x"),
    };
    return list;
}

const QStringList &DesktopGlyphs::styles()
{
    static const QStringList list = {QStringLiteral("regular"), QStringLiteral("duotone"), QStringLiteral("fill")};
    return list;
}

QString DesktopGlyphs::styleFolder(bool duotone, bool fill)
{
    if (fill)
        return QStringLiteral("fill");
    return duotone ? QStringLiteral("duotone") : QStringLiteral("regular");
}

QString DesktopGlyphs::assetPath(const QString &style, const QString &name)
{
    return QStringLiteral("assets/icons/desktop/") + style + QLatin1Char('/') + name + QStringLiteral(".svg");
}

QString DesktopGlyphs::source(const QString &name, bool duotone, bool fill, const QColor &color)
{
    if (!names().contains(name))
        return {};
    return QStringLiteral("image://glyph/") + styleFolder(duotone, fill) + QLatin1Char('/') + name +
           QLatin1Char('/') + colorId(color);
}

QString DesktopGlyphs::logoSource(const QColor &color) { return QStringLiteral("image://glyph/logo/") + colorId(color); }

DesktopGlyphs *DesktopGlyphs::create(QQmlEngine *, QJSEngine *)
{
    // The constructor is private, so the one instance is made here on the first call, and later
    // calls hand on the same object.
    static DesktopGlyphs glyphs;
    return exposeToQml(glyphs);
}

#include "moc_desktop_glyphs.cpp"
