#include "ui/features/mushaf/mushaf_highlight.h"

#include <QList>
#include <QRegularExpression>

namespace mushaf_highlight {
namespace {

const QString &fill()
{
    static const QString text = QStringLiteral("fill=\"%1\"").arg(QLatin1String(kHighlightFill));
    return text;
}

QString colouredContent(QString content)
{
    static const QRegularExpression hexFill(QStringLiteral("fill=\"#?[0-9A-Fa-f]{3,6}\""));
    content.replace(hexFill, fill());
    // Paths that take their colour from the group get one of their own; a
    // colour given only in a style stays as it is.
    static const QRegularExpression pathTag(QStringLiteral("<path(?=[\\s/>])([^>]*)>"));
    QString out;
    out.reserve(content.size() + 64);
    qsizetype last = 0;
    auto matches = pathTag.globalMatch(content);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString attributes = match.captured(1);
        if (attributes.contains(QLatin1String("fill=")) || attributes.contains(QLatin1String("fill:")))
            continue;
        const qsizetype nameEnd = match.capturedStart() + 5;
        out += QStringView(content).mid(last, nameEnd - last);
        out += QLatin1Char(' ') + fill();
        last = nameEnd;
    }
    out += QStringView(content).mid(last);
    return out;
}

} // namespace

qsizetype findGroupEnd(const QString &svg, qsizetype from)
{
    int depth = 1;
    qsizetype at = from;
    while (true) {
        const qsizetype open = svg.indexOf(QLatin1String("<g"), at);
        const qsizetype close = svg.indexOf(QLatin1String("</g>"), at);
        if (close < 0)
            return -1;
        if (open >= 0 && open < close) {
            ++depth;
            at = open + 2;
        } else if (depth == 1) {
            return close;
        } else {
            --depth;
            at = close + 4;
        }
    }
}

QString applyHighlight(const QString &svg, const QString &verseKey)
{
    const QStringList parts = verseKey.split(QLatin1Char(':'));
    if (verseKey.isEmpty() || parts.size() != 2)
        return svg;
    const QString surah = parts[0].rightJustified(3, QLatin1Char('0'));
    const QString ayah = parts[1].rightJustified(3, QLatin1Char('0'));
    const QRegularExpression opening(
        QStringLiteral("<g\\b[^>]*?\\bid=\"md-word-\\d+\"[^>]*?\\bdata-surah=\"%1\"[^>]*?\\bdata-aya=\"%2\"[^>]*>")
            .arg(QRegularExpression::escape(surah), QRegularExpression::escape(ayah)));

    QList<std::pair<qsizetype, qsizetype>> tags;
    auto matches = opening.globalMatch(svg);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        tags.append({match.capturedStart(), match.capturedEnd()});
    }
    if (tags.isEmpty())
        return svg;

    // From the last match back, so earlier positions stay valid.
    QString out = svg;
    for (auto it = tags.crbegin(); it != tags.crend(); ++it) {
        const qsizetype contentStart = it->second;
        const qsizetype end = findGroupEnd(out, contentStart);
        if (end < 0)
            continue;
        out.replace(contentStart, end - contentStart, colouredContent(out.mid(contentStart, end - contentStart)));
    }
    return out;
}

} // namespace mushaf_highlight
