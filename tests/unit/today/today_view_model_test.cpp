#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <coroutine>
#include <memory>

#include "../prayer/scoped_time_zone.h"
#include "fake_time.h"
#include "non_fatal_capture.h"
#include "preferences/preferences.h"
#include "recording_host.h"
#include "task_wait.h"
#include "ui/features/desktop/services/menubar_channel.h"
#include "ui/features/desktop/view_models/today_alerts.h"
#include "ui/features/desktop/view_models/today_view_model.h"
#include "utils/iso_date_time.h"

using namespace std::chrono_literals;

namespace {

// The wall clock: the fake time plus an offset the test sets, so that the
// clock can be moved without moving the timers (a user setting the clock).
class ShiftedClock : public Clock {
public:
    explicit ShiftedClock(FakeTime &time) : m_time(time) {}
    QDateTime now() const override { return m_time.now().addMSecs(offset.count()); }
    std::chrono::milliseconds offset{0};

private:
    FakeTime &m_time;
};

struct Never {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

// Records what the model asks of the alerts.
class RecordingAlerts : public TodayAlerts {
public:
    QList<DesktopReminder> planDay(const QList<DesktopPrayerTime> &day, const std::optional<QDateTime> &,
                                   const std::optional<QDateTime> &tomorrowFajr,
                                   const std::optional<QDateTime> &) override
    {
        plannedDays << day.size();
        // One reminder a day; today's is told tonight's bound.
        return {reminder(tomorrowFajr)};
    }
    QCoro::Task<QList<DesktopReminder>> applyFollowUps(QDateTime, QList<DesktopPrayerTime> times,
                                                       QList<DesktopReminder> reminders, std::optional<QDateTime>,
                                                       std::optional<QDateTime>) override
    {
        followUpTimes << times.size();
        if (followUpsHang)
            co_await Never{};
        if (followUpDelay > 0ms) {
            const auto wait = followUpDelay;
            co_await delay(*timers, wait);
        }
        if (followUpsFail)
            throw std::runtime_error("calendar feed unreachable");
        reminders.append(reminder(std::nullopt, QStringLiteral("followup_") + QString::number(followUpTimes.size())));
        co_return reminders;
    }
    QCoro::Task<> refresh(QList<DesktopReminder> reminders, QList<WindowsPrayerAlert> alerts) override
    {
        refreshed << std::make_pair(reminders.size(), alerts.size());
        armed = alerts;
        armedIds.clear();
        for (const DesktopReminder &r : reminders)
            armedIds << r.id;
        co_return;
    }
    void cancelTimers() override { ++cancelled; }

    static DesktopReminder reminder(const std::optional<QDateTime> &tonight, QString id = QStringLiteral("plan"))
    {
        return DesktopReminder{tonight ? id + "_tonight" : id, QDateTime(), "t", "b", false, false, std::nullopt};
    }

    QList<int> plannedDays;
    QList<qsizetype> followUpTimes;
    QList<std::pair<qsizetype, qsizetype>> refreshed;
    QList<WindowsPrayerAlert> armed;
    // The ids armed last.
    QStringList armedIds;
    int cancelled = 0;
    bool followUpsFail = false;
    // The calendar behind the follow-ups never answers, or answers late.
    bool followUpsHang = false;
    std::chrono::milliseconds followUpDelay{0};
    TimerDriver *timers = nullptr;
};

QString at(QDate date, int hour, int minute)
{
    return QDateTime(date, QTime(hour, minute)).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm"));
}

class TodayModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        preferences->setString("user_city", "Colombo");
        preferences->setString("user_country", "Sri Lanka");
        MenubarChannel::setFormat(MenubarTitleFormat::nameCountdown);
    }
    void TearDown() override
    {
        model.reset();
        Preferences::setShared(nullptr);
    }

