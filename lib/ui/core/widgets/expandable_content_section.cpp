/*
 * Turns lightly marked-up text into spans and the spans into styled text. buildSpans cleans the
 * text line by line before it looks for bold, so a bold pair cannot reach across lines. The html
 * property runs both steps on each read; only the raw content is stored.
 */
#include "ui/core/widgets/expandable_content_section.h"

#include <QRegularExpression>

namespace {

const QString kBullet = QStringLiteral("•  ");

// A fence line of the texts' code blocks: backticks, maybe a space and more.
bool isFenceLine(const QString &line)
{
    // Matches "```" and "``` ```", but not "```cpp", which is kept as text.
    static const QRegularExpression fence(QStringLiteral("^`+\\s*`*$"));
    return fence.match(line).hasMatch();
}

QString asBulletLine(const QString &line)
{
    qsizetype from = 0;
    if (line.startsWith(QChar(0x2022)))
        from = 1;
    else if (line.startsWith(QLatin1String("- ")))
        from = 1;
    else
        return line;
    while (from < line.size() && line.at(from).isSpace())
        ++from;
    return kBullet + line.mid(from);
}

void appendBoldRuns(const QString &line, QList<ContentSpan> &spans)
{
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = bold.globalMatch(line); it.hasNext();) {
        // In "a **b** c" the match runs from 2 to 7, giving "a " plain, "b" bold and, after the
        // loop, " c" plain. Unpaired asterisks stay in the text.
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > at)
            spans.append({line.mid(at, match.capturedStart() - at), false});
        spans.append({match.captured(1), true});
        at = match.capturedEnd();
    }
    if (at < line.size())
        spans.append({line.mid(at), false});
}

} // namespace

QList<ContentSpan> ExpandableContent::buildSpans(const QString &content)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n"));
    QStringList kept;
    for (const QString &raw : content.split(lineBreak)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || isFenceLine(line))
            continue;
        kept.append(asBulletLine(line));
    }
    QList<ContentSpan> spans;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (i > 0)
            spans.append({QStringLiteral("\n\n"), false});
        appendBoldRuns(kept.at(i), spans);
    }
    // Keeps the list from ever being empty, even for empty content.
    if (spans.isEmpty())
        spans.append({content, false});
    return spans;
}

QString ExpandableContent::toHtml(const QList<ContentSpan> &spans)
{
    QString html;
    for (const ContentSpan &span : spans) {
        // Styled text folds runs of spaces and ignores line feeds.
        QString text = span.text.toHtmlEscaped();
        // Must follow the escaping, or the ampersand of the entity would be escaped too.
        text.replace(QLatin1String("  "), QLatin1String(" &nbsp;"));
        // Goes before the single line feed, which would otherwise leave a stray carriage return.
        text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        html += span.bold ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text;
    }
    return html;
}

void ExpandableContent::setContent(const QString &content)
{
    if (content == m_content)
        return;
    m_content = content;
    emit contentChanged();
}

#include "moc_expandable_content_section.cpp"
