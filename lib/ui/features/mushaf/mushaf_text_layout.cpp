#include "ui/features/mushaf/mushaf_text_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace mushaf_text_layout {

LinePlan linePlan(int page, const QMap<qint64, QList<QuranWord>> &wordsByLine,
                  const QList<std::pair<int, qint64>> &surahStartLines)
{
    QHash<int, int> banners;
    QHash<int, bool> basmalas;
    for (const auto &[surah, start] : surahStartLines) {
        if (surah == 1)
            continue;
        if (surah == 9) {
            if (start - 1 > 0)
                banners.insert(int(start - 1), surah);
            continue;
        }
        if (start - 1 > 0)
            basmalas.insert(int(start - 1), true);
        if (start - 2 > 0)
            banners.insert(int(start - 2), surah);
    }

    LinePlan plan;
    if (isOpeningPage(page)) {
        if (wordsByLine.isEmpty())
            return plan;
        plan.firstLine = int(wordsByLine.firstKey());
        for (const int line : banners.keys() + basmalas.keys())
            plan.firstLine = std::min(plan.firstLine, line);
        plan.lastLine = int(wordsByLine.lastKey());
    } else {
        plan.firstLine = 1;
        plan.lastLine = 15;
    }
    for (int line = plan.firstLine; line <= plan.lastLine; ++line) {
        Slot slot{line};
        if (!wordsByLine.value(line).isEmpty())
            slot.kind = SlotKind::words;
        else if (banners.contains(line))
            slot = Slot{line, SlotKind::banner, banners.value(line)};
        else if (basmalas.contains(line))
            slot.kind = SlotKind::basmala;
        plan.lineSlots.append(slot);
    }
    return plan;
}

namespace {

constexpr int kFullPageSlots = 15;
constexpr double kBottomGap = 4;
// Measured at a size where the advances carry no rounding worth having.
constexpr int kMeasurePixels = 200;
// Words measured per face before the cache starts afresh: the whole text
// has some twenty thousand distinct words.
constexpr qsizetype kMostMeasuredWords = 40000;

struct FaceMeasures {
    std::optional<QFontMetricsF> metrics;
    QHash<QString, double> widths;
};

FaceMeasures &measuresOf(const QString &family)
{
    static QHash<QString, FaceMeasures> faces;
    FaceMeasures &face = faces[family];
    if (!face.metrics) {
        QFont font(family);
        font.setPixelSize(kMeasurePixels);
        face.metrics.emplace(font);
    }
    return face;
}

} // namespace

double pageFontSize(int page, double width, double widestEm)
{
    const double column = std::max(0.0, width - 2 * kMarginLeftRight);
    double em = widestEm > 0 ? widestEm : kFullPageEm;
    if (isOpeningPage(page))
        em = std::max(em, kFullPageEm);
    // Whole pixels: a text's pixel size is a whole number, and the slots are
    // measured at the size the words are drawn at.
    return std::floor(std::min(column / em, kMaxFontSize));
}

double pagerSlotHeight(int page, int slotCount, double height, double lineHeight)
{
    const double h = height - kMarginTop - kMarginBottom - kBottomGap;
    const double shared = h / (isOpeningPage(page) ? kFullPageSlots : std::max(1, slotCount));
    return std::max({0.0, shared, lineHeight});
}

double textWidthEm(const QString &family, const QString &text)
{
    FaceMeasures &face = measuresOf(family);
    const auto held = face.widths.constFind(text);
    if (held != face.widths.cend())
        return *held;
    if (face.widths.size() >= kMostMeasuredWords)
        face.widths.clear();
    const double width = face.metrics->horizontalAdvance(text) / kMeasurePixels;
    face.widths.insert(text, width);
    return width;
}

double lineHeightAt(const QString &family, int pixelSize)
{
    static QHash<std::pair<QString, int>, double> heights;
    const auto held = heights.constFind({family, pixelSize});
    if (held != heights.cend())
        return *held;
    QFont font(family);
    font.setPixelSize(std::max(1, pixelSize));
    const QFontMetricsF metrics(font);
    const double height = std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
    heights.insert({family, pixelSize}, height);
    return height;
}

WordLook wordLook(const QuranWord &word, bool fontReady, const QString &highlightedVerseKey,
                  qint64 highlightedPosition)
{
    WordLook look;
    look.glyphForm = fontReady && !word.codeV2.isEmpty();
    if (look.glyphForm)
        look.text = word.codeV2 + QLatin1Char(' ');
    else if (word.charTypeName == QLatin1String("end"))
        // The marker holds no letter that reads right to left (digits and
        // brackets take the direction around them), and each word is set
        // on its own: without the right-to-left mark it would read left to
        // right, its brackets turned and its space on the side of its own
        // ayah's last word instead of before the next ayah.
        look.text = QStringLiteral("\u200F﴿") + word.textUthmani + QStringLiteral("﴾ ");
    else
        look.text = (word.textQpcHafs.isEmpty() ? word.textUthmani : word.textQpcHafs) + QLatin1Char(' ');
    const bool inVerse = !highlightedVerseKey.isEmpty() && word.verseKey == highlightedVerseKey;
    if (inVerse && word.position == highlightedPosition)
        look.role = ColorRole::gold;
    else if (inVerse)
        look.role = ColorRole::recited;
    return look;
}

} // namespace mushaf_text_layout
