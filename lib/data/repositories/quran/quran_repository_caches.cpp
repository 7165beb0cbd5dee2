/*
 * Keeps SVG drawings on disk under the documents folder: mushaf pages gzip-compressed, chapter
 * names as plain SVG. Pages are only read and stored here, their drawings coming from the caller,
 * while a chapter name without a usable file is downloaded, checked and then stored. The file
 * helpers report trouble by throwing; the public methods that use them catch it, log it and answer
 * an empty string or simply return, so to callers a broken cache looks like an empty one.
 */
#include "data/repositories/quran/quran_repository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSvgRenderer>

#include "data/services/quran/capped_download.h"
#include "domain/models/quran/quran_record_errors.h"
#include "http/http_client.h"
#include "paths/app_directories.h"
#include "utils/debug_print.h"
#include "utils/gzip.h"

namespace {

// mkpath also succeeds when the folder exists, so this can run for each path; even a lookup
// creates the folder.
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

// Unlike the page files, the number is not padded: chapter 7 is 7.svg.
QString surahGlyphFile(int chapter)
{
    return folderUnderDocuments(QStringLiteral("quran_surah_glyphs")) + QStringLiteral("/%1.svg").arg(chapter);
}

// Reads at most limit bytes; a larger file is not ours to trust.
QByteArray readCapped(const QString &path, qint64 limit)
{
    std::optional<QByteArray> kept = CappedDownload::readKept(path, limit);
    if (!kept)
        throw QuranFormatError("the file " + path.toStdString() + " cannot be read or is larger than allowed");
    return *std::move(kept);
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    // keep answers a text when it failed and nothing when it worked, so a value here means an
    // error.
    if (const std::optional<QString> failure = CappedDownload::keep(path, bytes))
        throw QuranStateError("cannot write " + path.toStdString() + ": " + failure->toStdString());
}

void writeCompressedSvg(int page, const QString &svg)
{
    writeWhole(svgCacheFile(page, true), gzipCompress(svg.toUtf8(), 6));
}

QString cacheFailureText(const std::exception &error) { return QString::fromUtf8(error.what()); }

} // namespace

QString QuranRepository::readCachedSvgPage(int page)
{
    constexpr qint64 limit = QuranSources::kMaxPageDrawingBytes;
    try {
        const QString packed = svgCacheFile(page, true);
        // The size is 0 for a missing file as well as an empty one, so both go on to the plain
        // form. The limit is given to the file read and again to the unpacking, since a small
        // packed file can grow large.
        if (QFileInfo(packed).size() > 0)
            return QString::fromUtf8(gzipDecompress(readCapped(packed, limit), limit));

        QFile plain(svgCacheFile(page, false));
        if (!plain.exists())
            return QString();
        const QString text = QString::fromUtf8(readCapped(plain.fileName(), limit));
        if (text.isEmpty())
            return QString();
        // The packed copy is written before the plain one is removed: if writing throws, the plain
        // file is still there for the next read.
        writeCompressedSvg(page, text);
        // Another read may have moved it first.
        plain.remove();
        return text;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("SVG file cache read error for page %1: ").arg(page) + cacheFailureText(error));
        return QString();
    }
}

void QuranRepository::writeCachedSvgPage(int page, const QString &svg)
{
    try {
        writeCompressedSvg(page, svg);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("SVG file cache write error for page %1: ").arg(page) + cacheFailureText(error));
    }
}

bool QuranRepository::isDrawableSvg(const QByteArray &svg)
{
    // Blank input is turned away before a renderer is built for it.
    if (svg.trimmed().isEmpty())
        return false;
    QSvgRenderer renderer(svg);
    // Valid SVG is not enough: a drawing whose default width or height is zero is refused too.
    return renderer.isValid() && !renderer.defaultSize().isEmpty();
}

QCoro::Task<QString> QuranRepository::loadSurahNameSvg(int chapter)
{
    try {
        const QString path = surahGlyphFile(chapter);
        if (QFile::exists(path)) {
            const QString text = QString::fromUtf8(readCapped(path, m_sources.maxChapterGlyphBytes));
            // A blank file does not count as stored and leads on to the download.
            if (!text.trimmed().isEmpty())
                co_return text;
        }
        const CappedDownload download{m_sources.chapterGlyphUrl(chapter), m_sources.chapterGlyphTimeout,
                                      m_sources.maxChapterGlyphBytes};
        // Tested only after the disk, so drawings already stored are served without a configured
        // host.
        if (download.url.isEmpty())
            throw QuranStateError("the chapter glyph host is not configured");
        QCoro::Task<HttpResponse> sending = download.fetch(*m_http);
        const HttpResponse response = co_await sending;
        // Another status or an empty body ends quietly with an empty string, whereas an answer
        // that is not a drawing is thrown and so logged.
        if (response.status != 200 || response.body.isEmpty())
            co_return QString();
        if (!isDrawableSvg(response.body))
            throw QuranFormatError("the answer is not a drawing");
        // Reached only by a body that passed the drawing test; the bytes are stored as received.
        writeWhole(path, response.body);
        co_return QString::fromUtf8(response.body);
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("Surah glyph load error for %1: ").arg(chapter) + cacheFailureText(error));
        co_return QString();
    }
}
