#pragma once

#include "data/services/widgets/widget_background_refresh.h"

class BackgroundTasks;

// The name the widget host starts the background refresh by.
inline constexpr const char *kWidgetRefreshTask = "backgroundCallback";

// The refresh's services for this process, made for it and not taken from
// the locator: the stores of the data folder (opened as start-up opens them
// when this process has not), the backend client (initialised from the
// installation's .env when it is not yet), its own streak repository with
// the neighbours its reads need, the day source with the offline geocoder,
// the widget storage and the two daily texts. Throws when the stores cannot
// be opened.
WidgetRefreshContext openWidgetRefreshContext();

// Registers the refresh with the background tasks under kWidgetRefreshTask;
// it answers true once the pass has run (its failures are its own).
void registerWidgetRefresh(BackgroundTasks &tasks);