    // Fajr 05:00, sunrise 06:15, Dhuhr 12:15, Asr 15:30, Maghrib 18:20, Isha 19:35;
    // each later day's Fajr a minute earlier.
    static PrayerDayMap dayMap(QDate date)
    {
        const int fajrMinute = 0 - int(QDate(2026, 3, 2).daysTo(date));
        const QDateTime fajr = QDateTime(date, QTime(5, 0)).addSecs(60 * fajrMinute);
        return PrayerDayMap{{"date", date.toString(Qt::ISODate)},
                            {"fajr", fajr.toString("yyyy-MM-dd'T'HH:mm")},
                            {"sunrise", at(date, 6, 15)},
                            {"dhuhr", at(date, 12, 15)},
                            {"asr", at(date, 15, 30)},
                            {"maghrib", at(date, 18, 20)},
                            {"isha", at(date, 19, 35)}};
    }

    QCoro::Task<PrayerDayMap> fetch(QString, QString, QDate date)
    {
        fetched << date;
        if (fetchHangs)
            co_await Never{};
        if (fetchDelay > 0ms) {
            const auto wait = fetchDelay;
            co_await delay(time, wait);
        }
        if (fetchFails)
            throw std::runtime_error("network down");
        PrayerDayMap day = dayMap(date);
        if (ishaAfterMidnight)
            day.insert("isha", QDateTime(date.addDays(1), *ishaAfterMidnight).toString("yyyy-MM-dd'T'HH:mm"));
        co_return day;
    }

    void start(QDateTime now)
    {
        time = FakeTime(now);
        TodayViewModel::Dependencies deps;
        deps.clock = &clock;
        deps.timers = &time;
        deps.zoneSignature = [this](const QDateTime &) { return zone; };
        deps.fetchDay = [this](QString city, QString country, QDate date) { return fetch(city, country, date); };
        deps.hijriText = [](QDate, QString) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("14 Ramadan 1447");
        };
        deps.hijriDetails = [](QDate, QString) -> QCoro::Task<std::optional<HijriDateInfo>> {
            co_return HijriDateInfo{14, 9, 1447, "Ramadan"};
        };
        alerts->timers = &time;
        deps.alerts = alerts;
        model = std::make_unique<TodayViewModel>(deps);
    }

    // The last value sent for a key, or nothing.
    std::optional<QString> lastSent(const QString &key) const
    {
        for (auto call = host.calls.crbegin(); call != host.calls.crend(); ++call) {
            if (call->method == "update" && call->arguments.contains(key))
                return call->arguments.value(key);
        }
        return std::nullopt;
    }

    static QString millis(const QDateTime &time) { return QString::number(time.toMSecsSinceEpoch()); }

    ScopedTimeZone timeZone{"Asia/Colombo"};
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    RecordingHost host;
    FakeTime time;
    ShiftedClock clock{time};
    QString zone = "Asia/Colombo|19800";
    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
    std::unique_ptr<TodayViewModel> model;
    QList<QDate> fetched;
    bool fetchHangs = false;
    bool fetchFails = false;
    std::chrono::milliseconds fetchDelay{0};
    // Isha written on the next day, as short summer nights give it.
    std::optional<QTime> ishaAfterMidnight;
};

const QDate kMonday(2026, 3, 2);

} // namespace

