#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop_widget.h"
#include "display_map.h"
#include "host_palette.h"
#include "host_sky.h"

// The floating widgets' rules, worked out here and applied by WidgetWindow:
// configuration, placement, scale, progress, styles and the menu. Sizes are
// dips (1/96 inch) unless they say pixels.

// The fixed description of one widget.
struct WidgetConfig {
    std::string id;
    UINT width = 0;  // content, dip
    UINT height = 0; // content, dip
    UINT pad = 0;    // transparent margin on every side (room for a shadow), dip
    bool layered = false;
    bool styleable = true;
    std::wstring xValueName; // registry values of the saved left and top edge
    std::wstring yValueName;
    int defaultOffsetX = 0; // from the main window's right edge, dip
    int defaultOffsetY = 0; // from the main window's top edge, dip
    // The default offsets follow the main window's DPI; when false they are
    // pixels.
    bool offsetScaled = true;
    UINT timerIntervalMs = 1000;
};

// The configuration of an id of kDesktopWidgetIds; absent for other ids.
std::optional<WidgetConfig> WidgetConfigFor(std::string_view id);

inline constexpr wchar_t kWidgetClassName[] = L"MiqveraDesktopWidget";
inline constexpr wchar_t kWidgetTitle[] = L"Miqvera prayer widget";
inline constexpr UINT_PTR kWidgetTimerId = 1;

// The DPI the widget is drawn at: the monitor's DPI times the user's
// "widget_scale" percentage, which counts only from 75 to 200 (else 100).
int EffectiveScale(UINT windowDpi, std::wstring_view widgetScale);
// The popup's size in pixels at a DPI, the margin included.
SIZE WidgetPixelSize(const WidgetConfig &config, int dpi);

// Where the popup's top-left corner goes before it exists: the saved edges,
// each on its own, or the default offsets from the main window.
struct SavedWidgetPosition {
    std::optional<int> x;
    std::optional<int> y;
};
POINT WidgetStartPoint(const WidgetConfig &config, const SavedWidgetPosition &saved, const RECT &mainWindow,
                       UINT mainWindowDpi);
// Pushed into a work area; a popup larger than it sticks to its left or top
// edge.
POINT ClampIntoWorkArea(POINT point, SIZE size, const RECT &workArea);

// The share of the current prayer window gone, 0..1; -1 when there is no
// window under way (no start, the next prayer not after it, or a start
// still to come).
float WindowProgress(int64_t nowMs, int64_t windowStartMs, int64_t nextMs);

// What a style asks of the window manager. Glass only takes effect where
// Windows has backdrops; the frame calls are also made when leaving glass,
// to undo them.
struct WidgetStyleEffects {
    bool frameCalls = false;
    int frameMargin = 0;      // -1 for glass, 0 otherwise
    DWORD backdropType = 0;   // transient window for glass, none otherwise
    bool immersiveDark = false;
    bool glassActive = false; // the new state
    bool setBorder = false;   // layered widgets take no window-manager effect
    DWORD borderColor = 0;    // a colour reference, or the system's default
};
WidgetStyleEffects DecideWidgetStyle(WidgetStyle style, bool layered, bool backdropSupported, bool glassWasActive,
                                     bool paletteDark);

// The card under the glass and solid styles.
struct WidgetCardLook {
    ArgbColor fill = 0;
    std::optional<ArgbColor> stroke; // 1 px, layered widgets only
};
WidgetCardLook CardLook(WidgetStyle style, bool glassActive, bool layered, const HostPalette &palette);

// The text colours of the sky and glass styles, and of solid from the
// palette.
struct WidgetInk {
    ArgbColor primary = 0;
    ArgbColor secondary = 0;
    ArgbColor accent = 0;
};
WidgetInk InkFor(WidgetStyle style, const HostPalette &palette, BYTE secondaryAlpha);

// The context menu, and the ids RunMenuCommand takes.
inline constexpr UINT kWidgetMenuOpen = 1;
inline constexpr UINT kWidgetMenuHide = 2;
inline constexpr UINT kWidgetMenuKeepOnTop = 3;
inline constexpr UINT kWidgetMenuLock = 4;
inline constexpr UINT kWidgetMenuSettings = 5;
inline constexpr UINT kWidgetMenuSky = 6;
inline constexpr UINT kWidgetMenuGlass = 7;
inline constexpr UINT kWidgetMenuSolid = 8;

