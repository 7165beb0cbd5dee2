#pragma once

#include <QList>
#include <QString>

// A stretch of text drawn in one style.
struct TextRun {
    enum class Style { Plain, Bold, Italic };
    QString text;
    Style style = Style::Plain;

    friend bool operator==(const TextRun &, const TextRun &) = default;
};

// Splits text written with light inline marks into runs: "**bold**" and
// "*italic*" on one line, the shortest pair first, bold tried before italic.
// The marks' asterisks are dropped; everything else, including an asterisk
// without a partner, stays as written. The runs are plain text, never markup.
QList<TextRun> formatRuns(const QString &text);
