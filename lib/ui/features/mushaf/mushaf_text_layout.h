#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

#include "domain/models/quran/quran_word.h"

// How a mushaf page is set as text, line for line like the printed page:
// which of its 15 line slots hold words, a surah banner or the basmala, the
// font size the slots allow, and how each word is written and coloured.
namespace mushaf_text_layout {

enum class SlotKind { empty, words, banner, basmala };

struct Slot {
    int line = 0;
    SlotKind kind = SlotKind::empty;
    // The surah of a banner.
    int surah = 0;
    friend bool operator==(const Slot &, const Slot &) = default;
};

struct LinePlan {
    int firstLine = 1;
    int lastLine = 0;
    QList<Slot> lineSlots;
    bool isEmpty() const { return lineSlots.isEmpty(); }
};

// The opening pages (Al-Fatihah, and the start of Al-Baqarah) stand in a
// few short lines in the middle of the page, as printed: their slots run
// from their first line (page 2's banner) to their last line of words, at
// the size of a full page. Every other page has 15 slots. Surahs starting on
// the page take a banner two lines above their first word and the basmala on
// the line above (surah 9 only its banner, surah 1 neither); words win over
// both. A page whose words are all missing has no plan.
inline bool isOpeningPage(int page) { return page == 1 || page == 2; }
LinePlan linePlan(int page, const QMap<qint64, QList<QuranWord>> &wordsByLine,
                  const QList<std::pair<int, qint64>> &surahStartLines);

inline constexpr double kMarginLeftRight = 24;
inline constexpr double kMarginTop = 8;
inline constexpr double kMarginBottom = 6;
inline constexpr double kOpeningBannerHeight = 52;
inline constexpr double kMinFontSize = 16;
inline constexpr double kMaxFontSize = 40;

// The font size in the pager, where the slots share the page's height, and
// in the continuous list, where each slot is slotHeight high; width and
// height are the page's, margins included. The opening pages take a full
// page's size, whatever their slots.
double pagerFontSize(int page, int slotCount, double width, double height);
double continuousFontSize(int page, double width);
// The height of each slot in the pager: the page's height shared by its
// slots, or by a full page's 15 on the opening pages.
double pagerSlotHeight(int page, int slotCount, double height);
inline double continuousSlotHeight(double fontSize) { return 1.95 * fontSize; }

enum class ColorRole { ink, gold, recited };

struct WordLook {
    QString text;
    // Glyph form: the page's font; otherwise the Quran face.
    bool glyphForm = false;
    ColorRole role = ColorRole::ink;
    friend bool operator==(const WordLook &, const WordLook &) = default;
};

// The recited word in gold, the rest of its verse green, all else ink.
WordLook wordLook(const QuranWord &word, bool fontReady, const QString &highlightedVerseKey,
                  qint64 highlightedPosition);

} // namespace mushaf_text_layout
