/*
 * Checks when a prayer may be marked, given cached prayer times, a strictness level and a fixed
 * clock. The tests write one day's times as JSON into a temporary preferences store, build a
 * repository on it and ask for verdicts, windows, the current prayer or Islamic midnight.
 * Strictness decides both where Isha ends and whether a mark outside the window is refused or only
 * warned about. Much of the work lies in the hours between midnight and Fajr, which belong to the
 * evening before, and in the days around a clock change.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_printers.h"

#include <optional>

#include "../prayer/scoped_time_zone.h"
#include "data/repositories/prayer_window_repository.h"
#include "fake_time.h"
#include "preferences/preferences.h"

namespace {

const QDate kWindowDay(2026, 3, 2);

// The offset moves the calendar date and keeps the clock time: windowAt(4, 40, 1) is 04:40 on 3
// March, and windowAt(23, 20, -1) is 23:20 on 1 March.
QDateTime windowAt(int hour, int minute, int dayOffset = 0, QDate day = kWindowDay)
{
    return QDateTime(day.addDays(dayOffset), QTime(hour, minute));
}

// The six times of one day as the home screen caches them.
struct DayTimes {
    QTime fajr, sunrise, dhuhr, asr, maghrib, isha;
};
// Islamic midnight between this Maghrib and the next Fajr is 23:20.
const DayTimes kStandardDay{{4, 40}, {6, 0}, {12, 10}, {15, 30}, {18, 0}, {19, 20}};
// A short summer night: midnight between 21:30 and 02:50 falls at 00:10.
const DayTimes kShortNight{{2, 50}, {4, 40}, {13, 0}, {17, 20}, {21, 30}, {23, 10}};

// Times are written as local time without a zone, as in 2026-03-02T04:40:00.000. The reader must
// therefore run in the same time zone as the test.
QString cacheText(QDate day, const DayTimes &t)
{
    QJsonObject cache;
    const std::pair<const char *, QTime> fields[] = {{"fajr", t.fajr},   {"sunrise", t.sunrise}, {"dhuhr", t.dhuhr},
                                                     {"asr", t.asr},     {"maghrib", t.maghrib}, {"isha", t.isha}};
    for (const auto &[key, time] : fields)
        cache.insert(key, QDateTime(day, time).toString(Qt::ISODateWithMs));
    return QString::fromUtf8(QJsonDocument(cache).toJson(QJsonDocument::Compact));
}

class PrayerWindowRepositoryTest : public testing::Test {
protected:
    // Colombo has no clock changes, so in these tests a calendar day is 24 hours long.
    ScopedTimeZone zone{"Asia/Colombo"};
    QTemporaryDir folder;
    // Declared after the folder, so the store is destroyed before the folder is removed.
    Preferences preferences{folder.filePath("preferences.sqlite")};

    // The cache is a single key, so caching another day replaces the one before it.
    void cacheDay(QDate day = kWindowDay, const DayTimes &times = kStandardDay)
    {
        preferences.setString("prayer_times_cache", cacheText(day, times));
    }
};

struct VerdictCase {
    const char *name;
    const char *strictness;
    // Without a value no times are cached at all.
    std::optional<DayTimes> cached;
    const char *prayer;
    QDateTime time;
    const char *reason;
    // In the cases below a flexible verdict always lets the mark through, with a warning if it is
    // early, late or counts for yesterday. A strict verdict sets enforced and never warns. Unknown
    // names, and prayers without times, are let through with neither flag, even in strict mode.
    bool canMark;
    bool enforced;
    bool warning;
    // Left empty where the verdict must carry no such bound.
    std::optional<QDateTime> start = {};
    std::optional<QDateTime> end = {};
};

} // namespace

TEST_F(PrayerWindowRepositoryTest, VerdictsFollowTheWindowsAndTheStrictness)
{
    // A window includes its start and excludes its end: Dhuhr at 12:10 is within, Fajr at 06:00
    // has passed. Strict Isha ends at Islamic midnight, halfway from Maghrib to the next Fajr:
    // 18:00 to 04:40 is 10 h 40 min, and half of that after 18:00 is 23:20. Flexible Isha runs on
    // to Fajr.
    const VerdictCase cases[] = {
        {"no cached times", "strict", std::nullopt, "Fajr", windowAt(5, 0), "Prayer times not loaded", true, false, false},
        {"strict Isha after Islamic midnight", "strict", kStandardDay, "Isha", windowAt(23, 30), "Prayer window has passed",
         false, true, false, windowAt(19, 20), windowAt(23, 20)},
        {"flexible Isha after Islamic midnight runs to the next Fajr", "flexible", kStandardDay, "Isha", windowAt(23, 30),
         "Within prayer window", true, false, false, windowAt(19, 20), windowAt(4, 40, 1)},
        {"strict Isha before Islamic midnight", "strict", kStandardDay, "Isha", windowAt(23, 10), "Within prayer window",
         true, true, false, windowAt(19, 20), windowAt(23, 20)},
        {"flexible early Asr only warns", "flexible", kStandardDay, "Asr", windowAt(15, 0), "Prayer time has not arrived yet",
         true, false, true, windowAt(15, 30), windowAt(18, 0)},
        {"strict early Asr is refused", "strict", kStandardDay, "Asr", windowAt(15, 0), "Prayer time has not arrived yet",
         false, true, false, windowAt(15, 30), windowAt(18, 0)},
        {"Dhuhr at its start minute", "strict", kStandardDay, "Dhuhr", windowAt(12, 10), "Within prayer window", true, true,
         false, windowAt(12, 10), windowAt(15, 30)},
        {"flexible Fajr after sunrise", "flexible", kStandardDay, "Fajr", windowAt(6, 0), "Prayer window has passed", true,
         false, true, windowAt(4, 40), windowAt(6, 0)},
        {"Sunrise is no prayer", "strict", kStandardDay, "Sunrise", windowAt(6, 30), "Invalid prayer name", true, false,
         false},
        {"flexible Isha before Fajr counts for yesterday", "flexible", kStandardDay, "Isha", windowAt(2, 0),
         "Marking Isha for yesterday (after midnight)", true, false, true},
        {"strict Isha before Fajr after last night's midnight", "strict", kStandardDay, "Isha", windowAt(2, 0),
         "Isha time has passed (Islamic midnight)", false, true, false, std::nullopt, windowAt(23, 20, -1)},
        {"strict Isha after midnight in a short night", "strict", kShortNight, "Isha", windowAt(0, 5),
         "Within Isha window (before Islamic midnight)", true, true, false, std::nullopt, windowAt(0, 10)},
        {"strict Isha after midnight without times", "strict", std::nullopt, "Isha", windowAt(2, 0),
         "Isha time has passed (Islamic midnight)", false, true, false},
    };
    // Isha between midnight and Fajr is judged by the night that began yesterday. At 02:00 that
    // night's midnight, 23:20 on 1 March, is over. In the short night 21:30 to 02:50 is 5 h 20
    // min, so midnight is at 00:10 and 00:05 is still in time. Without times strict mode refuses
    // Isha here, although it lets Fajr through in the first case.
    for (const VerdictCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the times of the case before, which a case without cached times would otherwise
        // still find.
        preferences.clear();
        preferences.setString("prayer_time_strictness", c.strictness);
        if (c.cached)
            cacheDay(kWindowDay, *c.cached);
        // The clock stands at the moment of the mark, because it decides which night and which
        // cached day are meant.
        FakeTime clock(c.time);
        PrayerWindowRepository repository(&preferences, clock);

        const PrayerWindowValidation v = repository.canMarkPrayer(c.prayer, c.time);

        EXPECT_EQ(v.reason, c.reason);
        EXPECT_EQ(v.canMark, c.canMark);
        EXPECT_EQ(v.enforced, c.enforced);
        EXPECT_EQ(v.warning, c.warning);
        EXPECT_EQ(v.windowStart, c.start);
        EXPECT_EQ(v.windowEnd, c.end);
    }
}

// Just after midnight the home screen has often not loaded the new day yet:
// until this morning's Fajr, yesterday's cached times describe the night.
TEST_F(PrayerWindowRepositoryTest, BeforeFajrYesterdaysCachedTimesBoundTheNight)
{
    // Maghrib 21:21 and Fajr 02:50: Islamic midnight at 00:05:30.
    const DayTimes summerDay{{2, 50}, {4, 40}, {13, 0}, {17, 20}, {21, 21}, {23, 10}};
    // From 21:21 to 02:50 is 5 h 29 min, half of it 2 h 44 min 30 s. The odd half minute shows
    // that the result is not rounded to whole minutes.
    const QDateTime midnight(kWindowDay, QTime(0, 5, 30));
    // The same six times are cached under different dates, so only the date decides whether they
    // count. Yesterday's hold until 02:50 and are dropped at 03:00; times two days old are not
    // used at all.
    const struct {
        const char *name;
        int cachedDay; // relative to today
        QTime now;
        const char *reason;
        bool canMark;
        std::optional<QDateTime> end;
    } cases[] = {
        {"yesterday cached, before midnight", -1, {0, 0, 30}, "Within Isha window (before Islamic midnight)", true,
         midnight},
        {"yesterday cached, after midnight", -1, {0, 6}, "Isha time has passed (Islamic midnight)", false, midnight},
        {"yesterday cached, after this morning's Fajr", -1, {3, 0}, "Isha time has passed (Islamic midnight)", false,
         std::nullopt},
        {"today cached", 0, {0, 0, 30}, "Within Isha window (before Islamic midnight)", true, midnight},
        {"two days old", -2, {0, 0, 30}, "Isha time has passed (Islamic midnight)", false, std::nullopt},
    };
    preferences.setString("prayer_time_strictness", "strict");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cacheDay(kWindowDay.addDays(c.cachedDay), summerDay);
        const QDateTime now(kWindowDay, c.now);
        FakeTime clock(now);
        PrayerWindowRepository repository(&preferences, clock);

        const PrayerWindowValidation v = repository.canMarkPrayer("Isha", now);

        EXPECT_EQ(v.reason, c.reason);
        EXPECT_EQ(v.canMark, c.canMark);
        EXPECT_TRUE(v.enforced);
        EXPECT_EQ(v.windowEnd, c.end);
        // Called without times, it must give the same bound as the verdict, or none when the
        // cached day does not count.
        EXPECT_EQ(repository.calculateIslamicMidnight(), c.end);
        // Holds in the cases without usable times too, where only the hour is left to go by.
        EXPECT_TRUE(repository.isIshaAfterMidnight(now));
    }
}

TEST_F(PrayerWindowRepositoryTest, UnusableOrStaleCacheMeansNoTimes)
{
    // Each broken cache is made from a good one with only Isha removed or replaced, so nothing
    // else can be the cause of the rejection.
    QJsonObject withoutIsha = QJsonDocument::fromJson(cacheText(kWindowDay, kStandardDay).toUtf8()).object();
    withoutIsha.remove("isha");
    QJsonObject badTime = withoutIsha;
    badTime.insert("isha", "after Maghrib");
    QJsonObject nullTime = withoutIsha;
    nullTime.insert("isha", QJsonValue::Null);

    const struct {
        const char *name;
        std::optional<QString> cache;
    } cases[] = {
        {"absent", std::nullopt},
        {"not JSON", "fajr=04:40"},
        {"not an object", "[]"},
        {"a key missing", QString::fromUtf8(QJsonDocument(withoutIsha).toJson())},
        {"a time that does not parse", QString::fromUtf8(QJsonDocument(badTime).toJson())},
        {"a null time", QString::fromUtf8(QJsonDocument(nullTime).toJson())},
        {"yesterday's day", cacheText(kWindowDay.addDays(-1), kStandardDay)},
    };
    // At 10:00 this morning's Fajr is over, so yesterday's times can no longer stand in for the
    // night.
    FakeTime clock(windowAt(10, 0));
    PrayerWindowRepository repository(&preferences, clock);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        preferences.clear();
        if (c.cache)
            preferences.setString("prayer_times_cache", *c.cache);

        // One bad field discards the whole cache: Dhuhr's own time is intact in several of these
        // cases, yet it counts as not loaded.
        EXPECT_EQ(repository.canMarkPrayer("Dhuhr", windowAt(10, 0)).reason, "Prayer times not loaded");
        EXPECT_TRUE(repository.getAllPrayerWindows().isEmpty());
        EXPECT_EQ(repository.getCurrentPrayerName(), std::nullopt);
        EXPECT_EQ(repository.calculateIslamicMidnight(), std::nullopt);
    }

    // Without times only the hour tells whether an Isha mark belongs to last night.
    EXPECT_TRUE(repository.isIshaAfterMidnight(windowAt(4, 59)));
    // Five o'clock itself already belongs to the new day.
    EXPECT_FALSE(repository.isIshaAfterMidnight(windowAt(5, 0)));
}

TEST_F(PrayerWindowRepositoryTest, IslamicMidnightSplitsTheNight)
{
    FakeTime clock(windowAt(10, 0));
    PrayerWindowRepository repository(&preferences, clock);

    // Nothing is cached yet, so the result comes from the two given times alone.
    EXPECT_EQ(repository.calculateIslamicMidnight({.fajrTime = windowAt(4, 40, 1), .maghribTime = windowAt(18, 0)}), windowAt(23, 20));
    // A Fajr of the same day is taken as the next morning's.
    EXPECT_EQ(repository.calculateIslamicMidnight({.fajrTime = windowAt(4, 40), .maghribTime = windowAt(18, 0)}), windowAt(23, 20));

    cacheDay();
    EXPECT_EQ(repository.calculateIslamicMidnight(), windowAt(23, 20));
    // 03:00 is before Fajr at 04:40, so the night meant began the evening before. The cached times
    // are moved back one day for it.
    EXPECT_EQ(repository.calculateIslamicMidnight({.referenceTime = windowAt(3, 0)}), windowAt(23, 20, -1));
}

TEST_F(PrayerWindowRepositoryTest, WindowsAndTheCurrentPrayer)
{
    cacheDay();
    // Before Fajr the end of Isha is that of the night under way: 04:40 this morning when
    // flexible, 23:20 last evening when strict.
    FakeTime clock(windowAt(3, 0));
    PrayerWindowRepository repository(&preferences, clock);

    const QMap<QString, PrayerWindow> flexible = repository.getAllPrayerWindows();
    // QMap sorts its keys, hence the alphabetical order. Sunrise gets no window of its own and
    // only ends Fajr's.
    EXPECT_EQ(flexible.keys(), QStringList({"Asr", "Dhuhr", "Fajr", "Isha", "Maghrib"}));
    EXPECT_EQ(flexible["Fajr"], (PrayerWindow{windowAt(4, 40), windowAt(6, 0)}));
    EXPECT_EQ(flexible["Maghrib"], (PrayerWindow{windowAt(18, 0), windowAt(19, 20)}));
    EXPECT_EQ(flexible["Isha"], (PrayerWindow{windowAt(19, 20), windowAt(4, 40)}));
    // The same repository must follow the new level on its next call.
    repository.setStrictnessLevel("strict");
    EXPECT_EQ(repository.getAllPrayerWindows()["Isha"], (PrayerWindow{windowAt(19, 20), windowAt(23, 20, -1)}));

    // The current prayer is the last one that has begun, whether or not its window is still open:
    // 10:00 gives Fajr, which ended at 06:00, and 23:59 gives Isha although the level is still
    // strict. At the exact start minute the new prayer counts, and before Fajr it is still Isha.
    const struct {
        QTime now;
        const char *current;
    } moments[] = {{{3, 0}, "Isha"},   {{4, 40}, "Fajr"},   {{10, 0}, "Fajr"},    {{12, 10}, "Dhuhr"},
                   {{15, 30}, "Asr"},  {{18, 0}, "Maghrib"}, {{19, 20}, "Isha"},   {{23, 59}, "Isha"}};
    for (const auto &m : moments) {
        FakeTime later(QDateTime(kWindowDay, m.now));
        PrayerWindowRepository atMoment(&preferences, later);
        EXPECT_EQ(atMoment.getCurrentPrayerName(), m.current) << m.now.toString().toStdString();
    }
}

TEST_F(PrayerWindowRepositoryTest, StrictnessDefaultsToFlexibleAndRewritesNone)
{
    // An absent level and "none" both become "flexible", also in the store. An unknown level such
    // as "lenient" is returned and kept as it is, and is then neither strict nor flexible.
    const struct {
        std::optional<QString> stored;
        QString read;
        QString storedAfter;
        bool strict;
        bool flexible;
    } cases[] = {
        {std::nullopt, "flexible", "flexible", false, true},
        {"none", "flexible", "flexible", false, true},
        {"strict", "strict", "strict", true, false},
        {"lenient", "lenient", "lenient", false, false},
    };
    PrayerWindowRepository repository(&preferences);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or("absent").toStdString());
        preferences.clear();
        if (c.stored)
            preferences.setString("prayer_time_strictness", *c.stored);

        // This read does the rewriting, so it has to come before the check of the stored text.
        EXPECT_EQ(repository.getStrictnessLevel(), c.read);
        EXPECT_EQ(preferences.getString("prayer_time_strictness"), c.storedAfter);
        EXPECT_EQ(repository.isStrictMode(), c.strict);
        EXPECT_EQ(repository.isFlexibleMode(), c.flexible);
    }
    repository.setStrictnessLevel("strict");
    EXPECT_TRUE(repository.isStrictMode());
}

// Days and nights are counted on the calendar and the wall clock. In London
// the clocks go forward at 01:00 on Sunday 29 March 2026, a day of 23 hours.
class PrayerWindowsAcrossClockChangeTest : public PrayerWindowRepositoryTest {
protected:
    // Built after the base class's Colombo zone and destroyed before it, so London is the zone in
    // force in the test bodies.
    ScopedTimeZone london{"Europe/London"};
    const QDate saturday{2026, 3, 28};
    const QDate sunday{2026, 3, 29};
    const QDate monday{2026, 3, 30};
};

TEST_F(PrayerWindowsAcrossClockChangeTest, PastDaysAreCalendarDaysBack)
{
    // Today is Monday 30 March, and one to seven days back are allowed. Dividing hours by 24 would
    // fail at both ends: Sunday's 23 hours would count as no day, and the 191 hours back to 22
    // March as only seven.
    const struct {
        QDate date;
        const char *reason;
    } cases[] = {
        {sunday, "Marking prayer retroactively"}, // 23 hours before today's midnight
        {QDate(2026, 3, 23), "Marking prayer retroactively"},
        {QDate(2026, 3, 22), "Can only mark prayers from the last 7 days"}, // 8 days, though only 191 hours
        {monday, "Can only mark prayers from the last 7 days"},
        {monday.addDays(1), "Can only mark prayers from the last 7 days"},
    };
    FakeTime clock(QDateTime(monday, QTime(10, 0)));
    PrayerWindowRepository repository(&preferences, clock);
    for (const auto &c : cases) {
        const PrayerWindowValidation v = repository.canMarkPastPrayer(c.date);
        EXPECT_EQ(v.reason, c.reason) << c.date.toString(Qt::ISODate).toStdString();
        // No level is stored, so the flexible default applies: an accepted past day always warns,
        // and a refused one is enforced.
        EXPECT_EQ(v.canMark, v.warning);
        EXPECT_NE(v.canMark, v.enforced);
    }

    repository.setStrictnessLevel("strict");
    // Sunday was accepted above, so only the strict level can be the reason.
    EXPECT_EQ(repository.canMarkPastPrayer(sunday).reason, "Cannot mark prayers retroactively in strict mode");
}

TEST_F(PrayerWindowsAcrossClockChangeTest, AnIshaMarkedAfterTheShortNightCountsForTheDayBefore)
{
    const QDateTime oneAm(monday, QTime(1, 0));
    FakeTime clock(oneAm);
    PrayerWindowRepository repository(&preferences, clock);

    // The result is the start of the calendar day before. Going back 24 hours from Monday's
    // midnight would land on Saturday at 23:00, because Sunday is an hour short.
    EXPECT_EQ(repository.getEffectivePrayerDate("Isha", oneAm), QDateTime(sunday, QTime(0, 0)));
    // Other prayers, and Isha later in the morning, get their own time back unchanged, not the
    // start of the day.
    EXPECT_EQ(repository.getEffectivePrayerDate("Fajr", oneAm), oneAm);
    const QDateTime sixAm(monday, QTime(6, 0));
    EXPECT_EQ(repository.getEffectivePrayerDate("Isha", sixAm), sixAm);
}

TEST_F(PrayerWindowsAcrossClockChangeTest, TheNightBeforeTheChangeEndsAtTomorrowsWallClockFajr)
{
    // Only Saturday's times are cached, so Sunday's Fajr is Saturday's clock time moved to the
    // next date. Adding 24 hours would give 05:45 instead of 04:45.
    cacheDay(saturday, {{4, 45}, {5, 50}, {12, 10}, {15, 30}, {18, 30}, {20, 0}});
    FakeTime clock(QDateTime(saturday, QTime(20, 0)));
    PrayerWindowRepository repository(&preferences, clock);

    const QDateTime sundayFajr(sunday, QTime(4, 45)); // 03:45 UTC, after the change
    EXPECT_EQ(repository.getAllPrayerWindows()["Isha"].end, sundayFajr);
    // From 18:30 GMT to 03:45 GMT is 9 h 15 min; half of it after Maghrib.
    const QDateTime midnight(saturday, QTime(23, 7, 30));
    EXPECT_EQ(repository.calculateIslamicMidnight(), midnight);
    // Given times go the same way: Saturday's Fajr lies before Maghrib and is moved to Sunday by
    // the calendar, not by hours.
    EXPECT_EQ(repository.calculateIslamicMidnight(
                  {.fajrTime = QDateTime(saturday, QTime(4, 45)), .maghribTime = QDateTime(saturday, QTime(18, 30))}),
              midnight);
}
