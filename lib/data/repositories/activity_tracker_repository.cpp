/*
 * Counts what the user does in one box and has the achievements checked after a raise. Reads go
 * through _getOrMigrateInt, which fills the box from the preferences the first time a key is asked
 * for; raise and lower build on that read and write back with _saveInt. The opened books differ:
 * their ids stay in the preferences as a list, and the count is the list's size. A raise writes
 * first and then awaits the checker found through the locator, so the check sees the new value.
 */
#include "data/repositories/activity_tracker_repository.h"

#include "data/repositories/achievement_checker.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

namespace {
const QString kBox = QStringLiteral("activity_tracker");
const QString kInstallDate = QStringLiteral("app_install_date");
const QString kAppOpens = QStringLiteral("app_open_count");
const QString kPerfectDays = QStringLiteral("perfect_days_count");
const QString kFajr = QStringLiteral("fajr_prayer_count");
const QString kWidgetUsed = QStringLiteral("widget_used_count");
const QString kQiblaUsed = QStringLiteral("qibla_used_count");
const QString kTasbihCycles = QStringLiteral("tasbih_cycles_count");
const QString kDuaRead = QStringLiteral("dua_read_count");
const QString kHadithRead = QStringLiteral("hadith_read_count");
const QString kBooksOpened = QStringLiteral("books_opened_ids");

// 86,400,000 ms, held in 64 bits like the result of msecsTo that it divides.
constexpr qint64 kDayMillis = 24LL * 3600 * 1000;
} // namespace

// A null locator means the global one. The clock is kept by reference, so it must outlive the
// repository.
ActivityTrackerRepository::ActivityTrackerRepository(ServiceLocator *locator, const Clock &clock)
    : m_locator(locator ? locator : &sl), m_clock(clock)
{
}

// Const, yet the first read of a key writes to the box. From then on the box decides and the
// preference is ignored: with 12 in the preference and nothing in the box, the first call stores
// and returns 12; after a raise the box holds 13 while the preference still says 12.
qint64 ActivityTrackerRepository::_getOrMigrateInt(const QString &key) const
{
    Box &box = sharedBox(kBox);
    const QVariant stored = box.get(key);
    if (stored.isValid())
        return stored.toLongLong();
    const qint64 legacy = sharedPreferences().getInt(key).value_or(0);
    // An absent preference is stored as 0 too, which marks the key as moved, so the preferences
    // are not asked again.
    box.put(key, legacy);
    return legacy;
}

void ActivityTrackerRepository::_saveInt(const QString &key, qint64 value) const { sharedBox(kBox).put(key, value); }

int ActivityTrackerRepository::getAppOpenCount() const { return int(_getOrMigrateInt(kAppOpens)); }
int ActivityTrackerRepository::getPerfectDaysCount() const { return int(_getOrMigrateInt(kPerfectDays)); }
int ActivityTrackerRepository::getFajrCount() const { return int(_getOrMigrateInt(kFajr)); }
int ActivityTrackerRepository::getWidgetUsedCount() const { return int(_getOrMigrateInt(kWidgetUsed)); }
int ActivityTrackerRepository::getQiblaUsedCount() const { return int(_getOrMigrateInt(kQiblaUsed)); }
int ActivityTrackerRepository::getTasbihCyclesCount() const { return int(_getOrMigrateInt(kTasbihCycles)); }
int ActivityTrackerRepository::getDuaReadCount() const { return int(_getOrMigrateInt(kDuaRead)); }
int ActivityTrackerRepository::getHadithReadCount() const { return int(_getOrMigrateInt(kHadithRead)); }

int ActivityTrackerRepository::getBooksOpenedCount() const
{
    return int(sharedPreferences().getStringList(kBooksOpened).value_or(QStringList()).size());
}

QCoro::Task<> ActivityTrackerRepository::incrementAppOpenCount()
{
    // Does not go through raise, so the locator is not asked for a checker and none has to be
    // registered yet.
    _saveInt(kAppOpens, _getOrMigrateInt(kAppOpens) + 1);
    co_return;
}

QCoro::Task<> ActivityTrackerRepository::raise(QString key)
{
    // Read and write with no wait in between: raises started together all count.
    _saveInt(key, _getOrMigrateInt(key) + 1);
    // The count is already stored here: a failing check reaches the caller but does not take the
    // raise back.
    co_await _recheckAchievements();
}