TEST_F(TodayModel, SceneCurrentPrayerAndWindowStartThroughTheDay)
{
    struct Case {
        QTime now;
        QString scene, current, next;
        QDateTime nextTime;
        QString windowStart; // epoch ms on the wire, "0" for none
        bool morning;
    };
    const auto on = [](QDate d, int h, int m) { return QDateTime(d, QTime(h, m)); };
    const Case cases[] = {
        {QTime(4, 30), "Isha", "", "Fajr", on(kMonday, 5, 0), "0", false},
        {QTime(9, 0), "Dhuhr", "", "Dhuhr", on(kMonday, 12, 15), millis(on(kMonday, 6, 15)), true},
        {QTime(16, 0), "Asr", "Asr", "Maghrib", on(kMonday, 18, 20), millis(on(kMonday, 15, 30)), false},
        {QTime(21, 0), "Isha", "Isha", "Fajr", on(kMonday.addDays(1), 4, 59), millis(on(kMonday, 19, 35)), false},
    };
    for (const Case &c : cases) {
        host.calls.clear();
        start(QDateTime(kMonday, c.now));
        runTask(model->loadAndWait());
        SCOPED_TRACE(c.now.toString().toStdString());
        EXPECT_FALSE(model->loading());
        EXPECT_EQ(model->prayerSlots().size(), 5);
        EXPECT_EQ(model->isMorning(), c.morning);
        EXPECT_EQ(model->currentPrayer().value_or(""), c.current);
        EXPECT_EQ(model->nextName(), c.next);
        EXPECT_EQ(model->nextTime(), c.nextTime);
        EXPECT_EQ(model->countdown(), std::chrono::milliseconds(QDateTime(kMonday, c.now).msecsTo(c.nextTime)));
        EXPECT_EQ(lastSent("sky_scene"), c.scene);
        EXPECT_EQ(lastSent("current_prayer"), c.current);
        EXPECT_EQ(lastSent("window_start_time_millis"), c.windowStart);
        EXPECT_EQ(lastSent("next_prayer_time_millis"), millis(c.nextTime));
        EXPECT_EQ(lastSent("user_city"), "Colombo");
        EXPECT_EQ(lastSent("hijri_date"), "14 Ramadan 1447");
        EXPECT_EQ(lastSent("next_event_title"), "1 Shawwal");
    }
}

TEST_F(TodayModel, AfterIshaItCountsToTomorrowsFajrAndReloadsAtMidnight)
{
    start(QDateTime(kMonday, QTime(23, 59, 30)));
    runTask(model->loadAndWait());
    EXPECT_EQ(fetched, (QList<QDate>{kMonday, kMonday.addDays(1)}));
    EXPECT_EQ(model->nextName(), "Fajr");
    time.advance(31s);
    EXPECT_EQ(fetched.mid(2), (QList<QDate>{kMonday.addDays(1), kMonday.addDays(2)}));
    EXPECT_EQ(model->prayerSlots().first().time, QDateTime(kMonday.addDays(1), QTime(4, 59)));
    EXPECT_EQ(model->nextTime(), QDateTime(kMonday.addDays(1), QTime(4, 59)));
    EXPECT_EQ(model->currentPrayer(), std::nullopt);
}

// Far from the equator in summer Isha can fall after midnight: it stays on
// the next day, after Maghrib, and is neither "now" in the afternoon nor in
// the past.
TEST_F(TodayModel, AnIshaAfterMidnightStaysOnTheNextDay)
{
    ishaAfterMidnight = QTime(0, 37);
    start(QDateTime(kMonday, QTime(16, 0)));
    runTask(model->loadAndWait());
    EXPECT_EQ(model->prayerSlots().last().time, QDateTime(kMonday.addDays(1), QTime(0, 37)));
    EXPECT_EQ(model->currentPrayer().value_or(""), "Asr");
    EXPECT_EQ(model->nextName(), "Maghrib");

    time.advance(std::chrono::hours(3)); // 19:00, after Maghrib
    EXPECT_EQ(model->currentPrayer().value_or(""), "Maghrib");
    EXPECT_EQ(model->nextName(), "Isha");
    EXPECT_EQ(model->nextTime(), QDateTime(kMonday.addDays(1), QTime(0, 37)));
}

// Far from the equator on a summer night the evening's Isha falls after
// midnight. Until it has come the night belongs to the evening's day: Isha is
// still the next prayer, also after a reload, and its alert stays armed.
TEST_F(TodayModel, AnIshaAfterMidnightKeepsTheEveningsDayUntilItComes)
{
    const QDate tuesday = kMonday.addDays(1);
    ishaAfterMidnight = QTime(0, 37);
    start(QDateTime(kMonday, QTime(23, 0)));
    runTask(model->loadAndWait());

    time.advance(61min); // 00:01
    EXPECT_EQ(fetched, (QList<QDate>{kMonday, tuesday})) << "no reload at midnight";
    EXPECT_EQ(model->currentPrayer().value_or(""), "Maghrib");
    EXPECT_EQ(model->nextName(), "Isha");
    EXPECT_EQ(model->nextTime(), QDateTime(tuesday, QTime(0, 37)));
    EXPECT_EQ(lastSent("next_prayer_name"), "Isha");

    runTask(model->loadAndWait()); // a reload in the night keeps the evening's day
    EXPECT_EQ(fetched.mid(2), (QList<QDate>{kMonday, tuesday}));
    EXPECT_EQ(model->nextName(), "Isha");

    time.advance(37min); // 00:38: Isha has come, and the new day is loaded
    EXPECT_EQ(fetched.mid(4), (QList<QDate>{tuesday, tuesday.addDays(1)}));
    EXPECT_EQ(model->nextName(), "Fajr");
    EXPECT_EQ(model->nextTime(), QDateTime(tuesday, QTime(4, 59)));
}

