#pragma once

#include <QCoreApplication>

#include "../theme/recording_crash_backend.h"
#include "../tracking/tracking_fixture.h"
#include "data/services/refresh_service.h"
#include "data/services/widgets/prayer_widget_sync.h"
#include "data/services/widgets/widget_marks.h"
#include "recording_widget_storage.h"

// Where the widget tests' city is.
constexpr double kLondonLat = 51.5074;
constexpr double kLondonLng = -0.1278;

// The tracking engine with the widget sync over a recording widget storage,
// and the refresh signals the sync raises, in order.
class WidgetSyncTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        storage = std::make_shared<RecordingWidgetStorage>();
        sync = std::make_shared<PrayerWidgetSync>(storage, streaks, locator.get<PrayerWindowRepository>(),
                                                  preferences.get(), time);
        for (const char *name : {"analytics", "progress", "home"}) {
            QObject::connect(RefreshService::instance().getRefreshStream(name), &RefreshStream::refreshed, &receiver,
                             [this, name]() { refreshed << name; });
        }
    }
    void TearDown() override
    {
        StreakRepository::setMarksChangedHook({});
        TrackingTest::TearDown();
    }

    // Lets queued refresh signals and un-awaited work finish.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    std::shared_ptr<RecordingWidgetStorage> storage;
    std::shared_ptr<PrayerWidgetSync> sync;
    QObject receiver;
    QStringList refreshed;
};
