/*
 * Turns display data, settings and window facts into plain values: pixel sizes and places, style
 * effects, colours, menu entries and fitted text. A popup's size goes from EffectiveScale to
 * WidgetPixelSize, its place from WidgetStartPoint to ClampIntoWorkArea. DecideWidgetStyle returns
 * a glass state that the caller keeps, hands back on the next call and passes to CardLook for the
 * card's opacity. WidgetView's methods read the display map and feed the plain functions. Unknown
 * style names and scales out of range fall back to a default.
 */
#include "widget_rules.h"

#include <algorithm>
#include <cwchar>

#include "desktop_environment.h"
#include "engine/display_map_keys.h"
#include "paint_kit.h"
#include "text_conversion.h"
#include "time_text.h"

namespace {

constexpr wchar_t kNoTimeText[] = L"\u2014";
constexpr wchar_t kEllipsis[] = L"\u2026";
// The size steps a text is made smaller by once the proportional guess was
// not quite enough, and how many are tried.
constexpr float kShrinkStepPx = 0.5f;
constexpr int kShrinkSteps = 8;
constexpr wchar_t kProductName[] = L"Miqvera";

constexpr int kMinimumScalePercent = 75;
constexpr int kMaximumScalePercent = 200;
constexpr int kDefaultScalePercent = 100;

// The glass style's dark card, and its alpha over a backdrop, on a layered
// widget and opaque.
constexpr COLORREF kGlassCard = RGB(0x1F, 0x24, 0x2B);
constexpr BYTE kGlassCardOverBackdrop = 70;
constexpr BYTE kGlassCardLayered = 214;
constexpr ArgbColor kGlassCardStroke = 0x24FFFFFF;

constexpr COLORREF kSolidBorderDark = RGB(0x34, 0x40, 0x3A);
constexpr COLORREF kSolidBorderLight = RGB(0xD6, 0xD2, 0xC8);
constexpr COLORREF kSkyBorder = RGB(0x3C, 0x3E, 0x50);

constexpr ArgbColor kWhite = 0xFFFFFFFF;

struct StyleName {
    WidgetStyle style;
    std::string_view name;
};
constexpr StyleName kStyleNames[] = {
    {WidgetStyle::Sky, "sky"}, {WidgetStyle::Glass, "glass"}, {WidgetStyle::Solid, "solid"}};

struct MenuStyleItem {
    UINT id;
    WidgetStyle style;
    const wchar_t *text;
};
constexpr MenuStyleItem kMenuStyles[] = {{kWidgetMenuSky, WidgetStyle::Sky, L"Sky"},
                                         {kWidgetMenuGlass, WidgetStyle::Glass, L"Glass"},
                                         {kWidgetMenuSolid, WidgetStyle::Solid, L"Solid (follows theme)"}};

// Only the leading decimal digits of a value count, as with every number in
// the display map.
int ParsePercent(std::wstring_view text)
{
    // wcstol reads up to a terminating null, which a string_view need not have, so the text is
    // copied first.
    const std::wstring copy(text);
    const long value = std::wcstol(copy.c_str(), nullptr, 10);
    // Text without leading digits gives 0 and huge numbers stop at 100000. Both lie outside 75 to
    // 200, so EffectiveScale turns them into 100 percent.
    return static_cast<int>(std::clamp<long>(value, -1, 100000));
}

} // namespace

WidgetStyle ParseWidgetStyle(std::string_view text)
{
    // The match is exact and case-sensitive: "glass" gives Glass, while "Glass" or an empty name
    // falls through to Sky.
    for (const StyleName &entry : kStyleNames) {
        if (entry.name == text)
            return entry.style;
    }
    return WidgetStyle::Sky;
}

std::string_view WidgetStyleName(WidgetStyle style)
{
    for (const StyleName &entry : kStyleNames) {
        if (entry.style == style)
            return entry.name;
    }
    return "sky";
}