// A start in the small hours finds yesterday's evening still running while
// its Isha, after midnight, has not come (and this morning's Fajr has not
// either); otherwise the new day is in force.
TEST_F(TodayModel, AStartAfterMidnightLoadsTheDayInForce)
{
    const QDate tuesday = kMonday.addDays(1);
    const QDate wednesday = kMonday.addDays(2);
    const struct {
        const char *name;
        std::optional<QTime> isha; // on the day after its own
        QTime start;
        QDate scheduleDay;
        QString next;
        QList<QDate> fetched; // each day read once
    } cases[] = {
        {"before the late Isha", QTime(0, 37), QTime(0, 30), kMonday, "Isha", {tuesday, kMonday}},
        {"after the late Isha", QTime(0, 37), QTime(0, 40), tuesday, "Fajr", {tuesday, kMonday, wednesday}},
        {"an ordinary night", std::nullopt, QTime(0, 30), tuesday, "Fajr", {tuesday, kMonday, wednesday}},
        {"an Isha after Fajr, before Fajr", QTime(5, 30), QTime(4, 30), kMonday, "Fajr", {tuesday, kMonday}},
        {"an Isha after Fajr, after Fajr", QTime(5, 30), QTime(5, 0), tuesday, "Dhuhr", {tuesday, wednesday}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ishaAfterMidnight = c.isha;
        fetched.clear();
        start(QDateTime(tuesday, c.start));
        runTask(model->loadAndWait());
        ASSERT_EQ(model->prayerSlots().size(), 5);
        EXPECT_EQ(model->prayerSlots().first().time.date(), c.scheduleDay);
        EXPECT_EQ(model->nextName(), c.next);
        EXPECT_EQ(fetched, c.fetched);
        if (c.next == "Isha") {
            EXPECT_EQ(model->nextTime(), QDateTime(tuesday, *c.isha));
        }
    }
}

// Where that Isha comes even after the next Fajr, the next day is loaded at
// Fajr, once, and the Isha still ahead keeps its alert; a place changed in
// the night takes nothing over.
TEST_F(TodayModel, AnIshaAfterTheNextFajrKeepsItsAlertThroughTheReload)
{
    const QDate tuesday = kMonday.addDays(1);
    const auto ishaAlerts = [this] {
        QList<QDateTime> times;
        for (const WindowsPrayerAlert &alert : std::as_const(alerts->armed)) {
            if (alert.name == "Isha")
                times << alert.time;
        }
        return times;
    };
    const auto ishaOf = [](QDate day) { return QDateTime(day.addDays(1), QTime(5, 30)); };
    ishaAfterMidnight = QTime(5, 30);
    start(QDateTime(kMonday, QTime(23, 0)));
    runTask(model->loadAndWait());
    ASSERT_EQ(ishaAlerts(), (QList<QDateTime>{ishaOf(kMonday), ishaOf(tuesday)}));

    time.advance(6h); // 05:00, after Tuesday's Fajr at 04:59
    EXPECT_EQ(fetched, (QList<QDate>{kMonday, tuesday, tuesday, tuesday.addDays(1)}));
    EXPECT_EQ(ishaAlerts(), (QList<QDateTime>{ishaOf(kMonday), ishaOf(tuesday), ishaOf(tuesday.addDays(1))}));
    time.advance(10min);
    EXPECT_EQ(fetched.size(), 4) << "loaded once";

    start(QDateTime(kMonday, QTime(23, 0)));
    runTask(model->loadAndWait());
    preferences->setString("user_city", "Kandy");
    time.advance(6h);
    EXPECT_EQ(ishaAlerts(), (QList<QDateTime>{ishaOf(tuesday), ishaOf(tuesday.addDays(1))}));
}

TEST_F(TodayModel, OnFridayDhuhrIsShownAsJummahButKeepsItsName)
{
    const QDate friday(2026, 3, 6);
    start(QDateTime(friday, QTime(10, 0)));
    runTask(model->loadAndWait());
    EXPECT_EQ(model->nextName(), "Dhuhr");
    EXPECT_EQ(model->prayerSlots()[1].name, "Dhuhr");
    EXPECT_EQ(lastSent("next_prayer_name"), "Jummah");
    EXPECT_EQ(lastSent("dhuhr_display_name"), "Jummah");
    EXPECT_EQ(lastSent("asr_display_name"), "Asr");
    EXPECT_EQ(host.calls.last().method, "update");
    time.advance(3h); // 13:00
    EXPECT_EQ(lastSent("current_prayer"), "Dhuhr");
    EXPECT_EQ(lastSent("sky_scene"), "Dhuhr");
    EXPECT_EQ(model->currentPrayer(), "Dhuhr");
}

TEST_F(TodayModel, EachTickSendsOnlyWhatChangedTitleFirst)
{
    start(QDateTime(kMonday, QTime(15, 28, 30)));
    runTask(model->loadAndWait());
    host.calls.clear();
    time.advance(120s); // to 15:30:30 across Asr
    struct Sent {
        QString method;
        QMap<QString, QString> arguments;
        bool operator==(const Sent &) const = default;
    };
    QList<Sent> sent;
    for (const RecordingHost::Call &call : host.calls)
        sent.append({call.method, call.arguments});
    const QString maghrib = millis(QDateTime(kMonday, QTime(18, 20)));
    const QString asr = millis(QDateTime(kMonday, QTime(15, 30)));
    const QList<Sent> expected{
        {"title", {{"text", "Asr · 0m"}}}, // 15:29:01
        {"title", {{"text", "Maghrib · 2h 50m"}}}, // 15:30:00: the next prayer moves on
        {"update", {{"next_prayer_name", "Maghrib"}, {"next_prayer_time_millis", maghrib}}},
        {"title", {{"text", "Maghrib · 2h 49m"}}}, // 15:30:01: Asr has passed
        {"update", {{"sky_scene", "Asr"}, {"current_prayer", "Asr"}, {"window_start_time_millis", asr}}},
    };
    ASSERT_EQ(sent.size(), expected.size());
    for (int i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].method, expected[i].method) << i;
        EXPECT_EQ(sent[i].arguments, expected[i].arguments) << i;
    }
}

