/*
 * Drives the prayer and Hijri calendar screens and checks the texts, cells and states they show.
 * The moment comes from one shared FakeTime handed out as the Clock service, and the data from
 * preferences, a box store and a seeded backend fixture, so a test prepares these before it opens
 * a screen. The opening helpers return the page's model once its data has arrived and its layout
 * has come to rest, and the tests then find items by object name. The time zone, the backend
 * client and the shared store are process-wide, so TearDown resets them.
 */
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "box_store/box_store.h"
#include "data/repositories/cycle_tracking_repository.h"
#include "domain/models/daily_prayers.h"
#include "fake_time.h"
#include "next_frame.h"
#include "phone_screen_test.h"
#include "streak_services.h"
#include "task_wait.h"
#include "ui/features/calendars/view_models/hijri_calendar_model.h"
#include "ui/features/calendars/view_models/prayer_calendar_model.h"
#include "utils/day_key.h"

namespace {

// Tuesday 3 March 2026 (14 Ramadan 1447) and Friday 6 March (17 Ramadan, the Battle of Badr).
const QDate kTuesday(2026, 3, 3);
const QDate kFriday(2026, 3, 6);

QJsonObject timetableRow(QDate day)
{
    // Prefix for the times below: for kTuesday it is "2026-03-03T", so fajr becomes
    // "2026-03-03T04:58:00+05:30". The explicit offset fixes the instant whatever zone the test
    // machine runs in.
    const QString d = day.toString(Qt::ISODate) + 'T';
    return QJsonObject{{"zone_id", 4},
                       {"city", "Colombo District"},
                       {"date", day.toString(Qt::ISODate)},
                       {"fajr", d + "04:58:00+05:30"},
                       {"sunrise", d + "06:15:00+05:30"},
                       {"dhuhr", d + "12:20:00+05:30"},
                       {"asr", d + "15:40:00+05:30"},
                       {"asr_hanafi", d + "16:35:00+05:30"},
                       {"maghrib", d + "18:22:00+05:30"},
                       {"isha", d + "19:35:00+05:30"},
                       {"sehr", d + "04:48:00+05:30"}};
}

// Both calendars at a pinned moment, over a store of their own and the
// backend fixture's timetable.
class CalendarScreensTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        boxes = registerStreakServices(folder.filePath("boxes"), &preferences);
        // Hands out the very object that time points to, so a later pinTime() reaches a service
        // that already holds the clock.
        sl.registerLazySingleton<Clock>([this]() { return time; });
        BackendClient::instance().initialize(backend.url(), backend.anonKey());
        backend.seed("prayer_times", QJsonArray{timetableRow(kTuesday)});
        preferences.setString("user_city", "Colombo District");
    }
    // The base class tears down first, while the client and the store are still in place. The
    // shared store pointer is cleared here because boxes is destroyed with the fixture soon after,
    // and a pointer left behind would dangle.
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        qunsetenv("TZ");
        // The C library keeps its own copy of the zone, so changing TZ alone is not enough;
        // tzset() makes it read the variable again.
        tzset();
        BackendClient::instance().resetForTests();
        BoxStore::setShared(nullptr);
    }

    void pinTime(QDate day, QTime at) { *time = FakeTime(QDateTime(day, at)); }
    template <typename Model>
    Model *model() const
    {
        return qobject_cast<Model *>(nav().currentPage()->property("model").value<QObject *>());
    }
    void mark(QDate day, std::initializer_list<const char *> prayers) { storePrayedDay(*boxes, day, prayers); }
    // Opens the prayer calendar and waits until its day has settled.
    PrayerCalendarModel *openPrayerCalendar()
    {
        open("PrayerCalendarScreen");
        PrayerCalendarModel *calendar = model<PrayerCalendarModel>();
        // Loading is the one state that keeps this waiting: Failed ends it as well as Times, so
        // the caller checks which one came. Ten seconds are allowed, twice the default of
        // qWaitFor.
        EXPECT_TRUE(QTest::qWaitFor([calendar] { return calendar->dayState() != PrayerCalendarModel::Loading; }, 10000));
        // The day's card fades in; on a loaded machine its first frames come late.
        EXPECT_TRUE(QTest::qWaitFor([this] {
            const QList<QQuickItem *> fading = item("prayerDayArea")->childItems();
            return !fading.isEmpty() && fading.first()->opacity() == 1.0;
        }));
        // Until its day cards have come in (a page that keeps moving, as long as that takes at most).
        waitForStillFrame(harness.window(), 400);
        return calendar;
    }
    HijriCalendarModel *openHijriCalendar()
    {
        open("HijriCalendarScreen");
        HijriCalendarModel *calendar = model<HijriCalendarModel>();
        EXPECT_TRUE(QTest::qWaitFor([calendar] { return calendar->hasDetails() && calendar->region() != "Loading..."; }));
        waitForRowsPlaced(harness.window());
        return calendar;
    }
    // The shown month page's day cell for a day of that month.
    QQuickItem *hijriCell(QDate day) const
    {
        // The search starts at the page in view, so a cell of a neighbouring month cannot be taken
        // by mistake.
        auto *pages = item("hijriPages");
        auto *page = pages->property("currentItem").value<QQuickItem *>();
        QQuickItem *grid = QuickViewHarness::itemBelow(page, "hijriDayGrid");
        QList<QQuickItem *> cells;
        for (QQuickItem *child : grid->childItems())
            if (child->objectName() == "hijriCell")
                cells << child;
        // The grid's weeks start on Monday and its leading blanks are cells too. 1 March 2026 is a
        // Sunday, day 7, which gives 6 blanks, so 9 March sits at index 6 + 9 - 1 = 14, the first
        // cell of the third week.
        const int blanks = QDate(day.year(), day.month(), 1).dayOfWeek() - 1;
        return cells.at(blanks + day.day() - 1);
    }

    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>(QDateTime(kTuesday, QTime(7, 0)));
    std::unique_ptr<BoxStore> boxes;
    BackendFixture backend;
};

