/*
 * Turns text with asterisk marks into styled runs in one left-to-right pass. At each position
 * formatRuns asks the bold helper and then the italic helper for a closing mark, and treats the
 * character as plain if neither finds one. Plain characters gather in a buffer that is flushed
 * before a styled run and at the end, which keeps the runs in reading order.
 */
#include "ui/features/travel/formatted_runs.h"

#include <utility>

namespace formatted_runs_detail {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// End of the inner text of a bold pair opening at `at`, or -1.
qsizetype boldInnerEnd(const QString &text, qsizetype at)
{
    if (!QStringView(text).mid(at).startsWith(u"**"))
        return -1;
    for (qsizetype k = at + 2; k + 1 < text.size(); ++k) {
        if (isLineBreak(text[k]))
            return -1;
        // The inner text needs at least one character, so "****" is no bold pair. In "**a**" the
        // close is found at 3.
        if (k > at + 2 && text[k] == u'*' && text[k + 1] == u'*')
            return k;
    }
    return -1;
}

// End of the inner text of an italic pair opening at `at`, or -1.
qsizetype italicInnerEnd(const QString &text, qsizetype at)
{
    if (text[at] != u'*')
        return -1;
    for (qsizetype k = at + 1; k < text.size(); ++k) {
        // The first asterisk met settles the result: right after the opening one it means an empty
        // pair, which is refused.
        if (text[k] == u'*')
            return k > at + 1 ? k : -1;
        if (isLineBreak(text[k]))
            return -1;
    }
    return -1;
}

} // namespace formatted_runs_detail

QList<TextRun> formatRuns(const QString &text)
{
    using namespace formatted_runs_detail;
    QList<TextRun> runs;
    QString plain;
    // Empties the buffer while moving it into a run; the check prevents empty plain runs between
    // adjacent marks.
    const auto flushPlain = [&]() {
        if (!plain.isEmpty())
            runs.append(TextRun{std::exchange(plain, QString()), TextRun::Style::Plain});
    };
    qsizetype at = 0;
    while (at < text.size()) {
        // For "**a*" the bold try fails and so does italic at 0, so the first asterisk is plain;
        // italic then matches from 1, giving plain "*" and italic "a".
        if (const qsizetype end = boldInnerEnd(text, at); end >= 0) {
            flushPlain();
            runs.append(TextRun{text.mid(at + 2, end - at - 2), TextRun::Style::Bold});
            at = end + 2;
        } else if (const qsizetype italicEnd = italicInnerEnd(text, at); italicEnd >= 0) {
            flushPlain();
            runs.append(TextRun{text.mid(at + 1, italicEnd - at - 1), TextRun::Style::Italic});
            at = italicEnd + 1;
        } else {
            plain.append(text[at]);
            ++at;
        }
    }
    flushPlain();
    return runs;
}
