/*
 * Fills in the sample drawings of the content and lock-screen widgets. Each builder starts from
 * sized(), which sets design, background and frame, then adds texts under role names or, for the
 * large lock screen, a list of cells. The content builders take no values, while the lock-screen
 * ones derive their colours from the chosen text colour and the large one also picks its design
 * from the layout. The role names are part of the contract with whatever draws the preview, so
 * renaming one here means renaming it there.
 */
#include "ui/features/home_widgets/view_models/widget_preview.h"

// The content widgets (Hijri date, daily du'a, the 99 names), which no
// option changes, and the lock-screen widgets, drawn in the chosen text
// colour on a stand-in for the wallpaper.

namespace WidgetPreviews {
namespace {

// One line of the sample tables in largeLock, before it is styled into a PreviewCell.
struct Row {
    QString name;
    QString time;
};

} // namespace

WidgetPreview hijriDate()
{
    WidgetPreview preview = sized(WidgetPreviewDesign::HijriDate, WidgetPreviewBackground::Violet, 160, 150, 16);
    // A short name for the function, not a colour: white(0.6) calls onWorld(0.6).
    const auto white = WidgetPreview::onWorld;
    preview.ghost = text(QStringLiteral("رجب"), reemKufi(66), white(0.07));
    preview.ghostAtBottom = true;
    // With ghostAtBottom set, the offset counts from the bottom right corner: in this 160 by 150
    // drawing the word's box ends at x 164 and y 172, so part of it lies outside.
    preview.ghostOffset = QPointF(4, 22);
    auto &texts = preview.texts;
    // The 0 stands in for the line height so that the letter spacing can be given after it; 0.9 is
    // a tenth of the font size, as 1.1 is for the size 11 label of the daily du'a.
    texts[QStringLiteral("label")] = text(QStringLiteral("ISLAMIC CALENDAR"), poppins(500, 9, 0, 0.9), white(0.6));
    texts[QStringLiteral("day")] = text(QStringLiteral("15"), poppins(700, 30, 1.0), white(1));
    texts[QStringLiteral("month")] = text(QStringLiteral("Rajab"), poppins(600, 16), white(0.85));
    texts[QStringLiteral("year")] = text(QStringLiteral("1446 AH"), poppins(400, 12), white(0.6));
    texts[QStringLiteral("gregorian")] = text(QStringLiteral("11 Feb 2026"), poppins(400, 10), white(0.45));
    return preview;
}

WidgetPreview dailyDua()
{
    // The width is the kFullWidth marker, not a length, so it must not be used in arithmetic
    // before it is resolved.
    WidgetPreview preview =
        sized(WidgetPreviewDesign::DailyDua, WidgetPreviewBackground::Content, WidgetPreview::kFullWidth, 150, 16);
    const auto white = WidgetPreview::onWorld;
    auto &texts = preview.texts;
    texts[QStringLiteral("label")] = text(QStringLiteral("DAILY DUA"), poppins(500, 11, 0, 1.1), white(0.55));
    texts[QStringLiteral("arabic")] = text(QStringLiteral("اللَّهُمَّ بِكَ أَصْبَحْنَا"), amiri(20), white(1));
    texts[QStringLiteral("translation")] = text(
        QStringLiteral("O Allah, by Your grace we have reached the morning..."), poppins(400, 11), white(0.65));
    return preview;
}

WidgetPreview names()
{
    WidgetPreview preview = sized(WidgetPreviewDesign::Names, WidgetPreviewBackground::Content, 160, 150, 16);
    const auto white = WidgetPreview::onWorld;
    auto &texts = preview.texts;
    texts[QStringLiteral("counter")] = text(QStringLiteral("1/99"), poppins(500, 9), white(0.55));
    // The gold is a fixed opaque colour, so this text does not come from onWorld like the others
    // here.
    texts[QStringLiteral("arabic")] = text(QStringLiteral("الرَّحْمَنُ"), reemKufi(28), QColor::fromRgba(0xFFD4AF37));
    texts[QStringLiteral("name")] = text(QStringLiteral("Ar-Rahman"), poppins(600, 13), white(1));
    texts[QStringLiteral("meaning")] = text(QStringLiteral("The Most Gracious"), poppins(400, 10), white(0.6));
    // The arrows are ordinary texts with roles of their own, so shownTexts lists them as well.
    texts[QStringLiteral("previous")] = text(QStringLiteral("‹"), poppins(600, 22), white(0.55));
    texts[QStringLiteral("next")] = text(QStringLiteral("›"), poppins(600, 22), white(0.55));
    return preview;
}

WidgetPreview smallLock(const WidgetConfigValues &values)
{
    WidgetPreview preview = sized(WidgetPreviewDesign::SmallLock, WidgetPreviewBackground::Lock, 220, 120, 16);
    const QColor color = WidgetPreview::lockTextColor(values.color);
    // The divider and the dot share this weaker shade. It is derived from the chosen colour, so
    // both follow it: gold text gives a gold rule at opacity 0.6.
    const QColor soft = faded(color, 0.6);
    preview.rule = soft;
    auto &texts = preview.texts;
    texts[QStringLiteral("name")] = text(QStringLiteral("ASR"), plain(900, 22, 1), color);
    texts[QStringLiteral("dot")] = text(QStringLiteral("·"), plain(900, 22), soft);
    texts[QStringLiteral("time")] = text(QStringLiteral("3:41"), plain(900, 22), color);
    texts[QStringLiteral("period")] = text(QStringLiteral("PM"), plain(700, 13), color);
    texts[QStringLiteral("remaining")] = text(QStringLiteral("in 3h 7m"), plain(600, 18), color);
    return preview;
}

WidgetPreview largeLock(const WidgetConfigValues &values)
{
    const QColor color = WidgetPreview::lockTextColor(values.color);
    // The comparison is exact, and any other layout value falls through to the vertical list
    // below.
    if (values.layout == QLatin1String("horizontal")) {
        WidgetPreview preview = sized(WidgetPreviewDesign::LockHorizontal, WidgetPreviewBackground::Lock,
                                      WidgetPreview::kFullWidth, 100, 16);
        const Row rows[] = {{QStringLiteral("FJR"), QStringLiteral("5:05")},
                            {QStringLiteral("DHR"), QStringLiteral("12:23")},
                            {QStringLiteral("ASR"), QStringLiteral("3:40")},
                            {QStringLiteral("MGB"), QStringLiteral("6:24")},
                            {QStringLiteral("ISH"), QStringLiteral("7:33")}};
        for (const Row &row : rows) {
            PreviewCell cell;
            // The short name is dimmed to 0.55 of the text colour so that the time under the same
            // colour stands out.
            cell.name = text(row.name, plain(700, 14, 0.5), faded(color, 0.55));
            cell.time = text(row.time, plain(800, 18), color);
            preview.cells << cell;
        }
        return preview;
    }
    // The height is the kRowsHeight marker: the drawing is as tall as its rows, so adding a row
    // needs no new number here.
    WidgetPreview preview = sized(WidgetPreviewDesign::LockVertical, WidgetPreviewBackground::Lock, 250,
                                  WidgetPreview::kRowsHeight, 16);
    const Row rows[] = {{QStringLiteral("Fajr"), QStringLiteral("5:10 AM")},
                        {QStringLiteral("Dhuhr"), QStringLiteral("12:15 PM")},
                        {QStringLiteral("Asr"), QStringLiteral("3:45 PM")},
                        {QStringLiteral("Maghrib"), QStringLiteral("6:20 PM")},
                        {QStringLiteral("Isha"), QStringLiteral("7:35 PM")}};
    for (const Row &row : rows) {
        PreviewCell cell;
        // The capitals are made in the text itself, so shownTexts returns "FAJR", not "Fajr".
        cell.name = text(row.name.toUpper(), plain(700, 14), color);
        cell.time = text(row.time, plain(700, 14), color);
        // The test has to come before the append: the list is empty for Fajr alone, so just the
        // first row gets the tinted background, the text colour at a tenth of its opacity.
        if (preview.cells.isEmpty())
            cell.background = faded(color, 0.1);
        preview.cells << cell;
    }
    return preview;
}

} // namespace WidgetPreviews
