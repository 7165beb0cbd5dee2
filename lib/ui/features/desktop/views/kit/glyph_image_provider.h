#pragma once

#include <QColor>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

#include <optional>

// Serves "image://glyph/<style>/<name>/<AARRGGBB>" (a desktop glyph),
// "image://glyph/quran/<name>/<AARRGGBB>" (a Quran screen's icon) and
// "image://glyph/logo/<AARRGGBB>" (the application's mark), drawn at the
// requested size in pixels (QML asks for the item's size times the device
// pixel ratio) and recoloured: every painted pixel takes the colour and
// keeps its own alpha. Pictures are kept per file, size and colour. Used on
// the GUI thread only (the Images that show glyphs load synchronously).
//
// The pictures a screen asks for while it is built hold up its first frame:
// what the last start asked for first is kept, and the next start draws it
// on a worker while its root is built, so that each Image only takes it.
class GlyphImageProvider : public QQuickImageProvider {
public:
    // The folder holding "assets/...".
    explicit GlyphImageProvider(QString assetRoot);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // A picture as an Image asks for it: the id after "image://glyph/" and
    // the size it requests.
    struct Request {
        QString id;
        QSize size;
        bool operator==(const Request &) const = default;
    };
    // Starts drawing these pictures on a worker, in this order; an Image
    // that asks for one waits for it, or draws it itself if no worker has
    // begun it. Ids that name no picture are left out.
    void drawAhead(const QList<Request> &requests);
    // Lets go of the pictures drawn ahead that no Image has taken: once the
    // first frame is drawn nothing waits for them, and they are memory that
    // idle does not need.
    void forgetAhead() { m_ahead.clear(); }
    // The pictures asked for so far, each once, in the order first asked
    // (at most kMaxKept).
    const QList<Request> &asked() const { return m_asked; }

    // The kept requests of a file, or none when it is missing, damaged,
    // foreign or oversized (it is read as untrusted input).
    static QList<Request> read(const QString &file);
    static void write(const QString &file, const QList<Request> &requests);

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
    // Far more than a screen shows, each far larger than a glyph shown; a
    // file with more, or whose pictures would take more pixels in all, is
    // refused rather than drawn.
    static constexpr int kMaxKept = 96;
    static constexpr int kMaxKeptSide = 512;
    static constexpr qint64 kMaxKeptPixels = 1 << 20;

private:
    // Where a picture comes from: its file, whether it is a vector one, and
    // the colour it is drawn in (invalid: its own colours).
    struct Source {
        QString file;
        bool vector = true;
        QColor color;
    };
    // None when the id names no picture: it is drawn transparent.
    std::optional<Source> sourceOf(const QString &id, QSize pixels) const;
    static QSize pixelsFor(const QSize &requestedSize);
    static QString keyOf(const Source &source, QSize pixels);
    static QImage draw(const Source &source, QSize pixels);
    QImage picture(const Source &source, QSize pixels);

    QString m_assetRoot;
    QHash<QString, QImage> m_cache;
    QHash<QString, QFuture<QImage>> m_ahead;
    QList<Request> m_asked;
};

class QQmlEngine;

// Adds the kit's image providers ("glyph", "avatar", "asset") to an engine.
void registerDesktopImageProviders(QQmlEngine &engine, const QString &assetRoot);
