#pragma once

#include <QCoreApplication>

#include "ui/features/desktop/view_models/preferences_model.h"

// Lets the page's detached actions run to their end.
inline void settle(const PreferencesModel &page)
{
    for (int i = 0; i < 1000 && page.busy(); ++i)
        QCoreApplication::processEvents();
}