// The table is filled by position, so a field added to or moved in WidgetConfig must be matched in
// each row. It is built on the first call, and callers get a copy they may keep or change.
std::optional<WidgetConfig> WidgetConfigFor(std::string_view id)
{
    // id, width, height, pad, layered, styleable, x value, y value, default
    // offset x, y, offset scaled, timer.
    static const WidgetConfig kConfigs[] = {
        {std::string(kNextPrayerWidgetId), 300, 156, 0, false, true, L"FloatingX", L"FloatingY", -340, 100, false,
         1000},
        {std::string(kPillWidgetId), 264, 52, 10, true, true, L"Widget_pill_X", L"Widget_pill_Y", -330, 290, true,
         1000},
        {std::string(kRingWidgetId), 176, 176, 0, false, true, L"Widget_ring_X", L"Widget_ring_Y", -540, 100, true,
         1000},
        {std::string(kHijriWidgetId), 300, 140, 0, false, true, L"Widget_hijri_X", L"Widget_hijri_Y", -330, 380,
         true, 30000},
        {std::string(kWallTextWidgetId), 460, 200, 0, true, false, L"Widget_wall_text_X", L"Widget_wall_text_Y",
         -920, 380, true, 250},
    };
    for (const WidgetConfig &config : kConfigs) {
        if (config.id == id)
            return config;
    }
    return std::nullopt;
}

int EffectiveScale(UINT windowDpi, std::wstring_view widgetScale)
{
    int percent = ParsePercent(widgetScale);
    if (percent < kMinimumScalePercent || percent > kMaximumScalePercent)
        percent = kDefaultScalePercent;
    // MulDiv multiplies in 64 bits and rounds to nearest. 144 DPI at "125" gives 180, and at "300"
    // stays 144 because the percentage was replaced by 100.
    return MulDiv(static_cast<int>(windowDpi), percent, 100);
}

SIZE WidgetPixelSize(const WidgetConfig &config, int dpi)
{
    // The pad counts twice, once for each side. The pill's 264 by 52 with pad 10 becomes 284 by 72
    // dips, and 426 by 108 pixels at 144 DPI.
    return SIZE{MulDiv(static_cast<int>(config.width + 2 * config.pad), dpi, 96),
                MulDiv(static_cast<int>(config.height + 2 * config.pad), dpi, 96)};
}

POINT WidgetStartPoint(const WidgetConfig &config, const SavedWidgetPosition &saved, const RECT &mainWindow,
                       UINT mainWindowDpi)
{
    // Passing 96 makes the MulDiv below change nothing, so an unscaled offset stays in pixels.
    // With the main window's right edge at 1000 and 144 DPI, the ring's -540 becomes -810 and x is
    // 190, while the next prayer widget's -340 gives 660.
    const int offsetDpi = config.offsetScaled ? static_cast<int>(mainWindowDpi) : 96;
    return POINT{saved.x.value_or(mainWindow.right + MulDiv(config.defaultOffsetX, offsetDpi, 96)),
                 saved.y.value_or(mainWindow.top + MulDiv(config.defaultOffsetY, offsetDpi, 96))};
}

POINT ClampIntoWorkArea(POINT point, SIZE size, const RECT &workArea)
{
    const auto clamp = [](LONG value, LONG low, LONG high, LONG extent) {
        // The inner max keeps the upper bound from falling below the lower one when the popup is
        // larger than the area. In an area from 0 to 1920, x 1800 with width 450 moves to 1470.
        // With width 2500 the bound would be -580, is raised to 0, and x becomes 0.
        return std::min(std::max(value, low), std::max(low, high - extent));
    };
    return POINT{clamp(point.x, workArea.left, workArea.right, size.cx),
                 clamp(point.y, workArea.top, workArea.bottom, size.cy)};
}

float WindowProgress(int64_t nowMs, int64_t windowStartMs, int64_t nextMs)
{
    // Rejecting an end at or before the start also keeps the divisor below positive.
    if (windowStartMs <= 0 || nextMs <= windowStartMs || nowMs < windowStartMs)
        return -1;
    // The subtraction is done in 64-bit integers because a float cannot hold millisecond
    // timestamps exactly. Start 1000, next 5000 and now 2000 give 0.25; a time past the next
    // prayer is held at 1.
    const float share = static_cast<float>(nowMs - windowStartMs) / static_cast<float>(nextMs - windowStartMs);
    return std::clamp(share, 0.0f, 1.0f);
}

