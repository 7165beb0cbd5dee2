/*
 * Turns image ids into pictures, and remembers which were asked for so that a later start can draw
 * them early. requestImage() settles the size, sourceOf() checks the id and finds its file and
 * colour, and picture() looks in m_cache, then in m_ahead, and draws only when both miss.
 * drawAhead() fills m_ahead under the same keys, so a request and its early drawing meet. read()
 * and write() carry the list given by asked() between runs. An id that is refused or a file that
 * cannot be read ends as a transparent picture, not as an error.
 */
#include "glyph_image_provider.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>
#include <QtConcurrent>

#include "avatar_picture_loader.h"
#include "ui/core/asset_picture_provider.h"
#include "desktop_glyphs.h"
#include "ui/features/quran/kit/quran_icons.h"
#include "utils/kept_json.h"
#include "utils/picture_ahead.h"

namespace {

// The mark ships at these sizes (the build makes the smaller from the
// largest). Decoding the largest and scaling it down to a sidebar's mark
// costs a start tens of milliseconds.
struct MarkFile {
    int side;
    const char *asset;
};
// Kept in ascending order: markAsset() takes the first file that covers the request and falls back
// to the last entry, which must stay the largest.
constexpr MarkFile kMarkFiles[] = {
    {128, "assets/logo/logo_mark_128.png"},
    {256, "assets/logo/logo_mark_256.png"},
    {512, "assets/logo/logo_mark.png"},
};
constexpr int kKeptVersion = 1;
// Drawn in its own colours, never tinted.
const QString kGoogleAsset = QStringLiteral("assets/logo/google-logo.svg");

QColor parseColor(const QString &hex)
{
    // Exactly eight hex digits; anything else is not a colour.
    if (hex.size() != 8)
        return {};
    bool ok = false;
    // The digits are read as AARRGGBB, so "80ff0000" is red with an alpha of 128.
    const uint value = hex.toUInt(&ok, 16);
    return ok ? QColor::fromRgba(value) : QColor();
}

// Read as the PNG it is: left to guess, the reader first loads every image
// plugin there is to ask whether it reads the file.
QImage readPng(const QString &file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage transparent(QSize pixels)
{
    // A new QImage holds uninitialised pixels, so it is filled before anything is painted over it.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

GlyphImageProvider::GlyphImageProvider(QString assetRoot)
    : QQuickImageProvider(QQuickImageProvider::Image), m_assetRoot(std::move(assetRoot))
{
}

QImage GlyphImageProvider::renderSvg(const QString &file, QSize pixels)
{
    QSvgRenderer renderer(file);
    // The null image returned here is what draw() replaces with a transparent one.
    if (!renderer.isValid() || pixels.isEmpty())
        return {};
    QImage image = transparent(pixels);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QImage GlyphImageProvider::recolored(QImage image, const QColor &color)
{
    if (image.isNull())
        return image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Source-in multiplies the colour by the alpha already in the picture: a pixel of alpha 128
    // stays at 128 under an opaque colour and falls to about 64 under one of alpha 128.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

QString GlyphImageProvider::keyOf(const Source &source, QSize pixels)
{
    return source.file + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') +
           QString::number(pixels.height()) + QLatin1Char('|') + source.color.name(QColor::HexArgb);
}

// Static and working from its arguments alone, so that it can run on a worker while the GUI thread
// uses the caches.
QImage GlyphImageProvider::draw(const Source &source, QSize pixels)
{
    QImage image;
    if (source.vector) {
        image = renderSvg(source.file, pixels);
    } else {
        const QImage read = readPng(source.file);
        // The aspect ratio is kept, so a square mark asked for at 100x50 comes out as 50x50, and
        // requestImage() reports that size. A vector file is stretched to the full rectangle
        // instead.
        if (!read.isNull())
            image = read.size() == pixels ? read : read.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull())
        return transparent(pixels);
    return source.color.isValid() ? recolored(image, source.color) : image;
}

QImage GlyphImageProvider::picture(const Source &source, QSize pixels)
{
    const QString key = keyOf(source, pixels);
    if (const auto found = m_cache.constFind(key); found != m_cache.constEnd())
        return *found;
    QImage image;
    if (const auto ahead = m_ahead.constFind(key); ahead != m_ahead.constEnd()) {
        // result() blocks until the picture is there. The entry then leaves m_ahead, as m_cache
        // holds the picture from here on.
        image = ahead->result();
        m_ahead.erase(ahead);
    } else {
        image = draw(source, pixels);
    }
    // Pictures already handed out survive the clearing, since QImage shares its data by reference
    // count.
    if (m_cache.size() >= kMaxCached)
        m_cache.clear();
    m_cache.insert(key, image);
    return image;
}

QString GlyphImageProvider::markAsset(const QString &assetRoot, QSize pixels)
{
    // A request of 100x60 has a longer side of 100 and takes the 128 file, or the 256 one if that
    // is absent. A request of 600 is covered by none and gets the largest, scaled up.
    const int side = std::max(pixels.width(), pixels.height());
    for (const MarkFile &mark : kMarkFiles) {
        const QString asset = QString::fromLatin1(mark.asset);
        if (mark.side >= side && QFileInfo::exists(QDir(assetRoot).filePath(asset)))
            return asset;
    }
    return QString::fromLatin1(std::end(kMarkFiles)[-1].asset);
}

QSize GlyphImageProvider::pixelsFor(const QSize &requestedSize)
{
    // Each side falls back on its own: 40x0 becomes 40x24.
    return {requestedSize.width() > 0 ? requestedSize.width() : kDefaultSize,
            requestedSize.height() > 0 ? requestedSize.height() : kDefaultSize};
}

// The number of parts and the first part decide the kind of picture: "fill/bell/ff336699" has
// three parts and a known style, so it leads to "assets/icons/desktop/fill/bell.svg" in that
// colour. A malformed colour refuses the whole id.
std::optional<GlyphImageProvider::Source> GlyphImageProvider::sourceOf(const QString &id, QSize pixels) const
{
    const QStringList parts = id.split(QLatin1Char('/'));
    Source source;
    QString asset;
    // The id comes from an image address: only the known styles and names
    // reach the file system, so it can never name another file.
    if (parts.size() == 1 && parts[0] == QLatin1String("google")) {
        // Drawn in its own colours.
        asset = kGoogleAsset;
    } else if (parts.size() == 2 && parts[0] == QLatin1String("logo")) {
        // The file depends on the size, which is why this method needs the pixels and why they
        // must be the ones the picture is drawn at.
        asset = markAsset(m_assetRoot, pixels);
        source.color = parseColor(parts[1]);
        source.vector = false;
        if (!source.color.isValid())
            return std::nullopt;
    } else if (parts.size() == 3 && DesktopGlyphs::styles().contains(parts[0]) &&
               DesktopGlyphs::names().contains(parts[1])) {
        asset = DesktopGlyphs::assetPath(parts[0], parts[1]);
        source.color = parseColor(parts[2]);
        if (!source.color.isValid())
            return std::nullopt;
    } else if (parts.size() == 3 && parts[0] == QLatin1String("quran") && quran_icons::names().contains(parts[1])) {
        asset = quran_icons::assetPath(parts[1]);
        source.color = parseColor(parts[2]);
        if (!source.color.isValid())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    source.file = QDir(m_assetRoot).filePath(asset);
    return source;
}

QImage GlyphImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize pixels = pixelsFor(requestedSize);
    const Request request{id, requestedSize};
    // The size is tested first, so a full list is no longer searched on each request. The
    // requested size is stored as it came, before the default replaces an empty side.
    if (m_asked.size() < kMaxKept && !m_asked.contains(request))
        m_asked.append(request);
    const std::optional<Source> source = sourceOf(id, pixels);
    QImage image = source ? picture(*source, pixels) : transparent(pixels);
    if (size)
        *size = image.size();
    return image;
}

void GlyphImageProvider::drawAhead(const QList<Request> &requests)
{
    for (const Request &request : requests) {
        const QSize pixels = pixelsFor(request.size);
        const std::optional<Source> source = sourceOf(request.id, pixels);
        if (!source)
            continue;
        const QString key = keyOf(*source, pixels);
        // Skips what is already drawn or under way, so a repeated request starts one drawing only.
        if (m_cache.contains(key) || m_ahead.contains(key))
            continue;
        // The source is copied into the task, which may outlive this loop's turn. It does not
        // capture the provider, so forgetAhead() can drop the future while the drawing still runs.
        m_ahead.insert(key, QtConcurrent::run(PictureAheadPool::pool(), [source = *source, pixels]() {
                           return draw(source, pixels);
                       }));
    }
}

// All or nothing: one bad entry refuses the whole list, not just itself.
QList<GlyphImageProvider::Request> GlyphImageProvider::read(const QString &file)
{
    constexpr qint64 kMaxBytes = 32 * 1024;
    const std::optional<QJsonObject> document = KeptJson::read(file, kMaxBytes, kKeptVersion);
    if (!document)
        return {};
    const QJsonArray list = document->value(QStringLiteral("pictures")).toArray();
    if (list.size() > kMaxKept)
        return {};
    QList<Request> requests;
    qint64 pixels = 0;
    for (const QJsonValue &value : list) {
        const QJsonObject picture = value.toObject();
        const QJsonValue id = picture.value(QStringLiteral("id"));
        const QJsonValue width = picture.value(QStringLiteral("width"));
        const QJsonValue height = picture.value(QStringLiteral("height"));
        const auto side = [](const QJsonValue &number) {
            // A value that is not a number becomes -1 and fails the range test. Fractions fail the
            // floor test, so the toInt() calls below lose nothing.
            const double value = number.toDouble(-1);
            return value >= 0 && value <= kMaxKeptSide && value == std::floor(value);
        };
        if (!id.isString() || id.toString().size() > 128 || !side(width) || !side(height))
            return {};
        const QSize size(width.toInt(), height.toInt());
        // Counted at the size it would be drawn, so a 0x0 entry costs 24 * 24 = 576 pixels. Four
        // pictures of 512x512 reach the limit of 1048576 exactly and pass; any further one is
        // refused.
        pixels += qint64(pixelsFor(size).width()) * pixelsFor(size).height();
        if (pixels > kMaxKeptPixels)
            return {};
        requests.append({id.toString(), size});
    }
    return requests;
}

void GlyphImageProvider::write(const QString &file, const QList<Request> &requests)
{
    QJsonArray list;
    for (const Request &request : requests) {
        // The keys and the whole-number sides must match what read() demands, or the next start
        // gets no list.
        list.append(QJsonObject{{QStringLiteral("id"), request.id},
                                {QStringLiteral("width"), request.size.width()},
                                {QStringLiteral("height"), request.size.height()}});
    }
    KeptJson::write(file, QJsonObject{{QStringLiteral("pictures"), list}}, kKeptVersion);
}

// May be called again for the same engine: an id already present keeps its provider, and the new
// asset root has no effect on it.
void registerDesktopImageProviders(QQmlEngine &engine, const QString &assetRoot)
{
    // The engine owns and deletes the providers; an engine keeps the first
    // provider of an id.
    if (!engine.imageProvider(QStringLiteral("glyph")))
        engine.addImageProvider(QStringLiteral("glyph"), new GlyphImageProvider(assetRoot));
    if (!engine.imageProvider(QStringLiteral("avatar")))
        engine.addImageProvider(QStringLiteral("avatar"), new AvatarImageProvider);
    if (!engine.imageProvider(QStringLiteral("asset")))
        engine.addImageProvider(QStringLiteral("asset"), new AssetPictureProvider(assetRoot));
}
