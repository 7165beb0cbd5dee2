// Arbitrary bytes as a mushaf page drawing, the way the page drawings'
// reader takes them: unpacked from the disk cache, tried by the SVG renderer,
// and the recited verse coloured in. Anything the reader refuses is refused
// with GzipError or an invalid drawing; a crash, a sanitizer's report or
// running out of memory is a finding. Colouring never adds or removes a word
// group, and a verse found nowhere leaves the drawing as it was.

#include <QByteArray>
#include <QGuiApplication>
#include <QSvgRenderer>

#include <cstdint>
#include <cstdlib>

#include "ui/features/mushaf/mushaf_highlight.h"
#include "utils/gzip.h"

namespace {

// The largest drawing the reader takes (QuranSources::kMaxPageDrawingBytes).
constexpr qint64 kMaxDrawingBytes = 8 * 1024 * 1024;

void tryDrawing(const QByteArray &bytes)
{
    QSvgRenderer renderer(bytes);
    if (renderer.isValid())
        (void)renderer.defaultSize();

    const QString svg = QString::fromUtf8(bytes);
    for (const QString &verse : {QStringLiteral("2:1"), QStringLiteral("2:255"), QStringLiteral("999:999")}) {
        const QString coloured = mushaf_highlight::applyHighlight(svg, verse);
        if (coloured.count(QStringLiteral("<g")) != svg.count(QStringLiteral("<g")))
            std::abort();
        if (!svg.contains(QStringLiteral("data-surah")) && coloured != svg)
            std::abort();
    }
    for (qsizetype from = 0; from < svg.size(); from += 97) {
        const qsizetype end = mushaf_highlight::findGroupEnd(svg, from);
        if (end != -1 && (end < from || !QStringView(svg).mid(end).startsWith(QLatin1String("</g>"))))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    tryDrawing(bytes);
    try {
        const QByteArray unpacked = gzipDecompress(bytes, kMaxDrawingBytes);
        if (unpacked.size() > kMaxDrawingBytes)
            std::abort();
        tryDrawing(unpacked);
    } catch (const GzipError &) {
    }
    return 0;
}
