/*
 * Sets up the streak engine for tests: real repositories over a temporary box store and
 * preferences, with fakes for the buddy, the notifications and the Quran progress. A test sets the
 * clock, seeds history, record and preferences through the helpers, runs a task, and then reads
 * the stores or the fakes' lists. The repositories find each other through the locator, and the
 * stores are also published as shared instances, which TearDown withdraws. Some fakes can suspend,
 * so that a test can interleave two operations at a chosen point.
 */
#pragma once

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>

#include "../prayer/scoped_time_zone.h"
#include "box_store/box_store.h"
#include "data/repositories/achievement_notification_repository.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/social/buddy_repository.h"
#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/services/notifications/notification_service.h"
#include "data/services/user_profile_service.h"
#include "data/services/widgets/widget_update_service.h"
#include "domain/models/box_adapters.h"
#include "domain/models/daily_prayers.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "qt_printers.h"
#include "task_wait.h"
#include "utils/day_key.h"
#include "utils/service_locator.h"
#include "yield_to_event_loop.h"

// The arguments of one sync, kept as they were passed; completedAt is empty when the caller gave
// no time.
struct BuddyCall {
    QString prayer;
    QDateTime date;
    QDateTime windowEnd;
    std::optional<QDateTime> completedAt;
};

class RecordingBuddy : public BuddyRepository {
public:
    QCoro::Task<> syncPrayerStatus(QString prayer, QDateTime date, QDateTime windowEnd,
                                   std::optional<QDateTime> completedAt) override
    {
        // Recorded before the possible suspension, so a test sees the call while it is still in
        // progress.
        calls.append({prayer, date, windowEnd, completedAt});
        if (yield)
            co_await YieldToEventLoop{};
    }
    QList<BuddyCall> calls;
    // When set, a sync goes back to the event loop once, which lets other work run before the
    // caller continues.
    bool yield = false;
};

class RecordingFollowUps : public NotificationService {
public:
    QCoro::Task<> cancelFollowUps(QString prayer) override
    {
        cancelled.append(prayer);
        // Runs inside the call, after the name is recorded, so a test can act or look at the state
        // at exactly this moment.
        if (onCancel)
            onCancel(prayer);
        co_return;
    }
    QCoro::Task<> schedulePrayers(bool force) override
    {
        plans.append(force);
        co_return;
    }
    QStringList cancelled;
    QList<bool> plans; // whether each run was forced
    std::function<void(const QString &)> onCancel;
};

// Serves progress from a field, so load does not touch the null first argument given to the base.
class FakeQuranReading : public QuranReadingRepository {
public:
    explicit FakeQuranReading(const Clock &clock) : QuranReadingRepository(nullptr, clock) {}
    QCoro::Task<QuranReadingProgress> load() override
    {
        // Counts attempts, including those that go on to fail.
        ++loads;
        if (yield)
            co_await YieldToEventLoop{};
        if (fail)
            throw std::runtime_error("the reading progress cannot be loaded");
        // Taken after the possible suspension, so a change the test makes during the wait is still
        // returned.
        const QuranReadingProgress copy = progress;
        co_return copy;
    }
    QuranReadingProgress progress;
    bool fail = false;
    bool yield = false;
    int loads = 0;
};

// The rest periods, with a gate that holds the rest-day checks of days before
// yesterday (the long walk back) until the test releases them.
class GatedCycles : public CycleTrackingRepository {
public:
    explicit GatedCycles(const Clock &clock)
        : CycleTrackingRepository(std::make_shared<CycleLocalStorage>(), clock), m_clock(clock)
    {
    }
    // With now on 12 March, a check of 10 March waits while 11 and 12 March pass straight through.
    // A long walk can thus be held midway while another operation that looks no further back than
    // yesterday completes.
    QCoro::Task<bool> isDateInCycle(QDateTime date) override
    {
        if (gated && date.date() < m_clock.now().date().addDays(-1))
            co_await Gate{this};
        // The qualified name calls the real check; a plain call would come back to this override.
        QCoro::Task<bool> check = CycleTrackingRepository::isDateInCycle(date);
        const bool inside = co_await std::move(check);
        co_return inside;
    }
    // Opens the gate and resumes the held checks, the last held first.
    void releaseNewestFirst()
    {
        // Opened before anything is resumed, so the further checks of a resumed walk go through
        // and do not stop here again.
        gated = false;
        // Moves the handles out first: a resumed coroutine may close the gate and be held again,
        // which would change the list during the loop.
        const auto held = std::exchange(m_held, {});
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            it->resume();
    }
    bool gated = false;
    int held() const { return int(m_held.size()); }

private:
    // Suspends without condition and leaves the handle with the owner. Nothing but
    // releaseNewestFirst resumes it, so a test that closes the gate must also open it.
    struct Gate {
        GatedCycles *owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const { owner->m_held.push_back(handle); }
        void await_resume() const noexcept {}
    };
    // A reference, so the clock must outlive this object; the fixture declares its clock earlier
    // for that reason.
    const Clock &m_clock;
    std::vector<std::coroutine_handle<>> m_held;
};

