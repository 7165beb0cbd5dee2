#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include "domain/models/quran/quran_verse.h"
#include "domain/models/quran/recitation_audio.h"
#include "domain/models/quran/surah.h"

// The reader's rules that need no state: page ranges, the stored read mode,
// the spread's pair, page titles, the prefetch order, the continuous list's
// top page, what marking a page records and the panel's times.
namespace MushafRules {

inline constexpr int kFirstPage = 1;
inline constexpr int kLastPage = 604;

// The ways of reading, stored by index.
enum class ReadMode { Continuous = 0, VerticalPage = 1, HorizontalPage = 2 };

int clampPage(int page);
// The stored index (absent: the horizontal pager), clamped to the three modes.
ReadMode readModeFromStored(std::optional<qint64> stored);

// The two pages of the landscape spread for the page in view, the odd one first.
std::pair<int, int> spreadPair(int page);

// The surah a page belongs to: of those starting on or before it, the one
// starting last; on equal starts the first in the list that holds the page.
// Null when none.
const Surah *surahForPage(const QList<Surah> &surahs, int page);

// The pages warmed around a page, nearest first, inside the mushaf.
QList<int> prefetchOrder(int page);

// A page typed into the "Jump to page" dialog, or none when the text is no
// whole number within the mushaf.
std::optional<int> jumpTarget(const QString &text);

// A visible item of the continuous list: its index and its edges, measured
// from the top of the viewport.
struct VisibleItem {
    int index = 0;
    double leading = 0;
    double trailing = 0;
};
// The page at the top of the continuous list: of the items reaching below
// the viewport's top, the one that starts highest. None when none does. An
// item that reaches no more than its blank foot below the top shows none of
// its text: the page under it is the one on the screen (a list that lands a
// hair short of a page after a jump shows a sliver of the page before).
inline constexpr double kPageFoot = 8;
std::optional<int> topPage(const QList<VisibleItem> &items);

// The keys of the ayahs that end on the page (an ayah that only begins here
// is read where it ends).
QStringList versesEndingOn(const QuranPage &page, int pageNumber);

// Two-digit minutes within the hour and two-digit seconds.
QString formatDuration(qint64 ms);

// The reciter the mushaf starts with: the default one when offered, else
// the first; none for an empty list.
std::optional<Reciter> startingReciter(const QList<Reciter> &reciters, qint64 defaultId);

// The chapter part of a verse key, 1 when it is not a number.
int chapterOfKey(const QString &verseKey);

} // namespace MushafRules