TEST_F(CalendarScreensTest, PrayerCalendarShowsTheTimetableDayWithSahrAndTheMonthsMarks)
{
    // Five full days, 26 February to 2 March, so the marks cross a month's end; today has Fajr
    // alone.
    for (int i = 1; i <= 5; ++i)
        mark(kTuesday.addDays(-i), {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"});
    mark(kTuesday, {"Fajr"});
    // The timetable's times are read in the zone a Sri Lankan phone has.
    qputenv("TZ", "Asia/Colombo");
    tzset();
    PrayerCalendarModel *calendar = openPrayerCalendar();
    ASSERT_EQ(calendar->dayState(), PrayerCalendarModel::Times);
    EXPECT_EQ(calendar->rows().size(), 8);
    EXPECT_TRUE(shown("prayerTimesCard"));
    EXPECT_TRUE(shown("prayerRow_Fajr"));
    EXPECT_EQ(text("prayerMonthTitle"), "March 2026");
    EXPECT_FALSE(shown("monthTodayPill"));
    reveal("prayerCalendarBody", "prayerRow_Sahr");
    shots("prayer-calendar-sri-lanka");

    // reveal() may have scrolled the month header away, so the body goes back to the top and its
    // rows are placed again before the tap on nextMonth.
    item("prayerCalendarBody")->setProperty("contentY", 0);
    waitForRowsPlaced(harness.window());
    harness.click(item("nextMonth"));
    EXPECT_EQ(text("prayerMonthTitle"), "April 2026");
    EXPECT_TRUE(shown("monthTodayPill"));
    // Moving a month keeps the selected day's times.
    EXPECT_EQ(calendar->dayState(), PrayerCalendarModel::Times);
}

TEST_F(CalendarScreensTest, PrayerCalendarComputesADayElsewhereMarksARestDayAndFailsWithoutAPlace)
{
    // No coordinates are stored yet, so with a country other than Sri Lanka there is nothing to
    // compute the times from and the day ends as Failed.
    preferences.setString("user_country", "United Kingdom");
    PrayerCalendarModel *failing = openPrayerCalendar();
    EXPECT_EQ(failing->dayState(), PrayerCalendarModel::Failed);
    EXPECT_TRUE(shown("prayerDayFailed"));
    EXPECT_EQ(failing->errorText(), "Prayer times not available for this date");

    preferences.setString("user_city", "London");
    preferences.setDouble("city_lat", 51.5074);
    preferences.setDouble("city_lng", -0.1278);
    preferences.setString("user_gender", "female");
    preferences.setBool("cycle_tracking_enabled", true);
    // The period runs from 2 to 6 March, a day before Tuesday to three days after, so Tuesday lies
    // well inside it. runTask() finishes the write before the page opens and reads it.
    runTask(sl.get<CycleTrackingRepository>()->addCycle(
        CyclePeriod{kTuesday.addDays(-1).startOfDay(Qt::UTC), kTuesday.addDays(3).startOfDay(Qt::UTC)}));
    PrayerCalendarModel *calendar = openPrayerCalendar();
    ASSERT_EQ(calendar->dayState(), PrayerCalendarModel::Times);
    EXPECT_EQ(calendar->rows().size(), 6);
    EXPECT_TRUE(calendar->selectedIsRestDay());
    EXPECT_TRUE(shown("restDayBanner"));
    shots("prayer-calendar-computed-rest-day");
}

TEST_F(CalendarScreensTest, PrayerCalendarShowsATimeWithMarkupAsTheTextItIs)
{
    QJsonObject row = timetableRow(kTuesday);
    row["sehr"] = "<b>5:00</b>";
    // registerServices() has already seeded this day, so its row is removed first; otherwise the
    // table would hold two for Tuesday.
    backend.clearRows("prayer_times");
    backend.seed("prayer_times", QJsonArray{row});
    PrayerCalendarModel *calendar = openPrayerCalendar();
    ASSERT_EQ(calendar->dayState(), PrayerCalendarModel::Times);
    reveal("prayerCalendarBody", "prayerRow_Sahr");
    QQuickItem *shownTime = QuickViewHarness::itemBelow(item("prayerRow_Sahr"), "prayerTime");
    ASSERT_NE(shownTime, nullptr);
    EXPECT_EQ(shownTime->property("text").toString(), "<b>5:00</b>");
    // Read as markup it would be drawn as a bold "5:00", far narrower than the whole text.
    const QFontMetricsF metrics(shownTime->property("font").value<QFont>());
    // The font is taken from the item itself, so the expected width follows the text size in use;
    // two pixels allow for rounding.
    EXPECT_NEAR(shownTime->property("contentWidth").toReal(), metrics.horizontalAdvance("<b>5:00</b>"), 2.0);
}

TEST_F(CalendarScreensTest, HijriCalendarOpensOnTodayWithItsOccasionAndFoldsALongDescription)
{
    pinTime(kFriday, QTime(9, 0));
    preferences.setString("user_country", "United Kingdom");
    HijriCalendarModel *calendar = openHijriCalendar();
    // March 2026 spans two Hijri months: with 17 Ramadan on the 6th, Ramadan ends by the 19th at
    // the latest, and Shawwal takes the rest of the month.
    EXPECT_EQ(text("hijriHeaderTitle"), "Ramadan / Shawwal 1447");
    EXPECT_EQ(text("hijriHeaderArabic"), "رمضان / شوال");
    EXPECT_EQ(text("hijriMonthTitle"), "March 2026");
    EXPECT_FALSE(shown("hijriTodayPill"));
    EXPECT_EQ(text("hijriDayTitle"), "Friday, 6 March");
    EXPECT_EQ(text("hijriDayDate"), "17 Ramadan 1447 AH");
    EXPECT_TRUE(shown("hijriSpecialDayChip"));
    EXPECT_EQ(text("hijriEventName"), "Battle of Badr");
    EXPECT_FALSE(shown("hijriNoEvent"));
    ASSERT_TRUE(calendar->description()->hasLink());
    EXPECT_EQ(text("expandableLink"), "Read More");
    reveal("hijriSheetBody", "expandableLink");
    harness.click(item("expandableLink"));
    EXPECT_EQ(text("expandableLink"), "Show Less");
    // "Special Day" and "AUTHENTIC SUNNAH" keep their fixed colours' hue and read in both themes.
    readableShots("hijri-calendar-event");
}

TEST_F(CalendarScreensTest, HijriCalendarSelectsADayPagesAwayAndComesBackToToday)
{
    pinTime(kFriday, QTime(9, 0));
    preferences.setString("user_country", "United Kingdom");
    HijriCalendarModel *calendar = openHijriCalendar();

    // Monday 9 March, 20 Ramadan: no occasion.
    harness.click(hijriCell(QDate(2026, 3, 9)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return text("hijriDayTitle") == "Monday, 9 March"; }));
    EXPECT_TRUE(shown("hijriTodayPill"));
    EXPECT_TRUE(shown("hijriNoEvent"));
    EXPECT_FALSE(shown("hijriSpecialDayChip"));
    shots("hijri-calendar-plain-day");

    // Paging on keeps the sheet on the chosen day.
    item("hijriPages")->setProperty("currentIndex", calendar->todayPage() + 1);
    ASSERT_TRUE(QTest::qWaitFor([calendar] { return calendar->currentPage() == calendar->todayPage() + 1; }));
    EXPECT_EQ(text("hijriMonthTitle"), "April 2026");
    EXPECT_EQ(text("hijriDayTitle"), "Monday, 9 March");

    harness.click(item("hijriTodayPill"));
    // One tap undoes both changes: the page goes back to March and the selection from Monday the
    // 9th to Friday the 6th.
    ASSERT_TRUE(QTest::qWaitFor([calendar] { return calendar->currentPage() == calendar->todayPage(); }));
    EXPECT_EQ(calendar->selectedDay(), kFriday);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shown("hijriTodayPill"); }));
    EXPECT_EQ(text("hijriMonthTitle"), "March 2026");
}

