/*
 * Answers the reader's questions about pages, surahs, verse keys, typed text and times from the
 * arguments alone, so the functions can be called in any order. Input out of range becomes a
 * clamped value, a default or an empty result.
 */
#include "ui/features/mushaf/view_models/mushaf_reader_rules.h"

#include <QStringList>

#include <algorithm>

namespace MushafRules {

int clampPage(int page) { return std::clamp(page, kFirstPage, kLastPage); }

ReadMode readModeFromStored(std::optional<qint64> stored)
{
    // Clamped before the cast, so the enum holds a known mode: 7 becomes 2 and -1 becomes 0.
    return ReadMode(std::clamp<qint64>(stored.value_or(qint64(ReadMode::HorizontalPage)), 0, 2));
}

std::pair<int, int> spreadPair(int page)
{
    // Pages 5 and 6 both round to 6 and give the pair 5 and 6.
    const int even = clampPage(page) % 2 == 1 ? clampPage(page) + 1 : clampPage(page);
    return {clampPage(even - 1), clampPage(even)};
}

const Surah *surahForPage(const QList<Surah> &surahs, int page)
{
    // Two surahs may start on one page, and the first of them may end there
    // (82 and 83 both start on 587): the page after holds only the second.
    const auto holds = [page](const Surah *surah) { return surah->pages.contains(page); };
    const Surah *best = nullptr;
    for (const Surah &surah : surahs) {
        if (surah.startPage() > page)
            continue;
        // A later start wins outright. On a tie the earlier entry is replaced only when it does
        // not hold the page and this one does: on 588, surah 83 replaces 82.
        if (!best || surah.startPage() > best->startPage() ||
            (surah.startPage() == best->startPage() && !holds(best) && holds(&surah)))
            best = &surah;
    }
    return best;
}

QList<int> prefetchOrder(int page)
{
    QList<int> pages;
    // Offsets beyond either end are dropped: page 1 gives 1, 2, 3, 4.
    for (const int offset : {0, 1, -1, 2, -2, 3, -3}) {
        const int target = page + offset;
        if (target >= kFirstPage && target <= kLastPage)
            pages.append(target);
    }
    return pages;
}

std::optional<int> jumpTarget(const QString &text)
{
    bool ok = false;
    const int page = text.trimmed().toInt(&ok);
    if (!ok || page < kFirstPage || page > kLastPage)
        return std::nullopt;
    return page;
}

std::optional<int> topPage(const QList<VisibleItem> &items)
{
    const VisibleItem *top = nullptr;
    for (const VisibleItem &item : items) {
        // An item ending at 5 is passed over, as 5 is not above 8, and the one starting at 5 is
        // taken. Pages are the index plus one.
        if (item.trailing > kPageFoot && (!top || item.leading < top->leading))
            top = &item;
    }
    return top ? std::optional<int>(top->index + 1) : std::nullopt;
}

QStringList versesEndingOn(const QuranPage &page, int pageNumber)
{
    QStringList keys;
    for (const QuranVerse &verse : page.verses) {
        const bool ends = std::any_of(verse.words.begin(), verse.words.end(), [pageNumber](const QuranWord &word) {
            return word.charTypeName == QLatin1String("end") && word.pageNumber == pageNumber;
        });
        if (ends)
            keys.append(verse.verseKey);
    }
    return keys;
}

QString formatDuration(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    // Whole hours drop out: 3725000 ms is 3725 seconds and shows 02:05. Negative times show 00:00.
    return QStringLiteral("%1:%2")
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<Reciter> startingReciter(const QList<Reciter> &reciters, qint64 defaultId)
{
    if (reciters.isEmpty())
        return std::nullopt;
    const auto preferred = std::find_if(reciters.begin(), reciters.end(),
                                        [defaultId](const Reciter &reciter) { return reciter.id == defaultId; });
    return preferred == reciters.end() ? reciters.first() : *preferred;
}

int chapterOfKey(const QString &verseKey)
{
    bool ok = false;
    // Takes what stands before the first colon: 2:255 gives 2.
    const int chapter = verseKey.section(QLatin1Char(':'), 0, 0).toInt(&ok);
    return ok ? chapter : 1;
}

} // namespace MushafRules
