/*
 * Turns the widget's data into a layout of texts, moon and chip, then paints it. LayOutHijri
 * settles the places, fonts and colours with the help of a TextMeasurer and draws nothing.
 * PaintHijri gives it a GDI+ measurer, paints the background, and then the moon, the chip and the
 * texts. Without a Hijri day the layout ends with a waiting sentence, and the moon and chip stay
 * empty and are skipped. Sizes in dips are multiplied by the scale, so the layout is in pixels.
 */
#include "hijri_widget.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numbers>

#include "engine/display_map_keys.h"
#include "host_sky.h"
#include "paint_kit.h"
#include "time_text.h"
#include "widget_paint.h"

namespace {

constexpr wchar_t kWaitingText[] = L"Hijri date appears once Miqvera has loaded today";
constexpr wchar_t kEraSign[] = L" \u0647\u0640";
constexpr BYTE kSecondaryAlpha = 0xBE;
// Mean days from one new moon to the next, the period of the phase worked out from the day.
constexpr double kSynodicMonthDays = 29.53;
// The moon's colours on a light solid card, and on everything else.
constexpr ArgbColor kLightCardShadow = 0xFFE7E1D2;
constexpr ArgbColor kMoonLit = 0xFFF3EBD3;
constexpr ArgbColor kMoonShadow = 0xFF2A3358;
constexpr ArgbColor kChipOnDark = 0x28E3C07E;
// The month's room ends this far (dip) before the moon and its label, and
// the month is never drawn smaller than this (dip).
constexpr float kMonthGap = 8;
constexpr float kLeastMonthPx = 18;

// Reads up to the first character that isn't a digit; a text that doesn't begin with a number
// gives 0.
long LeadingInteger(const std::wstring &text) { return std::wcstol(text.c_str(), nullptr, 10); }

} // namespace

// The day alone decides the source: when its key is filled, the month and year are taken from
// their keys even if those are empty.
HijriParts HijriDateParts(const WidgetView &view)
{
    HijriParts parts{view.Value(display_map::kHijriDay), view.Value(display_map::kHijriMonthName),
                     view.Value(display_map::kHijriYear)};
    if (!parts.day.empty())
        return parts;
    const std::wstring date = view.Value(display_map::kHijriDate);
    const size_t first = date.find(L' ');
    const size_t last = date.rfind(L' ');
    // Only a date with at least two spaces has all three parts.
    if (first == std::wstring::npos || first >= last)
        return parts;
    // Cutting at the first and the last space lets the month hold spaces: "12 Rabi al-Awwal 1446"
    // has them at 2 and 16, so the month is the 13 characters from 3.
    return HijriParts{date.substr(0, first), date.substr(first + 1, last - first - 1), date.substr(last + 1)};
}

std::wstring ArabicIndicYear(std::wstring_view year)
{
    std::wstring digits(year);
    for (wchar_t &c : digits) {
        // The Arabic-Indic digits are consecutive from U+0660, so '4' becomes U+0664. Other
        // characters stay as they are.
        if (c >= L'0' && c <= L'9')
            c = static_cast<wchar_t>(0x0660 + (c - L'0'));
    }
    return digits + kEraSign;
}

std::wstring EventText(std::wstring_view title, long days)
{
    std::wstring text(title);
    if (days == 0)
        return text + L" today";
    if (days == 1)
        return text + L" tomorrow";
    return text + L" in " + std::to_wstring(days) + L" days";
}

