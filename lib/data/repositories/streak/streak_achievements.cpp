/*
 * Keeps one record per goal in a shared box, under the goal's id, and moves those records forward
 * or back as prayers are marked and unmarked. Both the check and the reversal begin with a load,
 * which first repairs the box or fills it from the older preference, then change the list in
 * memory and save it whole. The check gathers the counters and reading figures, asks the catalogue
 * for each locked goal's progress and queues a notification for each unlock. Its failures are
 * logged and swallowed, while those of the reversal reach the caller.
 */
#include "data/repositories/streak/streak_achievements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "data/repositories/achievement_notification_repository.h"
#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/streak/achievement_catalogue.h"
#include "domain/models/daily_prayers.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

namespace {

const QString kBox = QStringLiteral("achievements");
const QString kLegacy = QStringLiteral("achievements_data");

// Overwrites records of the same id and leaves the others in the box alone; if an id occurs twice
// in the list, the later record stays.
void putAll(Box &box, const QList<Achievement> &achievements)
{
    for (const Achievement &a : achievements)
        box.put(a.id, QVariant::fromValue(a));
}

// The stored records in key order; fails on a value that is not one.
QList<Achievement> storedRecords(const Box &box)
{
    QList<Achievement> list;
    for (const QVariant &value : box.values()) {
        // Tested before the conversion because QVariant would otherwise hand back a default
        // Achievement for a foreign type, hiding the damage from load.
        if (value.metaType() != QMetaType::fromType<Achievement>())
            throw BoxStoreError("the achievements box holds a value that is not an achievement");
        list.append(value.value<Achievement>());
    }
    return list;
}

// Only the day's own unlock is taken back with the day's marks: an
// achievement earned on an earlier day stays earned.
bool unlockedOn(const Achievement &a, QDate day)
{
    // Compares local calendar days, as the marks do. A record without an unlock date matches no
    // day.
    return a.unlockedDate && a.unlockedDate->toLocalTime().date() == day;
}

} // namespace

StreakAchievements::StreakAchievements(ServiceLocator &locator, const Clock &clock)
    : m_locator(locator), m_clock(clock)
{
}

QCoro::Task<QList<Achievement>> StreakAchievements::load() const
{
    Box &box = sharedBox(kBox);
    const QList<Achievement> catalogue = achievement_catalogue::defaults();

    // The old preference is read only while the box is empty; once it holds records, they take
    // precedence.
    if (box.isEmpty()) {
        const std::optional<QString> legacy = sharedPreferences().getString(kLegacy);
        if (legacy) {
            try {
                const QJsonDocument document = QJsonDocument::fromJson(legacy->toUtf8());
                if (!document.isArray())
                    throw std::invalid_argument("the stored achievements are not a JSON array");
                // The whole array is converted before the first write, so one bad element leaves
                // the box empty and the caller gets the fresh catalogue unsaved.
                QList<Achievement> converted;
                for (const QJsonValue &element : document.array()) {
                    if (!element.isObject())
                        throw std::invalid_argument("a stored achievement is not a JSON object");
                    converted.append(achievement_catalogue::fromLegacy(element.toObject()));
                }
                putAll(box, converted);
                // Goals the old data did not have are added fresh. An old entry whose id is not in
                // the catalogue is stored and returned this time, and the next load removes it.
                QSet<QString> ids;
                for (const Achievement &a : converted)
                    ids.insert(a.id);
                for (const Achievement &a : catalogue) {
                    if (!ids.contains(a.id))
                        box.put(a.id, QVariant::fromValue(a));
                }
                // Read back from the box so that the list comes in key order, as it will on later
                // loads.
                const QList<Achievement> stored = storedRecords(box);
                co_return stored;
            } catch (...) {
                co_return catalogue;
            }
        }
        putAll(box, catalogue);
        co_return catalogue;
    }

    QSet<QString> known;
    for (const Achievement &a : catalogue) {
        known.insert(a.id);
        // A goal new to the catalogue starts with no progress.
        if (!box.containsKey(a.id))
            box.put(a.id, QVariant::fromValue(a));
    }
    for (const BoxKey &key : box.keys()) {
        // Records are kept under string ids, so an integer key cannot belong to a goal.
        if (key.isInt() || !known.contains(key.toString()))
            box.remove(key);
    }
    try {
        const QList<Achievement> stored = storedRecords(box);
        co_return stored;
    } catch (...) {
    }
    // One unreadable value resets the whole set: everything is replaced by fresh records and
    // earlier progress is gone.
    box.clear();
    putAll(box, catalogue);
    co_return catalogue;
}

QCoro::Task<> StreakAchievements::save(QList<Achievement> achievements)
{
    putAll(sharedBox(kBox), achievements);
    co_return;
}

// Takes the record by value, because a coroutine can outlive the caller's object across its
// suspensions.
QCoro::Task<> StreakAchievements::check(PrayerStreak record) const
{
    try {
        QCoro::Task<> check = checkOrThrow(record);
        co_await std::move(check);
    } catch (...) {
        debugPrint(QStringLiteral("⚠️ Achievement check failed (prayer still recorded): ")
                   + describeException(std::current_exception()));
    }
}

QCoro::Task<> StreakAchievements::checkOrThrow(PrayerStreak record) const
{
    QList<Achievement> achievements = co_await load();

    QMap<QString, int> stats;
    const OrderedVariantMap statistics = m_locator.get<ActivityTrackerRepository>()->getAllActivityStats();
    for (const auto &[name, value] : statistics)
        stats.insert(name, value.toInt());

    auto reading = m_locator.get<QuranReadingRepository>();
    const QuranReadingProgress progress = co_await reading->load();
    const QDateTime now = m_clock.now();
    // The inputs refer to the record instead of copying it; it is this coroutine's own parameter
    // and so lives until the end.
    const achievement_catalogue::Inputs inputs{record, stats, progress.distinctAyahs(), progress.streak(now)};

    auto queue = m_locator.get<AchievementNotificationRepository>();
    for (Achievement &a : achievements) {
        // Keeps an earned goal earned even if its counter falls later, stops its progress at the
        // value that unlocked it, and prevents a second notification.
        if (a.isUnlocked)
            continue;
        const std::optional<achievement_catalogue::Progress> computed = achievement_catalogue::progressOf(a, inputs);
        if (!computed)
            continue;
        a.current = computed->current;
        if (computed->unlocks) {
            a.isUnlocked = true;
            a.unlockedDate = now;
            // Queued before the save: if this throws, nothing from this check is stored and the
            // next one finds the same goals still locked.
            QCoro::Task<> queued = queue->queueNotification(a.id);
            co_await std::move(queued);
        }
    }
    QCoro::Task<> saving = save(achievements);
    co_await std::move(saving);
}

QCoro::Task<> StreakAchievements::checkReversals(PrayerStreak record) const
{
    QList<Achievement> achievements = co_await load();
    const QDate day = m_clock.now().toLocalTime().date();
    const int marked = daily_prayers::countMarked(record.todayPrayers);
    for (Achievement &a : achievements) {
        // An unlock from an earlier day is skipped, whatever today's marks say.
        if (!a.isUnlocked || !unlockedOn(a, day))
            continue;
        // Going from five marks to four takes back daily_complete but leaves first_prayer, which
        // goes only with the last mark. Other goals are never reversed here. Once locked again,
        // either can be earned anew by a later check.
        if ((a.id == u"first_prayer" && marked == 0) || (a.id == u"daily_complete" && marked < 5)) {
            a.current = 0;
            a.isUnlocked = false;
        }
    }
    QCoro::Task<> saving = save(achievements);
    co_await std::move(saving);
}
