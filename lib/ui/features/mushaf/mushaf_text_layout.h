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
inline constexpr double kMaxFontSize = 40;
// The widest line of a full page in ems of the Quran face, about the
// median of the shipped pages': the opening pages, whose few lines are
// short, are set at the size of such a page rather than blown up to their
// own width; and a page is sized by it until its lines are had.
inline constexpr double kFullPageEm = 19;

// A page is set at one size, the largest whole pixel size at which its widest
// line still fits the column (width less the margins): widestEm is that line's width in ems
// of the face it is drawn in. Every line then fits without being shrunk, so
// all lines of a page stand at one size, in the pager and in the list alike.
double pageFontSize(int page, double width, double widestEm);
// Each slot is at least a line of the face tall (lineHeight: its ascent and
// descent at the page's size), so no line is shrunk to its slot either. In
// the pager the slots share the page's height when it has more (a full
// page's 15 on the opening pages); a page that needs more than its height
// scrolls.
double pagerSlotHeight(int page, int slotCount, double height, double lineHeight);

// Widths and the line height of text in a face, in ems, as the text page
// draws it (each word a text of its own, so a line is as wide as the sum of
// its words): measured once per word and face, and scaled to any size.
double textWidthEm(const QString &family, const QString &text);
// The height of a line of the face at a whole pixel size, as a text draws
// it: its ascent and descent, each rounded up to a pixel at that size.
double lineHeightAt(const QString &family, int pixelSize);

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
