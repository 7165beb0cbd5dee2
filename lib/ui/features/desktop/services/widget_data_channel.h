#pragma once

#include <QCoroTask>

#include "ui/features/desktop/services/windows_tray_channel.h"

// Every writer of display data for the tray, flyout and desktop widgets sends
// it through here.
class WidgetDataChannel {
public:
    WidgetDataChannel() = delete;

    static QCoro::Task<> save(DisplayMap map) { return WindowsTrayChannel::update(std::move(map)); }
};
