#pragma once

#include <QString>

#include <optional>

// The configuration key of a home-screen widget, by its catalogue id. A key
// names the widget's option entries in the preferences and the widget
// storage, so only the widgets that have options are given one: any other
// id (an unknown one, one of a widget without options, a made-up one from
// outside) has no key.
class WidgetConfigKeys {
public:
    static std::optional<QString> forWidgetId(const QString &widgetId);
    static bool isConfigurable(const QString &widgetId) { return forWidgetId(widgetId).has_value(); }
};
