#pragma once

#include <QString>

#include <array>
#include <optional>

// The host's five floating desktop widgets, in the order they are restored.
enum class WindowsDesktopWidget { nextPrayer, pill, ring, hijri, wallText };

inline constexpr std::array<WindowsDesktopWidget, 5> kWindowsDesktopWidgets{
    WindowsDesktopWidget::nextPrayer, WindowsDesktopWidget::pill, WindowsDesktopWidget::ring,
    WindowsDesktopWidget::hijri, WindowsDesktopWidget::wallText};

// The id shared with the host ("next_prayer", "pill", "ring", "hijri",
// "wall_text").
QString widgetId(WindowsDesktopWidget widget);
// The wall text has one look only.
bool supportsStyle(WindowsDesktopWidget widget);
// The widget with that id, or nothing.
std::optional<WindowsDesktopWidget> windowsDesktopWidgetFromId(const QString &id);

enum class WindowsWidgetStyle { sky, glass, solid };

QString styleId(WindowsWidgetStyle style);
// The style with that id; sky for anything else.
WindowsWidgetStyle windowsWidgetStyleFromId(const QString &id);

// One widget's settings as the application keeps them.
struct WindowsWidgetState {
    bool visible = false;
    bool alwaysOnTop = false;
    bool locked = false;
    WindowsWidgetStyle style = WindowsWidgetStyle::sky;

    // A copy with the given fields replaced.
    WindowsWidgetState copyWith(std::optional<bool> newVisible = {}, std::optional<bool> newAlwaysOnTop = {},
                                std::optional<bool> newLocked = {},
                                std::optional<WindowsWidgetStyle> newStyle = {}) const;

    friend bool operator==(const WindowsWidgetState &, const WindowsWidgetState &) = default;
};
