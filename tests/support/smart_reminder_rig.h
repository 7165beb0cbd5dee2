#pragma once

#include <QTemporaryDir>

#include <memory>

#include "data/repositories/smart_reminder_repository.h"
#include "fake_busy_time_source.h"
#include "fake_calendar_link.h"
#include "preferences/preferences.h"

// A smart-reminder repository over a fake busy-time source and a preferences
// store of its own, and a fake calendar link beside it.
struct SmartReminderRig {
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    std::shared_ptr<SmartReminderRepository> repository = std::make_shared<SmartReminderRepository>(
        std::make_shared<FakeBusyTimeSource>(), SmartReminderRepository::CycleDayTest{},
        SmartReminderRepository::CompletionLookup{}, &preferences);
    std::shared_ptr<FakeCalendarLink> link = std::make_shared<FakeCalendarLink>();
};
