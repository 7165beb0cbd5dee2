#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The glyph icons of the desktop pages: one vector file per name in each of
// three styles under "assets/icons/desktop/<style>/<name>.svg", drawn by the
// "glyph" image provider in any colour.
class DesktopGlyphs : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Glyphs)
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)
    Q_PROPERTY(QStringList styles READ styles CONSTANT)
    // The four-colour Google mark of the sign-in buttons.
    Q_PROPERTY(QString googleMark READ googleMark CONSTANT)

public:
    // Every glyph name the pages use.
    static const QStringList &names();
    static const QStringList &styles();
    // "fill" wins over "duotone"; neither is "regular".
    Q_INVOKABLE static QString styleFolder(bool duotone, bool fill);
    // The asset path of a glyph's file.
    static QString assetPath(const QString &style, const QString &name);
    // The image source of a glyph in a colour, for an Image whose sourceSize
    // is the glyph's size; empty for a name that is not a glyph.
    Q_INVOKABLE static QString source(const QString &name, bool duotone, bool fill, const QColor &color);
    // The application's mark in a colour (its alpha kept as opacity).
    Q_INVOKABLE static QString logoSource(const QColor &color);
    static QString googleMark() { return QStringLiteral("image://glyph/google"); }

    static DesktopGlyphs *create(QQmlEngine *, QJSEngine *);

private:
    DesktopGlyphs() = default;
};