// The countdown turns over on each second of the clock, however far into a
// second the day was loaded, and on the new seconds once the clock is set by
// a fraction of one.
TEST_F(TodayModel, TheClockTicksOnEachSecondOfTheClock)
{
    start(QDateTime(kMonday, QTime(15, 29, 57, 300)));
    runTask(model->loadAndWait());
    EXPECT_EQ(model->countdown(), 2700ms);
    time.advance(699ms);
    EXPECT_EQ(model->countdown(), 2700ms);
    time.advance(1ms);
    EXPECT_EQ(model->countdown(), 2s);
    time.advance(999ms);
    EXPECT_EQ(model->countdown(), 2s);
    time.advance(1ms); // 15:29:59
    EXPECT_EQ(model->countdown(), 1s);

    clock.offset = 400ms;
    time.advance(1s); // the tick armed before comes at 15:30:00.400
    EXPECT_EQ(model->nextName(), "Maghrib");
    EXPECT_EQ(model->countdown(), 2h + 50min - 400ms);
    time.advance(599ms);
    EXPECT_EQ(model->countdown(), 2h + 50min - 400ms);
    time.advance(1ms);
    EXPECT_EQ(model->countdown(), 2h + 49min + 59s);
    EXPECT_EQ(time.pendingTimers(), 1);
}

