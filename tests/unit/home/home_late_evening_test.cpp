#include <QCoreApplication>

#include "../prayer/scoped_time_zone.h"
#include "home_model_fixture.h"
#include "data/repositories/prayer_window_repository.h"
#include "domain/models/prayer_day_times.h"
#include "ui/core/high_latitude_note.h"
#include "ui/features/home/view_models/home_screen_model.h"

// Days whose Isha falls after local midnight (the Sun never gets far enough
// below the horizon, so the high-latitude rule puts Isha in the middle of the
// night) and an ordinary day, read by the phone home at the moments a user
// meets them: morning, afternoon, after midnight and after Isha.

namespace {

struct LateEveningPlace {
    const char *name;
    const char *zone;
    double latitude;
    double longitude;
    QDate date;
    // Isha of the date falls on the next calendar date.
    bool ishaAfterMidnight;
};

const LateEveningPlace kLateEveningPlaces[] = {
    {"London", "Europe/London", 51.5074, -0.1278, QDate(2027, 6, 21), true},
    {"Ushuaia", "America/Argentina/Ushuaia", -54.8019, -68.3030, QDate(2027, 12, 18), true},
    {"Tromso", "Europe/Oslo", 69.6492, 18.9553, QDate(2027, 6, 21), true},
    {"Cairo", "Africa/Cairo", 30.0444, 31.2357, QDate(2027, 6, 21), false},
};

class LateEveningHomeTest : public HomeScreenModelTest {
protected:
    // The place as the user's own, its days calculated with the Muslim World
    // League's method (MWL).
    void settle(const LateEveningPlace &place)
    {
        preferences->setString("user_city", place.name);
        preferences->setString("user_country", "Elsewhere");
        preferences->setInt("prayer_calculation_method", 3);
        const QString key = QString::fromLatin1(place.name) + "_Elsewhere";
        preferences->setDouble("city_lat_" + key, place.latitude);
        preferences->setDouble("city_lng_" + key, place.longitude);
    }
    PrayerDayMap day(const LateEveningPlace &place, QDate date)
    {
        return runTask(locator.get<PrayerTimesRepository>()->fetchDay(place.name, "Elsewhere", date));
    }
    HomeScreenModel &showAt(const QDateTime &moment)
    {
        // The shown screen goes first: its clock would tick through the jump.
        screen.reset();
        setNow(moment);
        screen = std::make_unique<HomeScreenModel>(screenDependencies(opened, appMode));
        runTask(screen->vm()->load());
        QCoreApplication::processEvents();
        return *screen;
    }
    QString currentPrayer() const
    {
        const int index = screen->vm()->currentIndex();
        return index < 0 ? QString() : screen->vm()->days().first().slots_.value(index).name;
    }
};

} // namespace

TEST_F(LateEveningHomeTest, TheHomeOffersThePrayerWhoseWindowHoldsNow)
{
    for (const LateEveningPlace &place : kLateEveningPlaces) {
        SCOPED_TRACE(place.name);
        ScopedTimeZone zone(place.zone);
        preferences->clear();
        settle(place);
        const PrayerDayMap evening = day(place, place.date);
        const PrayerDayMap morning = day(place, place.date.addDays(1));
        const QDateTime isha = prayer_day_times::require(evening, "isha");
        const QDateTime nextFajr = prayer_day_times::require(morning, "fajr");
        ASSERT_EQ(isha.date() == place.date.addDays(1), place.ishaAfterMidnight) << qPrintable(isha.toString());

        // Morning, after sunrise: Fajr's window has closed, nothing later
        // has begun (an Isha read on the day's own date would have).
        showAt(QDateTime(place.date, QTime(9, 0)));
        // Such a day says which rule gave its times.
        EXPECT_EQ(screen->ruleNote(), highLatitudeNote(highLatitudeRule(evening)));
        EXPECT_EQ(screen->ruleNote().isEmpty(), !place.ishaAfterMidnight);
        EXPECT_EQ(currentPrayer(), "Fajr");
        EXPECT_EQ(screen->dayBadge(), "salawat");
        EXPECT_EQ(states(), (QStringList{"missed", "upcoming", "upcoming", "upcoming", "upcoming"}));

        // Afternoon: Dhuhr is the one to mark; the evening is still ahead.
        const QDateTime dhuhr = prayer_day_times::require(evening, "dhuhr");
        showAt(dhuhr.addSecs(20 * 60));
        EXPECT_EQ(currentPrayer(), "Dhuhr");
        EXPECT_EQ(screen->markText(), "Mark Dhuhr");
        EXPECT_EQ(states(), (QStringList{"missed", "current", "upcoming", "upcoming", "upcoming"}));
        EXPECT_EQ(screen->vm()->nextName(), "Asr");

        // After midnight, before an Isha that falls after it: still the
        // evening of the day, Maghrib to mark and Isha next.
        const QDateTime afterMidnight(place.date.addDays(1), QTime(0, 0, 30));
        if (place.ishaAfterMidnight && afterMidnight < isha) {
            showAt(afterMidnight);
            EXPECT_EQ(screen->vm()->days().first().date, place.date);
            EXPECT_EQ(currentPrayer(), "Maghrib");
            EXPECT_EQ(screen->markText(), "Mark Maghrib");
            EXPECT_EQ(screen->vm()->nextName(), "Isha");
            EXPECT_EQ(screen->vm()->nextTime(), isha);
            const PrayerWindowRepository windows(preferences.get(), time);
            EXPECT_EQ(windows.canMarkPrayer("Maghrib", afterMidnight).reason, "Within prayer window");
            EXPECT_EQ(windows.getEffectivePrayerDate("Maghrib", afterMidnight), place.date.startOfDay());
            EXPECT_EQ(windows.canMarkPrayer("Isha", afterMidnight).reason, "Prayer time has not arrived yet");
        }

        // After Isha: Isha until the next Fajr, then that Fajr.
        const QDateTime afterIsha = isha.addSecs(30);
        showAt(afterIsha);
        if (afterIsha < nextFajr) {
            EXPECT_EQ(screen->vm()->days().first().date, place.date);
            EXPECT_EQ(currentPrayer(), "Isha");
            EXPECT_EQ(screen->markText(), "Mark Isha");
            EXPECT_EQ(states(), (QStringList{"missed", "missed", "missed", "missed", "current"}));
            EXPECT_EQ(screen->vm()->nextTime(), nextFajr);
        } else {
            EXPECT_EQ(screen->vm()->days().first().date, place.date.addDays(1));
            EXPECT_EQ(currentPrayer(), "Fajr");
            EXPECT_EQ(screen->markText(), "Mark Fajr");
        }
        // The windows read the day the home shows, to the minute it holds.
        const PrayerWindowRepository windows(preferences.get(), time);
        EXPECT_EQ(windows.getCurrentPrayerName(), currentPrayer());
    }
}

