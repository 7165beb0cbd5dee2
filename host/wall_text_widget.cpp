/*
 * Lays out and paints the next prayer with its time left, and below it a row of prayer times.
 * LayOutWallText turns a view into positioned texts and an optional backdrop without drawing
 * anything; it needs only a measurer for the widths and ascents that later positions depend on.
 * PaintWallText supplies a measurer on the target graphics and draws the result. Design sizes are
 * multiplied by the scale, so the layout grows as a whole.
 */
#include "wall_text_widget.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "desktop_environment.h"
#include "engine/display_map_keys.h"
#include "paint_kit.h"
#include "time_text.h"
#include "widget_paint.h"

namespace {

constexpr wchar_t kProductName[] = L"Miqvera";
constexpr ArgbColor kDarkMain = 0xFF16201B;
constexpr ArgbColor kDarkAccent = 0xFF8A6528;
constexpr ArgbColor kLightMain = 0xFFFFFFFF;
constexpr ArgbColor kBackdrop = 0x28000000;
constexpr BYTE kArabicAlpha = 0xDC;
constexpr BYTE kWhenAlpha = 0xEC;
constexpr BYTE kPassedAlpha = 0x96;
constexpr BYTE kColumnAlpha = 0xEB;
constexpr BYTE kPlaceholderHalo = 40;
constexpr BYTE kTextHalo = 30;
constexpr BYTE kWhenHalo = 34;
constexpr int64_t kMinuteMs = 60000;
constexpr int64_t kHourMs = 3600000;

// Setting haloAlpha is what makes DrawWidgetTexts draw this text with a halo; the grey is 0 for
// black to 255 for white.
WidgetText Halo(WidgetText text, BYTE alpha, BYTE grey)
{
    text.haloAlpha = alpha;
    text.haloGrey = grey;
    return text;
}

// "fajr_display_name"'s prayer word with its first letter in upper case.
std::wstring CapitalisedWord(std::string_view name)
{
    std::wstring word = WidenAscii(name);
    // Lowering the whole word first makes the result independent of the key's own case: "fajr" and
    // "FAJR" both give "Fajr".
    for (wchar_t &c : word)
        c = static_cast<wchar_t>(std::towlower(c));
    if (!word.empty())
        word[0] = static_cast<wchar_t>(std::towupper(word[0]));
    return word;
}

} // namespace

std::wstring WallTextWhen(int64_t remainingMs)
{
    // Also catches negative values, so a prayer time that has just passed reads "now".
    if (remainingMs < kMinuteMs)
        return L"now";
    const long long minutes = remainingMs / kMinuteMs;
    if (minutes == 1)
        return L"in 1 minute";
    wchar_t text[64] = {};
    if (minutes < 60) {
        std::swprintf(text, std::size(text), L"in %lld minutes", minutes);
    } else {
        // Both parts are rounded down: 5,400,000 ms is 90 minutes, so 1 hour and 90 - 60 = 30, "in
        // 1 h 30 min".
        const long long hours = remainingMs / kHourMs;
        std::swprintf(text, std::size(text), L"in %lld h %lld min", hours, minutes - 60 * hours);
    }
    return text;
}