// Sunrise passes between two prayers: the morning's scene comes with the
// tick that crosses it, though the next prayer stays Dhuhr.
TEST_F(TodayModel, TheMorningsSceneComesWithTheTickAfterSunrise)
{
    start(QDateTime(kMonday, QTime(6, 14, 58)));
    runTask(model->loadAndWait());
    EXPECT_EQ(lastSent("sky_scene"), "Fajr");
    host.calls.clear();
    time.advance(1s);
    EXPECT_EQ(lastSent("sky_scene"), std::nullopt);
    time.advance(2s); // 06:15:01
    EXPECT_EQ(lastSent("sky_scene"), "Dhuhr");
    EXPECT_EQ(lastSent("current_prayer"), "");
    EXPECT_EQ(lastSent("window_start_time_millis"), millis(QDateTime(kMonday, QTime(6, 15))));
    EXPECT_EQ(lastSent("next_prayer_name"), std::nullopt);
}

// A second that moves only the countdown tells only of it; the listeners of
// the rest (the calendar's current prayer) hear of the seconds in which the
// next prayer moves, a prayer passes or the morning begins.
TEST_F(TodayModel, OnlyTheSecondsThatMoveMoreThanTheCountdownAnnounceAChange)
{
    struct Tick {
        bool changes;
        QString current;
    };
    const std::pair<QTime, QList<Tick>> cases[] = {
        // Sunrise at 6:15: the morning has begun a second after it.
        {QTime(6, 14, 58), {{false, "Fajr"}, {false, "Fajr"}, {true, ""}, {false, ""}}},
        // Asr at 15:30: the next prayer moves on at it, Asr is current a second after.
        {QTime(15, 29, 58), {{false, "Dhuhr"}, {true, "Dhuhr"}, {true, "Asr"}, {false, "Asr"}}},
    };
    for (const auto &[from, ticks] : cases) {
        SCOPED_TRACE(from.toString().toStdString());
        start(QDateTime(kMonday, from));
        runTask(model->loadAndWait());
        QSignalSpy changed(model.get(), &TodayViewModel::changed);
        QSignalSpy countdown(model.get(), &TodayViewModel::countdownChanged);
        for (int i = 0; i < ticks.size(); ++i) {
            const int changesBefore = int(changed.count());
            time.advance(1s);
            EXPECT_EQ(countdown.count(), i + 1) << i;
            EXPECT_EQ(changed.count() > changesBefore, ticks[i].changes) << i;
            EXPECT_EQ(model->currentPrayer().value_or(QString()), ticks[i].current) << i;
        }
    }
}

TEST_F(TodayModel, AStaleScheduleBlanksExactlyTheDaysKeys)
{
    const QStringList blanked{"next_prayer_name", "next_prayer_time_millis", "hijri_date", "hijri_day",
                              "hijri_month", "hijri_month_name", "hijri_month_ar", "hijri_year",
                              "moon_illumination", "moon_waxing", "next_event_title", "next_event_days",
                              "sunrise_time_millis", "current_prayer", "window_start_time_millis",
                              "fajr_time_millis", "dhuhr_time_millis", "asr_time_millis", "maghrib_time_millis",
                              "isha_time_millis"};
    enum class Cause { midnight, zone };
    for (Cause cause : {Cause::midnight, Cause::zone}) {
        host.calls.clear();
        fetchHangs = false;
        zone = "Asia/Colombo|19800";
        start(QDateTime(kMonday, QTime(23, 59, 58)));
        runTask(model->loadAndWait());
        const int cancelled = alerts->cancelled;
        host.calls.clear();
        fetchHangs = true;
        if (cause == Cause::zone)
            zone = "Asia/Kolkata|19800";
        time.advance(cause == Cause::midnight ? 3s : 1s);

        ASSERT_EQ(host.methods(), (QStringList{"title", "update"}));
        EXPECT_EQ(host.calls[0].arguments.value("text"), "");
        const QMap<QString, QString> blank = host.calls[1].arguments;
        EXPECT_EQ(QStringList(blank.keys()), [&] { QStringList s = blanked; s.sort(); return s; }());
        for (const QString &key : blank.keys())
            EXPECT_EQ(blank[key], key.endsWith("_millis") ? "0" : "") << key.toStdString();
        EXPECT_EQ(alerts->cancelled, cancelled + 1);
        EXPECT_TRUE(model->prayerSlots().isEmpty());
        EXPECT_TRUE(model->loading());
        EXPECT_EQ(model->hijriInfo(), std::nullopt);
    }
}

