#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QQuickImageProvider>
#include <QString>

// Serves "image://glyph/<style>/<name>/<AARRGGBB>" (a desktop glyph),
// "image://glyph/quran/<name>/<AARRGGBB>" (a Quran screen's icon) and
// "image://glyph/logo/<AARRGGBB>" (the application's mark), drawn at the
// requested size in pixels (QML asks for the item's size times the device
// pixel ratio) and recoloured: every painted pixel takes the colour and
// keeps its own alpha. Pictures are kept per file, size and colour. Used on
// the GUI thread only (the Images that show glyphs load synchronously).
class GlyphImageProvider : public QQuickImageProvider {
public:
    // The folder holding "assets/...".
    explicit GlyphImageProvider(QString assetRoot);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // A vector file drawn into that many pixels; null when it cannot be read.
    static QImage renderSvg(const QString &file, QSize pixels);
    // The file of the mark read for a picture of that many pixels: the
    // smallest shipped that covers them.
    static QString markAsset(const QString &assetRoot, QSize pixels);
    // The image with every pixel in the colour and its alpha kept (source-in).
    static QImage recolored(QImage image, const QColor &color);

    static constexpr int kDefaultSize = 24;
    // More distinct pictures than a page shows at once; the cache starts over
    // when it is full rather than grow without bound.
    static constexpr int kMaxCached = 1024;

private:
    QImage picture(const QString &file, bool vector, QSize pixels, const QColor &color);

    QString m_assetRoot;
    QHash<QString, QImage> m_cache;
};

class QQmlEngine;

// Adds the kit's image providers ("glyph", "avatar", "asset") to an engine.
void registerDesktopImageProviders(QQmlEngine &engine, const QString &assetRoot);