// An entry: a command, a separator (id 0, no text) or a submenu.
struct WidgetMenuEntry {
    UINT id = 0;
    std::wstring text;
    bool checked = false;
    std::vector<WidgetMenuEntry> submenu;
};
std::vector<WidgetMenuEntry> WidgetMenu(bool styleable, WidgetStyle style, bool alwaysOnTop, bool locked);
// The style a menu id chooses; absent for ids that are not styles.
std::optional<WidgetStyle> MenuStyle(UINT id);

// The wall text lets the mouse through unless it is unlocked and Alt is
// held, when it can be dragged and right-clicked.
bool WallTextClickThrough(bool locked, bool altDown);

// Everything a widget's picture is made from: its merged data, the time and
// its state. Painters and layouts read the data only through it.
struct WidgetView {
    const DisplayMap &data;
    int64_t nowMs = 0;
    WidgetStyle style = WidgetStyle::Sky;
    bool glassActive = false;
    bool layered = false;
    bool locked = false;
    bool altDown = false;
    // Windows' AppsUseLightTheme, for the "system" theme mode.
    std::optional<DWORD> appsUseLightTheme;

    std::wstring Value(std::string_view key) const { return DisplayValue(data, key); }
    int64_t Int64(std::string_view key) const { return DisplayInt64(data, key); }
    float Progress() const;
    // An instant as a clock time in the data's format; "—" for 0 or less.
    std::wstring Time(int64_t millis) const;
    HostPalette Palette() const;
    HostSkyScene Sky() const;
};

// The widgets' texts: what, in which face, where and how. x is the left
// edge, the centre or the right edge by the alignment; y is the top.
struct WidgetFont {
    std::wstring family;
    float emPx = 0;
    bool bold = false;
};

enum class WidgetTextAlign { Left = 0, Center = 1, Right = 2 };

struct WidgetText {
    WidgetText() = default;
    WidgetText(std::wstring text, WidgetFont font, ArgbColor color, float x, float y,
               WidgetTextAlign align = WidgetTextAlign::Left, float tracking = 0)
        : text(std::move(text)), font(std::move(font)), color(color), x(x), y(y), align(align), tracking(tracking)
    {
    }

    std::wstring text;
    WidgetFont font;
    ArgbColor color = 0;
    float x = 0;
    float y = 0;
    WidgetTextAlign align = WidgetTextAlign::Left;
    float tracking = 0;
    // Drawn over a grey halo (the wall text and the ring's name on a sky).
    std::optional<BYTE> haloAlpha;
    BYTE haloGrey = 0;
};

// Text widths and ascents as GDI+ gives them; tests give fixed ones.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float Width(std::wstring_view text, const WidgetFont &font, float tracking) const = 0;
    virtual float Ascent(const WidgetFont &font) const = 0;
};

// A text made to fit a width: drawn smaller, down to a least size, and when
// that is not enough cut with "…" at the least size. The work is bounded:
// a few measures to shrink, then a halving search for the cut.
struct FittedText {
    std::wstring text;
    WidgetFont font;
};
FittedText FitTextToWidth(std::wstring_view text, const WidgetFont &font, float maxWidth, float leastEmPx,
                          const TextMeasurer &measure);

// The faces of the widgets.
inline constexpr wchar_t kWidgetUiFace[] = L"Segoe UI";
inline constexpr wchar_t kWidgetLightFace[] = L"Segoe UI Light";
WidgetFont UiFont(float emPx, bool bold = false);
WidgetFont LightFont(float emPx);
WidgetFont SerifFont(float emPx);
// Bold when the private Arabic face loaded, regular with the stand-in.
WidgetFont ArabicFont(float emPx);

// Shapes of the layouts, in pixels.
struct WidgetRectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// A thin rounded bar: the whole track, and its filled share from the left.
struct WidgetBar {
    WidgetRectF track;
    float radius = 0;
    ArgbColor trackColor = 0;
    float fillWidth = 0;
    ArgbColor fillColor = 0;
};

// Upper case in the invariant locale.
std::wstring UpperCaseText(std::wstring_view text);

// The name shown for the next prayer: "Miqvera" when none is known.
std::wstring NextPrayerNameOrProduct(const WidgetView &view);

ArgbColor WithAlpha(ArgbColor color, BYTE alpha);
