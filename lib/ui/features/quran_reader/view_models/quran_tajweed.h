#pragma once

#include <QColor>
#include <QString>

// The simple tajweed test of the word study: at most one rule per word, the
// first of Ghunna, Madd and Qalqalah that holds, on the exact UTF-16 code
// units of the text (no normalisation).
QString getTajweedRuleName(const QString &text);
// The rule's colour; with no rule, white on a dark theme and black on a light one.
QColor getTajweedColor(const QString &text, bool dark);
