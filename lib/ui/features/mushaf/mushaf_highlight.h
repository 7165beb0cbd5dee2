#pragma once

#include <QString>

// Colouring of the recited verse in a mushaf page drawing. Each word of a
// page is a group <g id="md-word-N" ... data-surah="SSS" ... data-aya="AAA">
// whose paths carry hex fills or none; the verse's words are turned green by
// rewriting those fills in the text. Always applied to the page as loaded,
// so an earlier highlight never survives, and once per change of the verse,
// never per frame.
namespace mushaf_highlight {

inline constexpr char kHighlightFill[] = "#00C853";

// The drawing with the words of the verse ("2:255") coloured; unchanged when
// the key is not two parts joined by one colon or no word of it is found.
QString applyHighlight(const QString &svg, const QString &verseKey);

// The position of the "</g>" that closes the group whose content starts at
// `from` (nested groups counted), or -1 when it is not closed.
qsizetype findGroupEnd(const QString &svg, qsizetype from);

} // namespace mushaf_highlight