WallTextLayout LayOutWallText(const WidgetView &view, int width, int /*height*/, float scale,
                              const TextMeasurer &measure)
{
    const float c = scale;
    const bool dark = view.Value(display_map::kWallTextDark) == L"1";
    const ArgbColor main = dark ? kDarkMain : kLightMain;
    const ArgbColor accent = dark ? kDarkAccent : kGoldLight;
    // A light halo under dark text and a dark one under light text.
    const BYTE grey = dark ? 255 : 0;
    WallTextLayout layout;

    const std::wstring name = view.Value(display_map::kNextPrayerName);
    const int64_t next = view.Int64(display_map::kNextPrayerTimeMillis);
    // The name and the time are both required; with either missing, the product name is the only
    // text and no backdrop is laid out.
    if (name.empty() || next <= 0) {
        layout.texts.push_back(Halo({kProductName, SerifFont(60 * c), main, 6 * c, 0}, kPlaceholderHalo, grey));
        return layout;
    }
    if (!view.locked && view.altDown) {
        layout.backdrop = WidgetRectF{0, 0, static_cast<float>(width), 196 * c};
        layout.backdropRadius = 12 * c;
        layout.backdropColor = kBackdrop;
    }

    const WidgetText title = Halo({name, SerifFont(76 * c), main, 8 * c, 0}, kTextHalo, grey);
    // The measured width decides where the Arabic name starts: at scale 1 and a title 200 wide, x
    // is 8 + 200 + 14 = 222.
    const float titleWidth = measure.Width(title.text, title.font, 0);
    layout.texts.push_back(title);
    const std::wstring_view arabic = ArabicPrayerName(name);
    // Found only when the display name is one of the known English names; with any other name the
    // title stands alone.
    if (!arabic.empty()) {
        const WidgetFont font = ArabicFont(26 * c);
        // Both names stand on one baseline.
        layout.texts.push_back(Halo({std::wstring(arabic), font, WithAlpha(main, kArabicAlpha),
                                     8 * c + titleWidth + 14 * c, measure.Ascent(title.font) - measure.Ascent(font)},
                                    kTextHalo, grey));
    }
    layout.texts.push_back(Halo({WallTextWhen(next - view.nowMs) + L" \u00B7 " + view.Time(next), LightFont(20 * c),
                                 WithAlpha(main, kWhenAlpha), 10 * c, 96 * c},
                                kWhenHalo, grey));

    float x = 10 * c;
    for (const display_map::PrayerKeys &prayer : display_map::kPrayers) {
        // The label is taken from the same kind of display name as the title, since the comparison
        // below finds the next prayer's column by equal text.
        std::wstring label = view.Value(prayer.displayName);
        if (label.empty())
            label = CapitalisedWord(prayer.name);
        const int64_t time = view.Int64(prayer.timeMillis);
        ArgbColor color = WithAlpha(main, kColumnAlpha);
        // The next prayer's accent wins over the dimming of passed times. A time of 0 or less is
        // unknown, not passed, and keeps the normal colour.
        if (label == name)
            color = accent;
        else if (time > 0 && time < view.nowMs)
            color = WithAlpha(main, kPassedAlpha);
        const WidgetText top = Halo({UpperCaseText(label), UiFont(9.5f * c, true), color, x, 140 * c}, kTextHalo, grey);
        const WidgetText bottom = Halo({view.Time(time), UiFont(14 * c), color, x, 155 * c}, kTextHalo, grey);
        // The wider of label and time sets the column, so neighbours cannot overlap. At scale 1, a
        // label of 30 over a time of 35 puts the second column at 10 + 35 + 22 = 67.
        const float columnWidth =
            std::max(measure.Width(top.text, top.font, 0), measure.Width(bottom.text, bottom.font, 0));
        layout.texts.push_back(top);
        layout.texts.push_back(bottom);
        x += columnWidth + 22 * c;
    }
    return layout;
}

void PaintWallText(Gdiplus::Graphics &graphics, int width, int height, float scale, const WidgetView &view)
{
    const GdiplusTextMeasurer measure(graphics);
    const WallTextLayout layout = LayOutWallText(view, width, height, scale, measure);
    // Drawn before the texts, or it would tint them.
    if (layout.backdrop) {
        const WidgetRectF &r = *layout.backdrop;
        FillRoundedRect(graphics, Gdiplus::RectF(r.x, r.y, r.width, r.height), layout.backdropRadius,
                        layout.backdropColor);
    }
    DrawWidgetTexts(graphics, layout.texts, scale);
}

WallTextWidget::WallTextWidget(WidgetCreateArgs args)
    : WidgetWindow(*WidgetConfigFor(kWallTextWidgetId), std::move(args))
{
}

// Asks the environment for the Alt key on each call, whereas the backdrop follows the altDown of
// the view being painted.
bool WallTextWidget::IsClickThrough() const { return WallTextClickThrough(locked(), environment().AltKeyDown()); }