// The width of the day sets x2, where the month and the year line start; the moon and its label
// set where the month must end. The texts are added in the order the header gives.
HijriLayout LayOutHijri(const WidgetView &view, int width, int height, float scale, const TextMeasurer &measure)
{
    const float c = scale;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const HostPalette palette = view.Palette();
    const bool solid = view.style == WidgetStyle::Solid;
    const WidgetInk ink = InkFor(view.style, palette, kSecondaryAlpha);
    HijriLayout layout;

    std::wstring gregorian;
    if (const std::optional<SYSTEMTIME> today = LocalTimeOfMillis(view.nowMs))
        gregorian = UpperCaseText(FormatLongDate(*today));
    // Added even when the time can't be converted and the text is empty, so the Gregorian line
    // stays the first entry.
    layout.texts.push_back(
        {gregorian, UiFont(9.5f * c, true), ink.secondary, 18 * c, 16 * c, WidgetTextAlign::Left, 1.3f * c});

    const HijriParts parts = HijriDateParts(view);
    if (parts.day.empty()) {
        layout.texts.push_back({kWaitingText, UiFont(12 * c), ink.secondary, 18 * c, 60 * c});
        return layout;
    }
    WidgetText day{parts.day, LightFont(60 * c), ink.primary, 14 * c, 26 * c};
    // Measured before the day is moved into the layout. At scale 1 a day 66 px wide puts x2 at 14
    // + 66 + 12 = 92.
    const float x2 = 14 * c + measure.Width(day.text, day.font, 0) + 12 * c;
    layout.texts.push_back(std::move(day));

    const long n = LeadingInteger(parts.day);
    HijriMoon moon;
    moon.cx = w - 33 * c;
    moon.cy = 31 * c;
    moon.radius = 15 * c;
    const std::wstring illumination = view.Value(display_map::kMoonIllumination);
    // An empty value becomes NaN, which the finite test below sends to the fallback; a 0 would
    // pass for a new moon.
    moon.illumination = illumination.empty() ? std::nan("") : std::wcstod(illumination.c_str(), nullptr);
    // Without a usable value the phase follows the day of the month.
    if (!std::isfinite(moon.illumination))
        moon.illumination = (1 - std::cos(2 * std::numbers::pi * n / kSynodicMonthDays)) / 2;
    // Limits values from the data; the fallback is within 0..1 already, about 0.01 on day 1 and
    // 0.999 on day 15.
    moon.illumination = std::clamp(moon.illumination, 0.0, 1.0);
    const std::wstring waxing = view.Value(display_map::kMoonWaxing);
    // Without a value, days up to 15 count as waxing. A given value means waxing only when it is
    // exactly "1".
    moon.waxing = waxing.empty() ? n < 16 : waxing == L"1";
    // The pale kMoonLit would hardly show on a light card, so there the lit side takes the accent.
    const bool lightCard = solid && !palette.dark;
    moon.lit = lightCard ? ink.accent : kMoonLit;
    moon.shadow = lightCard ? kLightCardShadow : kMoonShadow;
    layout.moon = moon;
    wchar_t lit[32] = {};
    std::swprintf(lit, std::size(lit), L"%d%% lit", static_cast<int>(std::lround(moon.illumination * 100)));
    const WidgetText litText{lit, UiFont(10 * c), ink.secondary, moon.cx, 51 * c, WidgetTextAlign::Center};

    // A long month beside a two-digit day would run under the moon and its
    // label: it is made smaller, then cut, to end clear of both, on the
    // baseline it has at its full size.
    const float litLeft = moon.cx - measure.Width(litText.text, litText.font, 0) / 2;
    // Whichever reaches further left wins. With the centre at 267 and radius 15 the moon starts at
    // 252; a label 50 px wide starts at 242, so at scale 1 the month ends by 234.
    const float monthRight = std::min(moon.cx - moon.radius, litLeft) - kMonthGap * c;
    const WidgetFont monthFont = SerifFont(25 * c);
    FittedText month = FitTextToWidth(parts.month, monthFont, monthRight - x2, kLeastMonthPx * c, measure);
    // A smaller font has a smaller ascent, so its top moves down by the difference. With ascents
    // of 27 and 20 the top goes from 40 to 47, and the baseline stays at 67.
    const float monthTop = 40 * c + measure.Ascent(monthFont) - measure.Ascent(month.font);
    layout.texts.push_back({std::move(month.text), month.font, ink.primary, x2, monthTop});
    const std::wstring monthArabic = view.Value(display_map::kHijriMonthAr);
    if (!monthArabic.empty())
        layout.texts.push_back({monthArabic + L" " + ArabicIndicYear(parts.year), UiFont(15 * c), ink.secondary, x2,
                                72 * c});
    else if (!parts.year.empty())
        layout.texts.push_back({parts.year + L" AH", UiFont(13 * c), ink.secondary, x2, 74 * c});
    layout.texts.push_back(litText);

    const std::wstring title = view.Value(display_map::kNextEventTitle);
    const std::wstring days = view.Value(display_map::kNextEventDays);
    // The days are tested as text because "0" is a real value, meaning today, while an empty one
    // means there is no count.
    if (!title.empty() && !days.empty()) {
        // The line height is taken as 1.33 times the font size. At scale 1 that is about 14 px in
        // a chip of 21, so the text starts about 3.5 px below the chip's top.
        WidgetText event{EventText(title, LeadingInteger(days)), UiFont(10.5f * c, true), ink.accent, 28 * c,
                         h - 34 * c + (21 * c - 1.33f * 10.5f * c) / 2};
        // The text starts 10 dips inside the chip and the width adds 20, which leaves equal room
        // on both sides. The radius is half the height, for round ends.
        layout.chip = HijriChip{WidgetRectF{18 * c, h - 34 * c, measure.Width(event.text, event.font, 0) + 20 * c,
                                            21 * c},
                                10.5f * c, solid ? palette.highlight_wash : kChipOnDark};
        layout.texts.push_back(std::move(event));
    }
    return layout;
}

void PaintHijri(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view)
{
    const GdiplusTextMeasurer measure(graphics);
    const HijriLayout layout = LayOutHijri(view, width, height, scale, measure);
    const Gdiplus::RectF all(0, 0, static_cast<float>(width), static_cast<float>(height));
    if (view.style == WidgetStyle::Sky) {
        // Always the night sky: the date is the evening's business.
        PaintSky(graphics, SkyBox{0, 0, all.Width, all.Height}, 0, HostSkyScene(L"Isha"), scale, 0, false);
    } else {
        PaintWidgetBackground(graphics, all, 0, view);
    }
    if (layout.moon) {
        const HijriMoon &moon = *layout.moon;
        DrawMoonPhase(graphics, moon.cx, moon.cy, moon.radius, moon.illumination, moon.waxing, moon.lit,
                      moon.shadow);
    }
    if (layout.chip) {
        const HijriChip &chip = *layout.chip;
        FillRoundedRect(graphics, Gdiplus::RectF(chip.rect.x, chip.rect.y, chip.rect.width, chip.rect.height),
                        chip.radius, chip.fill);
    }
    // Drawn last, as the event's text lies on the chip.
    DrawWidgetTexts(graphics, layout.texts, scale);
}

// The result of the lookup is dereferenced unchecked, so the table of configurations must keep an
// entry for this id.
HijriWidget::HijriWidget(WidgetCreateArgs args) : WidgetWindow(*WidgetConfigFor(kHijriWidgetId), std::move(args)) {}