QCoro::Task<> ActivityTrackerRepository::lower(QString key)
{
    // A count of 3 becomes 2; at 0 nothing is subtracted, so a surplus undo cannot push the
    // counter negative.
    const qint64 value = _getOrMigrateInt(key);
    if (value > 0)
        _saveInt(key, value - 1);
    co_return;
}

// These are plain functions that hand on the task of raise or lower; the key is passed by value,
// so the task owns its copy while it waits.
QCoro::Task<> ActivityTrackerRepository::incrementPerfectDays() { return raise(kPerfectDays); }
QCoro::Task<> ActivityTrackerRepository::incrementFajrCount() { return raise(kFajr); }
QCoro::Task<> ActivityTrackerRepository::incrementQiblaUsed() { return raise(kQiblaUsed); }
QCoro::Task<> ActivityTrackerRepository::incrementTasbihCycles() { return raise(kTasbihCycles); }
QCoro::Task<> ActivityTrackerRepository::incrementDuaRead() { return raise(kDuaRead); }
QCoro::Task<> ActivityTrackerRepository::incrementHadithRead() { return raise(kHadithRead); }
QCoro::Task<> ActivityTrackerRepository::decrementPerfectDays() { return lower(kPerfectDays); }
QCoro::Task<> ActivityTrackerRepository::decrementFajrCount() { return lower(kFajr); }

QCoro::Task<> ActivityTrackerRepository::recordBookOpened(QString bookId)
{
    Preferences &preferences = sharedPreferences();
    QStringList opened = preferences.getStringList(kBooksOpened).value_or(QStringList());
    opened.removeDuplicates();
    // A known book ends here with neither a save nor a check, so opening it again costs only the
    // read.
    if (opened.contains(bookId))
        co_return;
    opened.append(bookId);
    // A refused save throws before the check, so achievements are not judged on a list that was
    // not stored.
    if (!preferences.setStringList(kBooksOpened, opened))
        throw PreferencesError("the opened books could not be saved");
    co_await _recheckAchievements();
}

QDateTime ActivityTrackerRepository::getInstallDate()
{
    Box &box = sharedBox(kBox);
    QVariant stored = box.get(kInstallDate);
    if (!stored.isValid()) {
        // The old preference wins over the clock. Whichever is taken goes into the box at once, so
        // later calls return the same instant.
        const qint64 millis = sharedPreferences().getInt(kInstallDate).value_or(m_clock.now().toMSecsSinceEpoch());
        box.put(kInstallDate, millis);
        stored = millis;
    }
    return QDateTime::fromMSecsSinceEpoch(stored.toLongLong());
}

int ActivityTrackerRepository::getDaysSinceInstall()
{
    // The division drops the fraction: 23 hours give 0 and 47 hours give 1, whatever calendar days
    // they touch.
    return int(getInstallDate().msecsTo(m_clock.now()) / kDayMillis);
}

// Not const, because the first call may fix the install date; it also moves any counter not yet in
// the box.
OrderedVariantMap ActivityTrackerRepository::getAllActivityStats()
{
    return OrderedVariantMap{{QStringLiteral("hadithRead"), getHadithReadCount()},
                             {QStringLiteral("duaRead"), getDuaReadCount()},
                             {QStringLiteral("tasbihCycles"), getTasbihCyclesCount()},
                             {QStringLiteral("booksOpened"), getBooksOpenedCount()},
                             {QStringLiteral("qiblaUsed"), getQiblaUsedCount()},
                             {QStringLiteral("widgetUsed"), getWidgetUsedCount()},
                             {QStringLiteral("fajrCount"), getFajrCount()},
                             {QStringLiteral("perfectDays"), getPerfectDaysCount()},
                             {QStringLiteral("appOpens"), getAppOpenCount()},
                             {QStringLiteral("daysSinceInstall"), getDaysSinceInstall()}};
}

QCoro::Task<> ActivityTrackerRepository::_recheckAchievements()
{
    // Looked up on each call and held in a local, which stays in the coroutine's frame until the
    // check has ended.
    auto checker = m_locator->get<AchievementChecker>();
    QCoro::Task<> check = checker->recheckAchievements();
    co_await std::move(check);
}