TEST_F(TodayModel, AClockJumpOfMoreThanThirtySecondsReArmsTheAlerts)
{
    start(QDateTime(kMonday, QTime(10, 0)));
    runTask(model->loadAndWait());
    // Each re-arming arms twice: at once, then with the follow-ups.
    const qsizetype armed = alerts->refreshed.size();
    time.jump(30s);
    EXPECT_EQ(alerts->refreshed.size(), armed);
    time.jump(31s);
    EXPECT_EQ(alerts->refreshed.size(), armed + 2);
    clock.offset = -10min; // set back by hand
    time.advance(1s);
    EXPECT_EQ(alerts->refreshed.size(), armed + 4);
    EXPECT_EQ(fetched.size(), 2) << "the same day is not reloaded";
}

TEST_F(TodayModel, AFailedLoadRetriesAfterAMinuteOnResumeAndWhenTheClockGoesBack)
{
    fetchFails = true;
    start(QDateTime(kMonday, QTime(10, 0)));
    runTask(model->loadAndWait());
    EXPECT_EQ(model->errorText(), "network down");
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(fetched.size(), 1);
    time.advance(59s);
    EXPECT_EQ(fetched.size(), 1);
    time.advance(1s);
    EXPECT_EQ(fetched.size(), 2);

    model->didChangeAppLifecycleState(Qt::ApplicationActive);
    EXPECT_EQ(fetched.size(), 3);
    model->didChangeAppLifecycleState(Qt::ApplicationInactive);
    EXPECT_EQ(fetched.size(), 3);

    time.advance(5s);
    EXPECT_EQ(fetched.size(), 3);
    clock.offset = -1min;
    time.advance(1s);
    EXPECT_EQ(fetched.size(), 4);

    fetchFails = false;
    time.advance(60s);
    EXPECT_EQ(model->error(), std::nullopt);
    EXPECT_EQ(model->prayerSlots().size(), 5);
}

TEST_F(TodayModel, AnOlderLoadsResultIsDropped)
{
    start(QDateTime(kMonday, QTime(10, 0)));
    fetchDelay = 10s;
    model->load(); // waits on the network
    fetchDelay = 0ms;
    preferences->setString("user_city", "Kandy");
    runTask(model->loadAndWait());
    EXPECT_EQ(model->city(), "Kandy");
    EXPECT_FALSE(model->loading());
    host.calls.clear();
    time.advance(30s); // the first load's answer arrives
    EXPECT_EQ(model->city(), "Kandy");
    EXPECT_EQ(lastSent("user_city"), std::nullopt);
    EXPECT_EQ(fetched.size(), 3);
}

TEST_F(TodayModel, MidnightDuringALoadStartsItOverForTheNewDay)
{
    start(QDateTime(kMonday, QTime(23, 59, 50)));
    fetchDelay = 15s;
    model->load();
    // Two fetches of 15 s each, then three: before Tuesday's Fajr the new
    // load also asks whether Monday's evening still runs.
    time.advance(85s);
    const QDate tuesday = kMonday.addDays(1);
    EXPECT_EQ(fetched, (QList<QDate>{kMonday, tuesday, tuesday, kMonday, tuesday.addDays(1)}));
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(model->prayerSlots().first().time.date(), tuesday);
}