TEST_F(CalendarScreensTest, HijriSheetDragsWithinItsHeightsAndAShortWindowKeepsCellsTappable)
{
    preferences.setString("user_country", "United Kingdom");
    openHijriCalendar();
    QQuickItem *sheet = item("hijriSheet");
    QQuickItem *handle = item("hijriSheetHandle");
    const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, start);
    // Twenty steps of 40 pixels make 800 upwards, which added to the sheet's own height is more
    // than it may take. It must stop at 85 percent of the 844 pixel window, about 717.
    for (int step = 1; step <= 20; ++step)
        QTest::mouseMove(harness.window(), start - QPoint(0, step * 40), 5);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, start - QPoint(0, 800));
    EXPECT_NEAR(sheet->height(), 844 * 0.85, 1);

    // The sheet is still at its tallest when the window shrinks to 500 pixels, which makes this a
    // tight case for the month's cells.
    EXPECT_TRUE(resizeAndWait(harness.window(), {390, 500}));
    const QDate today = time->now().date();
    EXPECT_GE(hijriCell(today)->height(), HijriMonthGridModel::kMinimumCellHeight);
}

} // namespace

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(CalendarScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    for (int i = 1; i <= 5; ++i)
        mark(kTuesday.addDays(-i), {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"});
    qputenv("TZ", "Asia/Colombo");
    tzset();
    sweep({
        {"PrayerCalendarScreen", [this] { openPrayerCalendar(); }},
        // The occasion's story unfolded: folded, "Read More" stands for the rest.
        {"HijriCalendarScreen", [this] {
             // Friday has the occasion whose long description carries the link; the fixture's own
             // start is Tuesday.
             pinTime(kFriday, QTime(9, 0));
             openHijriCalendar();
             reveal("hijriSheetBody", "expandableLink");
             harness.click(item("expandableLink"));
         }},
    });
}
