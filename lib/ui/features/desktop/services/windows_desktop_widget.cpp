/*
 * Translates the desktop widgets and their styles to and from the text ids used with the host and
 * in the preferences. Two constant tables hold the ids: going from enum to id indexes a table
 * directly, and going back searches it. An unknown widget id gives nothing, while an unknown style
 * id gives sky.
 */
#include "ui/features/desktop/services/windows_desktop_widget.h"

namespace {

struct WidgetEntry {
    WindowsDesktopWidget widget;
    const char *id;
    bool supportsStyle;
};

// The rows must stand in the enum's order, because entryOf uses the enum value as the index: ring
// is 2 and finds the third row.
constexpr WidgetEntry kWidgetEntries[] = {
    {WindowsDesktopWidget::nextPrayer, "next_prayer", true}, {WindowsDesktopWidget::pill, "pill", true},
    {WindowsDesktopWidget::ring, "ring", true},              {WindowsDesktopWidget::hijri, "hijri", true},
    {WindowsDesktopWidget::wallText, "wall_text", false},
};

struct StyleEntry {
    WindowsWidgetStyle style;
    const char *id;
};

// Same rule as above: styleId indexes by enum value, so glass, value 1, must be the second row.
constexpr StyleEntry kStyleEntries[] = {
    {WindowsWidgetStyle::sky, "sky"}, {WindowsWidgetStyle::glass, "glass"}, {WindowsWidgetStyle::solid, "solid"}};

const WidgetEntry &entryOf(WindowsDesktopWidget widget) { return kWidgetEntries[static_cast<int>(widget)]; }

} // namespace

QString widgetId(WindowsDesktopWidget widget) { return QString::fromLatin1(entryOf(widget).id); }

bool supportsStyle(WindowsDesktopWidget widget) { return entryOf(widget).supportsStyle; }

std::optional<WindowsDesktopWidget> windowsDesktopWidgetFromId(const QString &id)
{
    for (const WidgetEntry &entry : kWidgetEntries) {
        if (id == QLatin1String(entry.id))
            return entry.widget;
    }
    return std::nullopt;
}

QString styleId(WindowsWidgetStyle style) { return QString::fromLatin1(kStyleEntries[static_cast<int>(style)].id); }

WindowsWidgetStyle windowsWidgetStyleFromId(const QString &id)
{
    for (const StyleEntry &entry : kStyleEntries) {
        if (id == QLatin1String(entry.id))
            return entry.style;
    }
    return WindowsWidgetStyle::sky;
}

// An empty argument keeps the present value. On a visible, unlocked sky widget, copyWith({}, true)
// changes alwaysOnTop alone.
WindowsWidgetState WindowsWidgetState::copyWith(std::optional<bool> newVisible, std::optional<bool> newAlwaysOnTop,
                                                std::optional<bool> newLocked,
                                                std::optional<WindowsWidgetStyle> newStyle) const
{
    return {newVisible.value_or(visible), newAlwaysOnTop.value_or(alwaysOnTop), newLocked.value_or(locked),
            newStyle.value_or(style)};
}