TEST_F(TodayModel, FollowUpsNeedTenPrayerTimesAndFailSoftly)
{
    NonFatalCapture failures;
    start(QDateTime(kMonday, QTime(10, 0)));
    runTask(model->refreshNotifications()); // nothing loaded yet
    EXPECT_TRUE(alerts->followUpTimes.isEmpty());
    EXPECT_EQ(alerts->refreshed.last(), std::make_pair(qsizetype(0), qsizetype(0)));

    runTask(model->loadAndWait());
    EXPECT_EQ(alerts->plannedDays, (QList<int>{5, 5}));
    EXPECT_EQ(alerts->followUpTimes, (QList<qsizetype>{10}));
    EXPECT_EQ(alerts->refreshed.last(), std::make_pair(qsizetype(3), qsizetype(10)));

    alerts->followUpsFail = true;
    runTask(model->refreshNotifications());
    EXPECT_EQ(alerts->refreshed.last(), std::make_pair(qsizetype(2), qsizetype(10)));
    EXPECT_EQ(failures.reasons(), QStringList{"Smart reminders unavailable"});
}

TEST_F(TodayModel, PrayerAlertsAreArmedFirstAndNeverWaitForTheCalendar)
{
    using Armed = QList<std::pair<qsizetype, qsizetype>>;
    alerts->followUpsHang = true;
    start(QDateTime(kMonday, QTime(10, 0)));
    runTask(model->loadAndWait());
    // The ten prayer alerts and the two planned reminders, although the calendar never answers.
    EXPECT_EQ(alerts->refreshed, (Armed{{2, 10}}));

    // Each later re-arming arms at once too, and starts no second planning behind the first.
    runTask(model->refreshNotifications());
    runTask(model->refreshNotifications());
    EXPECT_EQ(alerts->refreshed, (Armed{{2, 10}, {2, 10}, {2, 10}}));
    EXPECT_EQ(alerts->followUpTimes.size(), 1);

    // Past its limit the stuck plan is given up; the requests made meanwhile plan once more.
    alerts->followUpsHang = false;
    time.advance(TodayViewModel::kFollowUpPlanLimit - 1s);
    EXPECT_EQ(alerts->followUpTimes.size(), 1);
    time.advance(1s);
    EXPECT_EQ(alerts->followUpTimes.size(), 2);
    EXPECT_EQ(alerts->refreshed.last(), std::make_pair(qsizetype(3), qsizetype(10)));
}

TEST_F(TodayModel, AFollowUpPlanOvertakenByANewArmingIsDropped)
{
    start(QDateTime(kMonday, QTime(10, 0)));
    alerts->followUpDelay = 5s;
    runTask(model->loadAndWait());
    time.advance(2s);
    runTask(model->refreshNotifications()); // while the first plan waits on the calendar
    time.advance(3s);
    // The first plan answered for an arming that was replaced: it is dropped and planned again.
    EXPECT_EQ(alerts->followUpTimes.size(), 2);
    EXPECT_FALSE(alerts->armedIds.contains("followup_1"));
    time.advance(5s);
    EXPECT_EQ(alerts->followUpTimes.size(), 2);
    EXPECT_EQ(alerts->armedIds.last(), "followup_2");
    EXPECT_EQ(alerts->refreshed.size(), 3) << "armed at once twice, then once with the follow-ups";
}

TEST_F(TodayModel, ADayFetchThatNeverEndsFailsAfterTheLimitAndIsRetried)
{
    fetchHangs = true;
    start(QDateTime(kMonday, QTime(10, 0)));
    model->load();
    time.advance(19s);
    EXPECT_TRUE(model->loading());
    time.advance(1s);
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(model->errorText(), "Loading prayer times took too long");
    EXPECT_EQ(fetched.size(), 1);
    fetchHangs = false;
    time.advance(39s);
    EXPECT_EQ(fetched.size(), 1);
    time.advance(1s); // 60 s after the attempt
    EXPECT_EQ(fetched.size(), 3);
    EXPECT_EQ(model->prayerSlots().size(), 5);
}

TEST_F(TodayModel, NoCityMeansNoScheduleAndNoTicks)
{
    preferences->setString("user_city", "  ");
    start(QDateTime(kMonday, QTime(10, 0)));
    runTask(model->loadAndWait());
    EXPECT_TRUE(model->needsCity());
    EXPECT_TRUE(fetched.isEmpty());
    time.advance(5min);
    EXPECT_TRUE(fetched.isEmpty());
}
