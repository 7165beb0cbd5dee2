/*
 * Recolours one verse's words in a page drawing by editing the SVG as text, without building a
 * document tree. applyHighlight() first collects the opening tags of the verse's word groups, then
 * finds where each group closes and passes the content between through colouredContent(). The
 * caller's string is not modified: the result is a new text, or the same one when nothing matches.
 */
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

// Works in two passes: hex fills are replaced first, then paths without a fill of their own
// receive one. A fill of "none" is not hex, so it survives the first pass, and as it is still a
// fill it keeps its path out of the second.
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
        // The bracket and tag name take five characters: for a path found at 10 the new fill goes
        // in at 15, before the path's own attributes.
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
    // Starts at 1 because the group itself is already open at this point. One nested group raises
    // the depth to 2, its close brings it back to 1, and the next close is the answer.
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
    // The key "2:255" becomes "002" and "255", since the drawing's attributes are padded to three
    // digits.
    const QString surah = parts[0].rightJustified(3, QLatin1Char('0'));
    const QString ayah = parts[1].rightJustified(3, QLatin1Char('0'));
    // A page drawing runs to megabytes: the verse's attribute is found by
    // plain search and only the tag around it is checked by the pattern.
    const QRegularExpression opening(
        QStringLiteral("<g\\b[^>]*?\\bid=\"md-word-\\d+\"[^>]*?\\bdata-surah=\"%1\"[^>]*?\\bdata-aya=\"%2\"[^>]*>")
            .arg(QRegularExpression::escape(surah), QRegularExpression::escape(ayah)));
    const QString ayahAttribute = QStringLiteral("data-aya=\"%1\"").arg(ayah);

    QList<std::pair<qsizetype, qsizetype>> tags;
    for (qsizetype at = svg.indexOf(ayahAttribute); at >= 0; at = svg.indexOf(ayahAttribute, at + 1)) {
        const qsizetype start = svg.lastIndexOf(QLatin1Char('<'), at);
        const qsizetype end = svg.indexOf(QLatin1Char('>'), at);
        // An occurrence inside a tag already taken is skipped, so no group is listed twice.
        if (start < 0 || end < 0 || (!tags.isEmpty() && start < tags.last().second))
            continue;
        const QStringView tag = QStringView(svg).mid(start, end + 1 - start);
        if (opening.match(tag, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch())
            tags.append({start, end + 1});
    }
    if (tags.isEmpty())
        return svg;

    // From the last match back, so earlier positions stay valid.
    QString out = svg;
    for (auto it = tags.crbegin(); it != tags.crend(); ++it) {
        const qsizetype contentStart = it->second;
        // The closing tag is searched in the edited text, as a nested group coloured earlier may
        // have moved it. A group that never closes is left as it is, and the others are still
        // coloured.
        const qsizetype end = findGroupEnd(out, contentStart);
        if (end < 0)
            continue;
        out.replace(contentStart, end - contentStart, colouredContent(out.mid(contentStart, end - contentStart)));
    }
    return out;
}

} // namespace mushaf_highlight