using Marks = QMap<QString, bool>;

// Lets GoogleTest print the marks by name in a failure. QMap iterates in key order, so Asr comes
// first and not Fajr.
inline void PrintTo(const Marks &m, std::ostream *os)
{
    *os << '{';
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        *os << it.key().toStdString() << ':' << (it.value() ? "true" : "false") << ' ';
    *os << '}';
}

inline Marks fullDay() { return Marks{{"Fajr", true}, {"Dhuhr", true}, {"Asr", true}, {"Maghrib", true}, {"Isha", true}}; }
// Starts from the unmarked day and sets the named prayers to true. marks({}) is therefore the
// unmarked day, which differs from an empty map. A misspelt name is not rejected but adds a key of
// its own.
inline Marks marks(std::initializer_list<const char *> marked)
{
    Marks m = daily_prayers::unmarked();
    for (const char *name : marked)
        m.insert(QString::fromUtf8(name), true);
    return m;
}

// The tracking engine over a fresh store and preferences, in London (for its
// clock changes), with recording fakes for the neighbours.
class TrackingTest : public testing::Test {
protected:
    // Passing false leaves the history box closed, for tests of a history that cannot be read or
    // written.
    explicit TrackingTest(bool openHistory = true) : m_openHistory(openHistory) {}

    void SetUp() override
    {
        boxes = std::make_unique<BoxStore>(folder.path());
        registerBoxAdapters(*boxes);
        for (const char *name : {"prayer_data", "achievements", "activity_tracker", "achievement_notifications"})
            boxes->openBox(name);
        if (m_openHistory)
            boxes->openBox("prayer_history");
        BoxStore::setShared(boxes.get());
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        WidgetUpdateService::resetMigrationForTests();

        buddy = std::make_shared<RecordingBuddy>();
        followUps = std::make_shared<RecordingFollowUps>();
        quran = std::make_shared<FakeQuranReading>(time);
        Preferences *prefs = preferences.get();
        // Refers to the member, so the factories below that capture it by reference stay valid
        // after SetUp returns.
        const Clock &clock = time;
        ServiceLocator *sl = &locator;
        locator.registerLazySingleton<PrayerWindowRepository>(
            [prefs, &clock]() { return std::make_shared<PrayerWindowRepository>(prefs, clock); });
        // Created here and not inside its factory, because the tests need the same object to work
        // the gate.
        cycles = std::make_shared<GatedCycles>(clock);
        locator.registerLazySingleton<CycleTrackingRepository>([this]() { return cycles; });
        locator.registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
        locator.registerLazySingleton<ActivityTrackerRepository>(
            [sl, &clock]() { return std::make_shared<ActivityTrackerRepository>(sl, clock); });
        locator.registerLazySingleton<AchievementNotificationRepository>(
            []() { return std::make_shared<AchievementNotificationRepository>(); });
        locator.registerLazySingleton<BuddyRepository>([this]() { return buddy; });
        locator.registerLazySingleton<NotificationService>([this]() { return followUps; });
        locator.registerLazySingleton<QuranReadingRepository>([this]() { return quran; });
        locator.registerLazySingleton<StreakRepository>(
            [sl, &clock]() { return std::make_shared<StreakRepository>(sl, clock); });
        // Resolves to the same StreakRepository instance, so achievement checks and streak changes
        // share one object.
        locator.registerLazySingleton<AchievementChecker>([sl]() { return sl->get<StreakRepository>(); });
        // The factories run on first use, so these lookups come after the registrations they may
        // depend on.
        streaks = locator.get<StreakRepository>();
        activity = locator.get<ActivityTrackerRepository>();
    }

    void TearDown() override
    {
        // A test that stopped early may have left work waiting at the gate,
        // holding a class-wide lock: let it finish while the stores exist.
        cycles->releaseNewestFirst();
        // Resumed work may need several turns of the event loop to finish, and the count keeps a
        // stuck task from hanging the run.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        // The shared pointers do not own the stores, so they are cleared before the members are
        // destroyed.
        BoxStore::setShared(nullptr);
        Preferences::setShared(nullptr);
    }

