/*
 * Builds the prayer-time previews as plain data: a sized card, a backdrop, styled texts filed
 * under string keys and, for the two large designs, five prayer cells. Times, dates and countdowns
 * are fixed sample words, so no clock or location is consulted. Where a function takes config
 * values, they choose only the arrangement, accent colour, visibility, dimming and highlight. Each
 * call fills a fresh preview and returns it, so no state is shared between them, and a text key
 * renamed here must be renamed wherever it is read.
 */
#include "ui/features/home_widgets/view_models/widget_preview.h"

// The prayer-time designs: the split, bar and ring small widgets and the
// two large ones, each drawn with next prayer Asr.

namespace WidgetPreviews {
namespace {

// large() finds the next prayer by comparing names with this constant, and its Asr row is built
// from the same constant, so the highlight follows if the word changes.
const QString kAsr = QStringLiteral("Asr");
const QString kAsrArabic = QStringLiteral("العصر");
// The fixed highlight of bar() and large(), which take no config values and so have no accent to
// choose.
const QColor kLightBlue = QColor::fromRgba(0xFF9BC7F5);
// The ghost name is barely there: it gives the card depth, never competes with the text.
constexpr qreal kGhostOpacity = 0.07;

// Hiding the ghost changes only its flag; the word, typeface and colour stay filled in.
PreviewText ghostName(qreal size, bool visible = true)
{
    return text(kAsrArabic, reemKufi(size), WidgetPreview::onWorld(kGhostOpacity), visible);
}

// The time is display text and is never parsed: large() writes "4:41 AM" where largeB() writes
// "4:41".
struct Prayer {
    QString name;
    QString time;
};

} // namespace

// The display mode picks one of three arrangements. Each branch fills the same six text keys and
// marks the ones it doesn't draw as not visible, so a lookup finds its entry in every mode. A text
// added to one branch belongs in the other two as well.
WidgetPreview split(const WidgetConfigValues &values)
{
    WidgetPreview preview = sized(WidgetPreviewDesign::Split, WidgetPreviewBackground::Dusk, 220, 110, 24);
    const QColor accent = WidgetPreview::accentColor(values.color);
    preview.accent = accent;
    preview.ghostOffset = QPointF(6, 12);
    auto &texts = preview.texts;
    // A short name for onWorld; the argument is the opacity.
    const auto white = WidgetPreview::onWorld;
    if (values.displayMode == QLatin1String("countdown")) {
        preview.splitLayout = SplitPreviewLayout::SideBySide;
        preview.ghost = ghostName(38);
        texts[QStringLiteral("label")] = text(QStringLiteral("NEXT PRAYER IS"), poppins(500, 8, 0, 0.6), white(0.75));
        texts[QStringLiteral("name")] = text(kAsr, poppins(700, 20), white(1));
        texts[QStringLiteral("arabic")] = text(kAsrArabic, reemKufi(11), white(0.55));
        texts[QStringLiteral("time")] = text(QStringLiteral("3:16 PM"), poppins(600, 11), white(0.75));
        texts[QStringLiteral("countdown")] = text(QStringLiteral("1:23:45"), poppins(700, 26), accent);
        texts[QStringLiteral("caption")] = text(QStringLiteral("until next prayer"), poppins(400, 8), faded(accent, 0.6));
        return preview;
    }
    // Only the countdown and its caption are drawn here, with the countdown raised from 26 to 30
    // to fill the card; even the ghost is hidden.
    if (values.displayMode == QLatin1String("countdown_only")) {
        preview.splitLayout = SplitPreviewLayout::CountdownOnly;
        preview.ghost = ghostName(38, false);
        texts[QStringLiteral("label")] = text(QString(), poppins(500, 8), white(0.75), false);
        texts[QStringLiteral("name")] = text(kAsr, poppins(700, 20), white(1), false);
        texts[QStringLiteral("arabic")] = text(kAsrArabic, reemKufi(11), white(0.55), false);
        texts[QStringLiteral("time")] = text(QStringLiteral("3:16 PM"), poppins(600, 11), white(0.75), false);
        texts[QStringLiteral("countdown")] = text(QStringLiteral("1:23:45"), poppins(700, 30), accent);
        texts[QStringLiteral("caption")] = text(QStringLiteral("until next prayer"), poppins(400, 9), faded(accent, 0.6));
        return preview;
    }
    // Every other mode ends here, an empty or unknown one included, so a bad stored value still
    // gives a complete preview.
    preview.splitLayout = SplitPreviewLayout::TimeOnly;
    preview.ghost = ghostName(38);
    texts[QStringLiteral("label")] = text(QStringLiteral("NEXT"), poppins(500, 14), white(0.75));
    texts[QStringLiteral("name")] = text(kAsr, poppins(600, 14), white(1));
    texts[QStringLiteral("arabic")] = text(kAsrArabic, reemKufi(11), white(0.55), false);
    texts[QStringLiteral("time")] = text(QStringLiteral("3:16 PM"), poppins(700, 40, 0, -0.5), accent);
    texts[QStringLiteral("countdown")] = text(QStringLiteral("1:23:45"), poppins(700, 26), accent, false);
    texts[QStringLiteral("caption")] = text(QStringLiteral("until next prayer"), poppins(400, 8), faded(accent, 0.6), false);
    return preview;
}

// Takes no options, so the result is the same on every call. The backdrop puts the ghost 4 beyond
// the right edge and 10 above the top, where the rounded corners cut it off.
WidgetPreview bar()
{
    WidgetPreview preview = sized(WidgetPreviewDesign::Bar, WidgetPreviewBackground::Dusk, 180, 72, 24);
    const auto white = WidgetPreview::onWorld;
    preview.ghost = ghostName(34);
    preview.ghostOffset = QPointF(4, 10);
    preview.texts[QStringLiteral("name")] = text(kAsr, poppins(700, 20, 1.1), white(1));
    preview.texts[QStringLiteral("time")] = text(QStringLiteral("3:16 PM"), poppins(500, 11), white(0.75));
    preview.texts[QStringLiteral("countdown")] = text(QStringLiteral("1:23:45"), poppins(600, 20), kLightBlue);
    return preview;
}

WidgetPreview ring(const WidgetConfigValues &values)
{
    WidgetPreview preview = sized(WidgetPreviewDesign::Ring, WidgetPreviewBackground::NightSky, 220, 90, 24);
    const auto white = WidgetPreview::onWorld;
    preview.accent = WidgetPreview::accentColor(values.color);
    preview.rule = white(0.2);
    // The arc's share and the percentage text below are separate samples; changing one doesn't
    // move the other.
    preview.ringValue = 0.6;
    auto &texts = preview.texts;
    // Switched off by showCountdown, the percentage keeps its entry in the map and only loses its
    // visible flag.
    texts[QStringLiteral("percent")] = text(QStringLiteral("40%"), poppins(700, 10), white(1), values.showCountdown);
    texts[QStringLiteral("label")] = text(QStringLiteral("NEXT"), poppins(600, 7.5, 0, 1), white(0.55));
    texts[QStringLiteral("name")] = text(kAsr, poppins(700, 23, 1.1), white(1));
    texts[QStringLiteral("arabic")] = text(kAsrArabic, reemKufi(12), white(0.55));
    texts[QStringLiteral("countdown")] = text(QStringLiteral("2:34:12"), poppins(500, 16), white(0.85));
    return preview;
}

WidgetPreview large()
{
    WidgetPreview preview =
        sized(WidgetPreviewDesign::Large, WidgetPreviewBackground::Dusk, WidgetPreview::kFullWidth, 190, 16);
    const auto white = WidgetPreview::onWorld;
    preview.ghost = ghostName(150);
    preview.ghostAtBottom = true;
    // With the ghost at the bottom, y pushes it down instead of up: on a card 190 high its box
    // ends at 220, so the lowest 30 are cut off.
    preview.ghostOffset = QPointF(6, 30);
    auto &texts = preview.texts;
    texts[QStringLiteral("date")] = text(QStringLiteral("15 Muharram 1446"), poppins(500, 12), white(0.75));
    texts[QStringLiteral("city")] = text(QStringLiteral("Colombo"), poppins(500, 12), white(0.75));
    texts[QStringLiteral("countdown")] = text(QStringLiteral("Asr in 2:15:32"), poppins(400, 12), white(0.6));
    texts[QStringLiteral("sunrise")] = text(QStringLiteral("Sunrise 5:56 AM"), poppins(400, 12), white(0.75));
    // Cells are appended in this order, so it is also the order of the row.
    const Prayer prayers[] = {{QStringLiteral("Fajr"), QStringLiteral("4:41 AM")},
                              {QStringLiteral("Dhuhr"), QStringLiteral("11:58 AM")},
                              {kAsr, QStringLiteral("3:16 PM")},
                              {QStringLiteral("Maghrib"), QStringLiteral("5:56 PM")},
                              {QStringLiteral("Isha"), QStringLiteral("7:06 PM")}};
    for (const Prayer &prayer : prayers) {
        // The next prayer differs in colour alone: a full white name and a light blue time.
        // Background and dot keep their empty defaults.
        const bool next = prayer.name == kAsr;
        PreviewCell cell;
        cell.name = text(prayer.name, poppins(500, 12), next ? white(1) : white(0.75));
        cell.time = text(prayer.time, poppins(600, 14), next ? kLightBlue : white(0.85));
        preview.cells << cell;
    }
    return preview;
}

// Unlike large(), this design tells passed, next and coming prayers apart by position, and the
// options adjust how each kind is marked.
WidgetPreview largeB(const WidgetConfigValues &values)
{
    WidgetPreview preview =
        sized(WidgetPreviewDesign::LargeB, WidgetPreviewBackground::NightSky, WidgetPreview::kFullWidth, 190, 16);
    const auto white = WidgetPreview::onWorld;
    const QColor accent = WidgetPreview::largeAccentColor(values.color);
    preview.accent = accent;
    preview.rule = white(0.12);
    auto &texts = preview.texts;
    texts[QStringLiteral("hijri")] =
        text(QStringLiteral("15 Rabi Al-Awwal 1447"), poppins(600, 10, 0, 0.3), white(0.75), values.showHijriDate);
    texts[QStringLiteral("pill")] = text(QStringLiteral("NEXT"), poppins(700, 8.5, 0, 0.7), white(1));
    texts[QStringLiteral("name")] = text(QStringLiteral("ASR"), poppins(700, 22), white(1));
    texts[QStringLiteral("arabic")] = text(kAsrArabic, reemKufi(12), white(0.5));
    texts[QStringLiteral("countdown")] = text(QStringLiteral("1:23:45"), poppins(700, 20), accent);
    texts[QStringLiteral("remaining")] = text(QStringLiteral("remaining"), poppins(400, 10), white(0.75));
    const Prayer prayers[] = {{QStringLiteral("Fajr"), QStringLiteral("4:41")},
                              {QStringLiteral("Dhuhr"), QStringLiteral("11:58")},
                              {kAsr, QStringLiteral("3:16")},
                              {QStringLiteral("Maghrib"), QStringLiteral("5:56")},
                              {QStringLiteral("Isha"), QStringLiteral("7:06")}};
    // This must be the position of the Asr row above, since the big name and countdown speak of
    // Asr and nothing here searches for it.
    constexpr int kNext = 2;
    for (int index = 0; index < 5; ++index) {
        const bool next = index == kNext;
        const bool passed = index < kNext;
        // With dimming on, Fajr and Dhuhr (0 and 1) drop to 0.42, while Maghrib and Isha (3 and 4)
        // keep 0.75 for names and 1 for times.
        const bool dimmed = passed && values.dimPastPrayers;
        PreviewCell cell;
        cell.name = text(prayers[index].name, poppins(600, 9), next ? accent : dimmed ? white(0.42) : white(0.75));
        cell.time = text(prayers[index].time, poppins(700, 13), next ? accent : dimmed ? white(0.42) : white(1));
        // Any other highlight style leaves the background transparent; the accent text, larger dot
        // and glow still mark the next prayer.
        if (next && values.highlightStyle == QLatin1String("pill"))
            cell.background = white(0.19);
        // Passed prayers keep their filled dots whether or not their names are dimmed.
        cell.dotDiameter = next ? 9 : 7;
        // Positions 0 to 2 get a filled dot and 3 and 4 only a ring. The field not set stays
        // transparent, so a dot never has both.
        if (next || passed)
            cell.dotFill = accent;
        else
            cell.dotRing = white(0.35);
        if (next)
            cell.dotGlow = faded(accent, 0.6);
        preview.cells << cell;
    }
    return preview;
}

} // namespace WidgetPreviews
