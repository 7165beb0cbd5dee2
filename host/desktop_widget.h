#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "display_map.h"

// The five floating widgets' ids, on the widget channel and in their events,
// in the order the main window makes them.
inline constexpr std::string_view kNextPrayerWidgetId = "next_prayer";
inline constexpr std::string_view kPillWidgetId = "pill";
inline constexpr std::string_view kRingWidgetId = "ring";
inline constexpr std::string_view kHijriWidgetId = "hijri";
inline constexpr std::string_view kWallTextWidgetId = "wall_text";
inline constexpr std::string_view kDesktopWidgetIds[] = {kNextPrayerWidgetId, kPillWidgetId, kRingWidgetId,
                                                         kHijriWidgetId, kWallTextWidgetId};

enum class WidgetStyle { Sky = 0, Glass = 1, Solid = 2 };

// "glass" and "solid" (exact); every other text is the sky.
WidgetStyle ParseWidgetStyle(std::string_view text);
// "sky", "glass" or "solid".
std::string_view WidgetStyleName(WidgetStyle style);

// What a widget tells the application: the user hid it, changed one of its
// settings, or asked for the settings page.
inline constexpr std::string_view kWidgetEventHidden = "hidden";
inline constexpr std::string_view kWidgetEventChanged = "changed";
inline constexpr std::string_view kWidgetEventOpenSettings = "openSettings";
inline constexpr std::string_view kWidgetKeyAlwaysOnTop = "alwaysOnTop";
inline constexpr std::string_view kWidgetKeyLocked = "locked";
inline constexpr std::string_view kWidgetKeyStyle = "style";

// A setting's new value: on-top and lock as a bool, the style as its name.
// "hidden" and "openSettings" carry an empty key and false.
using WidgetEventValue = std::variant<bool, std::string>;
using WidgetEventCallback = std::function<void(const std::string &id, const std::string &event,
                                               const std::string &key, const WidgetEventValue &value)>;

// A floating desktop widget as the main window drives it: the widget
// channel's methods and the display data pushed with the tray's "update".
// Nothing of it is stored but its position; the application sends the rest
// again after every start.
class DesktopWidget {
public:
    virtual ~DesktopWidget() = default;

    virtual const std::string &id() const = 0;
    // Events are dropped while no callback is set.
    virtual void SetEventCallback(WidgetEventCallback callback) = 0;

    // Shown: its window is made and placed on first use, and repaints on its
    // timer; hidden: the window stays where it is, without a timer.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetAlwaysOnTop(bool onTop) = 0;
    virtual void SetLocked(bool locked) = 0;
    // A widget that cannot be styled stays sky.
    virtual void SetStyle(WidgetStyle style) = 0;
    // Forgets the saved position and goes back to the default place.
    virtual void ResetPosition() = 0;
    // Merges display data; keys not pushed keep their values.
    virtual void Update(const DisplayMap &map) = 0;
};
