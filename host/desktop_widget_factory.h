#pragma once

#include <memory>
#include <string_view>

#include "widget_window.h"

// The widget of an id of kDesktopWidgetIds; null for any other id.
std::unique_ptr<WidgetWindow> MakeDesktopWidget(std::string_view id, WidgetCreateArgs args);