WidgetStyleEffects DecideWidgetStyle(WidgetStyle style, bool layered, bool backdropSupported, bool glassWasActive,
                                     bool paletteDark)
{
    WidgetStyleEffects effects;
    if (layered)
        return effects;
    // Glass chosen on a system without backdrops counts as not active: no backdrop is asked for,
    // yet the border still follows the chosen style below.
    const bool glass = style == WidgetStyle::Glass && backdropSupported;
    // Going from active glass to Solid passes here with glass false, so margin 0, no backdrop and
    // a light frame undo the earlier calls. Going from Sky to Solid skips the block.
    if (glass || glassWasActive) {
        effects.frameCalls = true;
        effects.frameMargin = glass ? -1 : 0;
        effects.backdropType = glass ? kDwmBackdropTransientWindow : kDwmBackdropNone;
        effects.immersiveDark = glass;
    }
    effects.glassActive = glass;
    effects.setBorder = true;
    switch (style) {
    case WidgetStyle::Glass:
        effects.borderColor = kDwmColorDefault;
        break;
    case WidgetStyle::Solid:
        effects.borderColor = paletteDark ? kSolidBorderDark : kSolidBorderLight;
        break;
    case WidgetStyle::Sky:
        effects.borderColor = kSkyBorder;
        break;
    }
    return effects;
}

WidgetCardLook CardLook(WidgetStyle style, bool glassActive, bool layered, const HostPalette &palette)
{
    WidgetCardLook look;
    if (style == WidgetStyle::Solid) {
        look.fill = ArgbFromColorRef(palette.card, 255);
        if (layered)
            look.stroke = palette.hairline_strong;
        return look;
    }
    // The order matters: over a live backdrop the card is thin (70) so the blur shows, a layered
    // popup without one gets 214, and a plain window has nothing to show through and is opaque.
    const BYTE alpha = glassActive ? kGlassCardOverBackdrop : layered ? kGlassCardLayered : 255;
    look.fill = ArgbFromColorRef(kGlassCard, alpha);
    if (layered)
        look.stroke = kGlassCardStroke;
    return look;
}

WidgetInk InkFor(WidgetStyle style, const HostPalette &palette, BYTE secondaryAlpha)
{
    // Solid takes its colours from the palette at full opacity, so secondaryAlpha has no effect on
    // it.
    if (style == WidgetStyle::Solid) {
        return WidgetInk{ArgbFromColorRef(palette.text, 255), ArgbFromColorRef(palette.text2, 255),
                         ArgbFromColorRef(palette.highlight, 255)};
    }
    return WidgetInk{kWhite, WithAlpha(kWhite, secondaryAlpha), kGold};
}

std::vector<WidgetMenuEntry> WidgetMenu(bool styleable, WidgetStyle style, bool alwaysOnTop, bool locked)
{
    std::vector<WidgetMenuEntry> menu;
    menu.push_back({kWidgetMenuOpen, L"Open Miqvera", false, {}});
    // A default entry has id 0, no text and no submenu, which makes it a separator.
    menu.push_back({});
    if (styleable) {
        // This entry also has id 0, but its text and submenu set it apart from a separator. The
        // parent is no command; the choices inside carry the ids that MenuStyle maps back to
        // styles.
        WidgetMenuEntry styles{0, L"Style", false, {}};
        for (const MenuStyleItem &item : kMenuStyles)
            styles.submenu.push_back({item.id, item.text, item.style == style, {}});
        menu.push_back(std::move(styles));
    }
    menu.push_back({kWidgetMenuKeepOnTop, L"Keep on top", alwaysOnTop, {}});
    menu.push_back({kWidgetMenuLock, L"Lock position", locked, {}});
    menu.push_back({});
    menu.push_back({kWidgetMenuSettings, L"Widget settings\u2026", false, {}});
    menu.push_back({kWidgetMenuHide, L"Hide widget", false, {}});
    return menu;
}

std::optional<WidgetStyle> MenuStyle(UINT id)
{
    for (const MenuStyleItem &item : kMenuStyles) {
        if (item.id == id)
            return item.style;
    }
    return std::nullopt;
}

// The lock wins over Alt: a locked wall text stays click-through even while Alt is held.
bool WallTextClickThrough(bool locked, bool altDown) { return locked || !altDown; }

float WidgetView::Progress() const
{
    return WindowProgress(nowMs, Int64(display_map::kWindowStartTimeMillis),
                          Int64(display_map::kNextPrayerTimeMillis));
}

std::wstring WidgetView::Time(int64_t millis) const
{
    const std::optional<SYSTEMTIME> local = LocalTimeOfMillis(millis);
    if (!local)
        return kNoTimeText;
    // The dash covers both failures: an instant with no local time above, and a format that yields
    // no text here.
    const std::wstring text = FormatClockTime(*local, Value(display_map::kTimeFormat24h));
    return text.empty() ? std::wstring(kNoTimeText) : text;
}