TEST_F(LateEveningHomeTest, MarkingTheLateEveningCountsForItsDay)
{
    const LateEveningPlace &london = kLateEveningPlaces[0];
    ScopedTimeZone zone(london.zone);
    preferences->clear();
    settle(london);
    const QDateTime afterMidnight(london.date.addDays(1), QTime(0, 30));
    showAt(afterMidnight);
    ASSERT_EQ(currentPrayer(), "Maghrib");

    const MarkResult marked = runTask(screen->vm()->toggleMark(3));
    EXPECT_TRUE(marked.success) << qPrintable(marked.message);
    const QMap<QString, bool> evening =
        runTask(locator.get<StreakRepository>()->getPrayerCompletionForDate(london.date.startOfDay()));
    EXPECT_TRUE(evening.value("Maghrib"));
    const QMap<QString, bool> newDay =
        runTask(locator.get<StreakRepository>()->getPrayerCompletionForDate(afterMidnight.date().startOfDay()));
    EXPECT_FALSE(newDay.value("Maghrib"));
    EXPECT_TRUE(screen->vm()->days().first().slots_[3].done);
}

TEST_F(LateEveningHomeTest, APlaceThatCannotBeLoadedNeverShowsOrAlertsThePreviousPlacesTimes)
{
    // London is loaded and its alerts planned; then the user picks a place
    // whose day cannot be had (offline, or no timetable row for the day).
    HomeScreenModel &home = showAt(QDateTime(today(), QTime(9, 0)));
    ASSERT_TRUE(home.hasDay());
    followUps->plans.clear();
    preferences->setString("prayer_times_cache", "{}");
    preferences->setString("user_city", "Colombo District");
    preferences->setString("user_country", "Sri Lanka");
    failingDays = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};

    runTask(home.vm()->load());
    QCoreApplication::processEvents();
    EXPECT_FALSE(home.hasDay());
    EXPECT_TRUE(home.vm()->pastDays().isEmpty());
    EXPECT_EQ(home.vm()->city(), "Colombo District");
    EXPECT_FALSE(home.errorText().isEmpty());
    // The plan is made again for the chosen place, which has no days: the
    // previous place's alerts are gone with it.
    EXPECT_EQ(followUps->plans, QList<bool>{true});
    EXPECT_FALSE(preferences->containsKey("prayer_times_cache"));

    // Back to a place that loads: its days again.
    failingDays.clear();
    preferences->setString("user_city", "London");
    preferences->setString("user_country", "United Kingdom");
    runTask(home.vm()->load());
    EXPECT_TRUE(home.hasDay());
    EXPECT_EQ(home.vm()->city(), "London");
}

TEST_F(LateEveningHomeTest, APolarNightShowsNoSunriseAndNoDaylightSky)
{
    const LateEveningPlace tromso{"Tromso", "Europe/Oslo", 69.6492, 18.9553, QDate(2027, 12, 15), false};
    ScopedTimeZone zone(tromso.zone);
    preferences->clear();
    settle(tromso);
    HomeScreenModel &home = showAt(QDateTime(tromso.date, QTime(12, 40)));
    EXPECT_EQ(home.ruleNote(), highLatitudeNote(kNearestLatitudeRule));
    for (const QVariantMap &row : home.timeline()->rows()) {
        if (row.value("sunrise").toBool()) {
            EXPECT_EQ(row.value("time").toString(), "—");
        }
    }
    EXPECT_NE(home.vm()->skyState(), HomeSkyState::dhuhr);
    EXPECT_NE(home.vm()->skyState(), HomeSkyState::asr);
}
