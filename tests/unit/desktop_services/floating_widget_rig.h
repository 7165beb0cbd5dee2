#pragma once

#include <QTemporaryDir>

#include "fake_host.h"
#include "preferences/preferences.h"
#include "ui/features/desktop/services/windows_floating_widget_service.h"

// The floating-widget service over a preferences store of its own, talking to
// a fake host over an in-process link.
struct FloatingWidgetRig {
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    engine::InProcessMessengerLink link;
    HostChannels channels{link.appSide()};
    FakeHost host{link};
    WindowsFloatingWidgetService service{&channels, &preferences};
};
