#include "ui/features/mushaf/mushaf_text_layout.h"

#include <QHash>

#include <algorithm>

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
constexpr double kDivisor = 13.0;
constexpr int kFullPageSlots = 15;
constexpr double kBottomGap = 4;
double clampSize(double size) { return std::clamp(size, kMinFontSize, kMaxFontSize); }
} // namespace

double pagerFontSize(int page, int slotCount, double width, double height)
{
    const double w = width - 2 * kMarginLeftRight;
    const double h = height - kMarginTop - kMarginBottom;
    if (isOpeningPage(page))
        slotCount = kFullPageSlots;
    if (slotCount <= 0)
        return clampSize(w / kDivisor);
    return clampSize(std::min(w / kDivisor, h / (slotCount * 1.6)));
}

double continuousFontSize(int, double width) { return clampSize((width - 2 * kMarginLeftRight) / kDivisor); }

double pagerSlotHeight(int page, int slotCount, double height)
{
    const double h = height - kMarginTop - kMarginBottom - kBottomGap;
    return std::max(0.0, h / (isOpeningPage(page) ? kFullPageSlots : std::max(1, slotCount)));
}

WordLook wordLook(const QuranWord &word, bool fontReady, const QString &highlightedVerseKey,
                  qint64 highlightedPosition)
{
    WordLook look;
    look.glyphForm = fontReady && !word.codeV2.isEmpty();
    if (look.glyphForm)
        look.text = word.codeV2 + QLatin1Char(' ');
    else if (word.charTypeName == QLatin1String("end"))
        look.text = QStringLiteral("﴿") + word.textUthmani + QStringLiteral("﴾ ");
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