HostPalette WidgetView::Palette() const
{
    return ResolvePalette(IsDarkMode(Value(display_map::kAppThemeMode), appsUseLightTheme), data);
}

HostSkyScene WidgetView::Sky() const { return HostSkyScene(Value(display_map::kSkyScene)); }

WidgetFont UiFont(float emPx, bool bold) { return WidgetFont{kWidgetUiFace, emPx, bold}; }

WidgetFont LightFont(float emPx) { return WidgetFont{kWidgetLightFace, emPx, false}; }

WidgetFont SerifFont(float emPx) { return WidgetFont{SerifFaceName(), emPx, false}; }

WidgetFont ArabicFont(float emPx) { return WidgetFont{ArabicFaceName(), emPx, IsArabicFontLoaded()}; }

std::wstring NextPrayerNameOrProduct(const WidgetView &view)
{
    const std::wstring name = view.Value(display_map::kNextPrayerName);
    return name.empty() ? std::wstring(kProductName) : name;
}

// Widening alpha before the shift avoids moving a high bit into the sign of an int. 0xFFFFFFFF
// with alpha 0x80 becomes 0x80FFFFFF.
ArgbColor WithAlpha(ArgbColor color, BYTE alpha) { return (color & 0x00FFFFFF) | (ArgbColor{alpha} << 24); }

std::wstring UpperCaseText(std::wstring_view text)
{
    // LCMapStringEx fails on a length of zero, so empty text is answered here.
    if (text.empty())
        return std::wstring();
    // The buffer has room for a result longer than the input. The source length is passed
    // explicitly, so the result has no terminating null and resize cuts it to the count returned.
    std::wstring upper(text.size() * 2, L'\0');
    const int written =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                      upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
    // A failed mapping leaves the text in its original case rather than dropping it.
    if (written <= 0)
        return std::wstring(text);
    upper.resize(written);
    return upper;
}

FittedText FitTextToWidth(std::wstring_view text, const WidgetFont &font, float maxWidth, float leastEmPx,
                          const TextMeasurer &measure)
{
    const float width = measure.Width(text, font, 0);
    if (width <= maxWidth)
        return FittedText{std::wstring(text), font};
    // Widths grow about in proportion to the size: try that size first.
    WidgetFont smaller = font;
    // A 20 px text 200 wide with 150 to fill is tried at 15 px. The inner max turns a negative
    // room into zero, and the outer one stops at leastEmPx.
    smaller.emPx = std::max(leastEmPx, std::min(font.emPx, font.emPx * std::max(maxWidth, 0.0f) / width));
    // Hinting and rounding can leave the guess slightly too wide. Eight steps of half a pixel go
    // up to 4 px below it, which bounds the number of measures.
    for (int step = 0; step < kShrinkSteps; ++step) {
        if (measure.Width(text, smaller, 0) <= maxWidth)
            return FittedText{std::wstring(text), smaller};
        if (smaller.emPx <= leastEmPx)
            break;
        smaller.emPx = std::max(leastEmPx, smaller.emPx - kShrinkStepPx);
    }
    // When the loop runs out of steps its last reduction has not been measured yet, so the size is
    // checked once more before anything is cut.
    if (measure.Width(text, smaller, 0) <= maxWidth)
        return FittedText{std::wstring(text), smaller};
    // The longest start of the text that fits with "…" after it.
    const auto cut = [&text](size_t length) {
        // Spaces before the ellipsis are removed: a cut of "Maghrib prayer" after eight characters
        // gives "Maghrib…", not "Maghrib …".
        std::wstring start(text.substr(0, WholeCharactersWithin(text, length)));
        while (!start.empty() && start.back() == L' ')
            start.pop_back();
        return start + kEllipsis;
    };
    size_t low = 0;
    size_t high = text.size();
    while (low < high) {
        // Rounding the middle up guarantees progress. With low 3 and high 4, rounding down would
        // give 3 and low would stay there forever. The search relies on longer starts being wider;
        // if nothing fits beside the ellipsis, low ends at 0.
        const size_t middle = low + (high - low + 1) / 2;
        if (measure.Width(cut(middle), smaller, 0) <= maxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    return FittedText{cut(low), smaller};
}
