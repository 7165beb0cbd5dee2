#include "glyph_image_provider.h"

#include <algorithm>
#include <iterator>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>

#include "avatar_picture_loader.h"
#include "ui/core/asset_picture_provider.h"
#include "desktop_glyphs.h"
#include "ui/features/quran/kit/quran_icons.h"

namespace {

// The mark ships at these sizes (the build makes the smaller from the
// largest). Decoding the largest and scaling it down to a sidebar's mark
// costs a start tens of milliseconds.
struct MarkFile {
    int side;
    const char *asset;
};
constexpr MarkFile kMarkFiles[] = {
    {128, "assets/logo/logo_mark_128.png"},
    {256, "assets/logo/logo_mark_256.png"},
    {512, "assets/logo/logo_mark.png"},
};
// Drawn in its own colours, never tinted.
const QString kGoogleAsset = QStringLiteral("assets/logo/google-logo.svg");

QColor parseColor(const QString &hex)
{
    // Exactly eight hex digits; anything else is not a colour.
    if (hex.size() != 8)
        return {};
    bool ok = false;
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
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

QImage GlyphImageProvider::picture(const QString &file, bool vector, QSize pixels, const QColor &color)
{
    const QString key = file + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') +
                        QString::number(pixels.height()) + QLatin1Char('|') + color.name(QColor::HexArgb);
    if (const auto found = m_cache.constFind(key); found != m_cache.constEnd())
        return *found;
    QImage image;
    if (vector) {
        image = renderSvg(file, pixels);
    } else {
        const QImage source = readPng(file);
        if (!source.isNull())
            image = source.size() == pixels ? source
                                            : source.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull())
        image = transparent(pixels);
    else if (color.isValid())
        image = recolored(image, color);
    if (m_cache.size() >= kMaxCached)
        m_cache.clear();
    m_cache.insert(key, image);
    return image;
}

QString GlyphImageProvider::markAsset(const QString &assetRoot, QSize pixels)
{
    const int side = std::max(pixels.width(), pixels.height());
    for (const MarkFile &mark : kMarkFiles) {
        const QString asset = QString::fromLatin1(mark.asset);
        if (mark.side >= side && QFileInfo::exists(QDir(assetRoot).filePath(asset)))
            return asset;
    }
    return QString::fromLatin1(std::end(kMarkFiles)[-1].asset);
}

QImage GlyphImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize pixels(requestedSize.width() > 0 ? requestedSize.width() : kDefaultSize,
                       requestedSize.height() > 0 ? requestedSize.height() : kDefaultSize);
    const QStringList parts = id.split(QLatin1Char('/'));
    QString asset;
    QColor color;
    bool vector = true;
    bool ownColours = false;
    // The id comes from an image address: only the known styles and names
    // reach the file system, so it can never name another file.
    if (parts.size() == 1 && parts[0] == QLatin1String("google")) {
        asset = kGoogleAsset;
        ownColours = true;
    } else if (parts.size() == 2 && parts[0] == QLatin1String("logo")) {
        asset = markAsset(m_assetRoot, pixels);
        color = parseColor(parts[1]);
        vector = false;
    } else if (parts.size() == 3 && DesktopGlyphs::styles().contains(parts[0]) &&
               DesktopGlyphs::names().contains(parts[1])) {
        asset = DesktopGlyphs::assetPath(parts[0], parts[1]);
        color = parseColor(parts[2]);
    } else if (parts.size() == 3 && parts[0] == QLatin1String("quran") && quran_icons::names().contains(parts[1])) {
        asset = quran_icons::assetPath(parts[1]);
        color = parseColor(parts[2]);
    }
    QImage image = asset.isEmpty() || (!ownColours && !color.isValid())
                       ? transparent(pixels)
                       : picture(QDir(m_assetRoot).filePath(asset), vector, pixels, color);
    if (size)
        *size = image.size();
    return image;
}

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