    // Moves the clock by the difference in real milliseconds, which is negative for an earlier
    // time, as when a test goes from 14:00 to 00:30.
    void setNow(const QDateTime &now) { time.advance(std::chrono::milliseconds(time.now().msecsTo(now))); }
    QDate today() const { return time.now().date(); }

    // The day's history entry, written as the history writes it.
    void setDay(QDate day, const Marks &flags)
    {
        // An empty map is written as an empty entry, which is not the same as a day without an
        // entry.
        QVariantMap entry;
        for (auto it = flags.cbegin(); it != flags.cend(); ++it)
            entry.insert(it.key(), it.value());
        boxes->box("prayer_history").put(dayKey(day), entry);
    }
    void setFullDays(QDate newest, int count)
    {
        for (int i = 0; i < count; ++i)
            setDay(newest.addDays(-i), fullDay());
    }
    // Reads through the service and not from the box, so a test compares what the application
    // would see.
    Marks history(QDate day) { return runTask(WidgetUpdateService::getPrayerCompletionForDate(day.startOfDay())); }

    void storeRecord(const PrayerStreak &record)
    {
        boxes->box("prayer_data").put("current_streak", QVariant::fromValue(record));
    }
    // Empty when no record is stored. Tests that dereference the result directly rely on a record
    // being there.
    std::optional<PrayerStreak> storedRecord()
    {
        const QVariant value = boxes->box("prayer_data").get("current_streak");
        if (!value.isValid())
            return std::nullopt;
        return value.value<PrayerStreak>();
    }

    void setStrictness(const char *level) { preferences->setString("prayer_time_strictness", level); }
    void womanTrackingCycle(bool tracking = true)
    {
        preferences->setString("user_gender", "female");
        preferences->setBool("cycle_tracking_enabled", tracking);
    }
    // Both days belong to the period. They are stored as midnights in UTC although the tests run
    // in London, and the call adds to the periods already kept.
    void addRestPeriod(QDate first, QDate last)
    {
        runTask(cycles->addCycle(CyclePeriod{first.startOfDay(Qt::UTC), last.startOfDay(Qt::UTC)}));
    }
    // Today's prayer times as the home screen caches them.
    void cacheTimes(QDate day, QTime fajr = {4, 50}, QTime sunrise = {6, 20}, QTime dhuhr = {12, 10},
                    QTime asr = {15, 20}, QTime maghrib = {18, 5}, QTime isha = {19, 30})
    {
        // The times are written in local time without an offset, and the default Fajr of 04:50 is
        // the limit that the grace tests work around.
        QJsonObject cache;
        const std::pair<const char *, QTime> fields[] = {{"fajr", fajr}, {"sunrise", sunrise}, {"dhuhr", dhuhr},
                                                         {"asr", asr},   {"maghrib", maghrib}, {"isha", isha}};
        for (const auto &[key, t] : fields)
            cache.insert(key, QDateTime(day, t).toString(Qt::ISODateWithMs));
        preferences->setString("prayer_times_cache",
                               QString::fromUtf8(QJsonDocument(cache).toJson(QJsonDocument::Compact)));
    }

    // Gives a default Achievement when the id is not stored, so a test must check a field to tell
    // the two apart.
    Achievement achievement(const QString &id)
    {
        return boxes->box("achievements").get(id).value<Achievement>();
    }
    QStringList pending() { return boxes->box("achievement_notifications").get("pending").toStringList(); }

    // Declared first so that the zone is in force when the local start time below is built, and is
    // restored after the other members are gone.
    ScopedTimeZone zone{"Europe/London"};
    // Declared before the stores, so the folder is removed after they have closed their files.
    QTemporaryDir folder;
    FakeTime time{QDateTime(QDate(2025, 3, 12), QTime(14, 0))};
    std::unique_ptr<BoxStore> boxes;
    std::unique_ptr<Preferences> preferences;
    // Declared after the stores, so the repositories it holds are released while the preferences
    // they point to still exist.
    ServiceLocator locator;
    std::shared_ptr<RecordingBuddy> buddy;
    std::shared_ptr<RecordingFollowUps> followUps;
    std::shared_ptr<FakeQuranReading> quran;
    std::shared_ptr<StreakRepository> streaks;
    std::shared_ptr<ActivityTrackerRepository> activity;
    std::shared_ptr<GatedCycles> cycles;

private:
    bool m_openHistory;
};
