#pragma once

#include <QList>
#include <QStringList>

#include "domain/use_cases/desktop_reminder_plan.h"

// The reminders' ids in plan order, to compare whole plans at a glance.
inline QStringList idsOf(const QList<DesktopReminder> &reminders)
{
    QStringList ids;
    for (const DesktopReminder &r : reminders)
        ids << r.id;
    return ids;
}
