#include "data/repositories/quran/quran_repository.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSvgRenderer>

#include "domain/models/quran/quran_record_errors.h"
#include "http/http_client.h"
#include "paths/app_directories.h"
#include "utils/debug_print.h"
#include "utils/gzip.h"

namespace {

QString folderUnderDocuments(const QString &name)
{
    const QString folder = AppDirectories::documents() + QLatin1Char('/') + name;
    if (!QDir().mkpath(folder))
        throw QuranStateError("cannot make the folder " + folder.toStdString());
    return folder;
}

// Page 7 is 007.svgz (current form) or 007.svg (the form stored before).
QString svgCacheFile(int page, bool compressed)
{
    return folderUnderDocuments(QStringLiteral("quran_svg_cache")) +
           QStringLiteral("/%1.%2").arg(page, 3, 10, QLatin1Char('0')).arg(compressed ? "svgz" : "svg");
}

QString surahGlyphFile(int chapter)
{
    return folderUnderDocuments(QStringLiteral("quran_surah_glyphs")) + QStringLiteral("/%1.svg").arg(chapter);
}

// Reads at most limit bytes; a larger file is not ours to trust.
QByteArray readCapped(QFile &file, qint64 limit)
{
    if (!file.open(QIODevice::ReadOnly))
        throw QuranStateError("cannot read " + file.fileName().toStdString() + ": " +
                              file.errorString().toStdString());
    if (file.size() > limit)
        throw QuranFormatError("the file " + file.fileName().toStdString() + " is larger than allowed");
    return file.readAll();
}

// Replaces the file whole or not at all: a cut write never leaves half a file.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw QuranStateError("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

void writeCompressedSvg(int page, const QString &svg)
{
    writeWhole(svgCacheFile(page, true), gzipCompress(svg.toUtf8(), 6));
}

QString reason(const std::exception &error) { return QString::fromUtf8(error.what()); }

} // namespace

QString QuranRepository::readCachedSvgPage(int page)
{
    constexpr qint64 limit = QuranSources::kMaxPageDrawingBytes;
    try {
        QFile packed(svgCacheFile(page, true));
        if (packed.exists() && packed.size() > 0)
            return QString::fromUtf8(gzipDecompress(readCapped(packed, limit), limit));

        QFile plain(svgCacheFile(page, false));
        if (!plain.exists())
            return QString();
        const QString text = QString::fromUtf8(readCapped(plain, limit));
        plain.close();
        if (text.isEmpty())
            return QString();
        writeCompressedSvg(page, text);
        // Another read may have moved it first.
        plain.remove();
        return text;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("SVG file cache read error for page %1: ").arg(page) + reason(error));
        return QString();
    }
}

void QuranRepository::writeCachedSvgPage(int page, const QString &svg)
{
    try {
        writeCompressedSvg(page, svg);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("SVG file cache write error for page %1: ").arg(page) + reason(error));
    }
}

bool QuranRepository::isDrawableSvg(const QByteArray &svg)
{
    if (svg.trimmed().isEmpty())
        return false;
    QSvgRenderer renderer(svg);
    return renderer.isValid() && !renderer.defaultSize().isEmpty();
}

QCoro::Task<QString> QuranRepository::loadSurahNameSvg(int chapter)
{
    try {
        const QString path = surahGlyphFile(chapter);
        QFile cached(path);
        if (cached.exists()) {
            const QString text = QString::fromUtf8(readCapped(cached, m_sources.maxChapterGlyphBytes));
            if (!text.trimmed().isEmpty())
                co_return text;
        }
        const QUrl url = m_sources.chapterGlyphUrl(chapter);
        if (url.isEmpty())
            throw QuranStateError("the chapter glyph host is not configured");
        HttpRequest request;
        request.url = url;
        request.deadline = m_sources.chapterGlyphTimeout;
        request.maxResponseBytes = m_sources.maxChapterGlyphBytes;
        QCoro::Task<HttpResponse> sending = m_http->send(request);
        const HttpResponse response = co_await sending;
        if (response.status != 200 || response.body.isEmpty())
            co_return QString();
        if (!isDrawableSvg(response.body))
            throw QuranFormatError("the answer is not a drawing");
        writeWhole(path, response.body);
        co_return QString::fromUtf8(response.body);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Surah glyph load error for %1: ").arg(chapter) + reason(error));
        co_return QString();
    }
}
