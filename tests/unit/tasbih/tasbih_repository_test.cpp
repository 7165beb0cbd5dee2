/*
 * Tests the repository's rules over a store with delayed reads: when defaults are written, how
 * completions are kept per prayer or per day, how progress is counted, and how edits behave when
 * they overlap. Calls go through the repository, and results are compared with its answers and
 * with the raw preferences. Time and prayer come from the fixture's fake clock and cached prayer
 * times, so moving the clock changes which prayer is current.
 */
#include <QCoroTimer>
#include <gtest/gtest.h>

#include <chrono>

#include "qt_printers.h"
#include "task_wait.h"
#include "tasbih_test_support.h"

using namespace std::chrono_literals;

namespace {

// The store answers its reads a moment after it has read, as a slower store
// would, so two operations started together overlap.
class SlowStorage : public TasbihLocalStorage {
public:
    // The value is taken before the pause, so it can be out of date by the time the caller gets
    // it. That gap is what makes a lost update possible.
    QCoro::Task<std::optional<QStringList>> readEnabledItemIds() override
    {
        std::optional<QStringList> ids = co_await TasbihLocalStorage::readEnabledItemIds();
        // Suspends, which lets the event loop run other operations that have been started.
        co_await QCoro::sleepFor(1ms);
        co_return ids;
    }
    QCoro::Task<std::optional<QList<OrderedVariantMap>>> readItems() override
    {
        std::optional<QList<OrderedVariantMap>> items = co_await TasbihLocalStorage::readItems();
        co_await QCoro::sleepFor(1ms);
        co_return items;
    }
};

class TasbihRepositoryTest : public testing::Test, protected TasbihStoreFixture {
protected:
    QStringList ids(const QList<TasbihItem> &items) const
    {
        QStringList result;
        for (const TasbihItem &item : items)
            result << item.id;
        return result;
    }
    QStringList storedEnabled() const { return preferences.getStringList("tasbih_enabled_items").value_or(QStringList()); }
    // The key carries the fixture's fixed day, so tests using it must not move the clock past
    // midnight.
    QStringList today() const { return preferences.getStringList("tasbih_completed_2026-01-09").value_or(QStringList()); }

    // Declared before the repository, which is built from it; members are initialized in this
    // order. Keeping the pointer also lets a test read the store without the repository's filling
    // in of defaults.
    std::shared_ptr<TasbihLocalStorage> storage = std::make_shared<SlowStorage>();
    TasbihRepository repository{storage, time};
};

} // namespace

TEST_F(TasbihRepositoryTest, FirstUseWritesTheDefaultsAndAStoredPieceIsNeverRefilled)
{
    // Nothing was initialized beforehand: the first read itself stores all three pieces.
    const QList<TasbihItem> items = runTask(repository.getItems());
    EXPECT_EQ(items, TasbihRepository::defaultItems());
    EXPECT_EQ(items.size(), 13);
    EXPECT_EQ(runTask(storage->readCategories())->size(), 5);
    EXPECT_EQ(runTask(storage->readItems())->size(), 13);
    EXPECT_EQ(storedEnabled(), ids(items));
    EXPECT_EQ(runTask(repository.getCategories()), TasbihRepository::defaultCategories());

    // Each piece is checked on its own: an empty enabled list stays empty.
    runTask(repository.saveEnabledItemIds({}));
    // Now one piece is absent and another is stored but empty. Only the absent one may be written
    // again.
    preferences.remove("tasbih_categories");
    runTask(repository.initializeDefaultData());
    EXPECT_EQ(storedEnabled(), QStringList());
    EXPECT_EQ(runTask(repository.getCategories()).size(), 5);
    EXPECT_EQ(runTask(repository.getEnabledItems()), QList<TasbihItem>());
    // With nothing enabled the goal is 0 as well.
    EXPECT_EQ(runTask(repository.getDailyDhikrProgress()), (DailyDhikrProgress{0, 0}));
}

TEST_F(TasbihRepositoryTest, AfterSalahCompletionsAreKeptOncePerPrayerAndOthersOncePerDay)
{
    runTask(repository.initializeDefaultData());
    // No prayer times cached: no prayer is current.
    runTask(repository.markTasbihCompletedToday("allahu_akbar_after_salah", true));
    // Without a current prayer the entry is stored under "Unknown", and it counts as done as long
    // as no prayer is current.
    EXPECT_EQ(runTask(repository.getTodayCompletedTasbihIds()), QSet<QString>{"allahu_akbar_after_salah"});

    // The clock stands at 15:00, between Asr at 14:00 and Maghrib at 16:10, so Asr is current from
    // here on.
    cachePrayerTimes();
    runTask(repository.markTasbihCompletedToday("subhanallah_after_salah", true));
    runTask(repository.markTasbihCompletedToday("subhanallah_after_salah", true));
    runTask(repository.markTasbihCompletedToday("subhanallah_daily", false));
    // 15:00 plus 90 minutes is 16:30, past 16:10, so the same item can be completed once more.
    time.advance(90min); // Maghrib
    runTask(repository.markTasbihCompletedToday("subhanallah_after_salah", true));
    runTask(repository.markTasbihCompletedToday("subhanallah_daily", false));
    // Entries are appended in the order they were made. The repeated marks within one prayer, and
    // of the daily item within the day, add nothing.
    EXPECT_EQ(today(), (QStringList{"allahu_akbar_after_salah_prayer_Unknown", "subhanallah_after_salah_prayer_Asr",
                                    "subhanallah_daily", "subhanallah_after_salah_prayer_Maghrib"}));
    // Six marks but four events: a repeat that stores nothing is not reported either.
    ASSERT_EQ(analytics->events.size(), 4);
    EXPECT_EQ(analytics->events[0].first, "tasbih_completed");
    EXPECT_EQ(analytics->events[0].second, (QVariantMap{{"after_salah", true}}));
    EXPECT_EQ(analytics->events[2].second, (QVariantMap{{"after_salah", false}}));

    // Done now: every plain entry and only the entries of the current prayer.
    preferences.setStringList("tasbih_completed_2026-01-09",
                              {"subhanallah_daily", "subhanallah_after_salah_prayer_Asr",
                               "alhamdulillah_after_salah_prayer_Maghrib", "odd_prayer_Maghrib_prayer_Maghrib"});
    // The Asr entry no longer counts, and the Maghrib one is returned without its suffix. An entry
    // that holds the prayer marker twice is ignored.
    EXPECT_EQ(runTask(repository.getTodayCompletedTasbihIds()),
              (QSet<QString>{"subhanallah_daily", "alhamdulillah_after_salah"}));
}

TEST_F(TasbihRepositoryTest, ProgressCountsFivePerAfterSalahItemAndCapsTheEntries)
{
    runTask(repository.initializeDefaultData());
    // Four after-salah items count five times each and the other nine once: 4 * 5 + 9 = 29.
    EXPECT_EQ(runTask(repository.getDailyDhikrProgress()), (DailyDhikrProgress{0, 29}));

    // The unknown id matches no item, so the goal is 2 and not 3.
    runTask(repository.saveEnabledItemIds({"alhamdulillah_daily", "subhanallah_daily", "no_such_item"}));
    preferences.setStringList("tasbih_completed_2026-01-09", {"a", "b", "c", "d", "e"});
    // Five entries are stored but the goal is 2, so the count stops at 2. The entries are not
    // matched against the enabled items.
    EXPECT_EQ(runTask(repository.getDailyDhikrProgress()), (DailyDhikrProgress{2, 2}));
    EXPECT_EQ(ids(runTask(repository.getEnabledItems())), (QStringList{"subhanallah_daily", "alhamdulillah_daily"}))
        << "in the item list's order";
}

TEST_F(TasbihRepositoryTest, EditsChangeOnlyWhatTheyName)
{
    runTask(repository.initializeDefaultData());
    // The first toggle removes the id and the second appends it, so it ends up last instead of in
    // its old place.
    runTask(repository.toggleItemEnabled("subhanallah_daily"));
    runTask(repository.toggleItemEnabled("subhanallah_daily"));
    EXPECT_EQ(storedEnabled().last(), "subhanallah_daily");
    EXPECT_EQ(storedEnabled().size(), 13);

    TasbihItem edited = TasbihRepository::defaultItems()[5];
    edited.name = "Praise";
    runTask(repository.updateItem(edited));
    EXPECT_EQ(runTask(repository.getItems())[5], edited);
    TasbihItem stranger = edited;
    stranger.id = "stranger";
    // An update with an unknown id is ignored; it must not turn into an insert.
    runTask(repository.updateItem(stranger));
    EXPECT_FALSE(ids(runTask(repository.getItems())).contains("stranger"));

    preferences.setStringList("tasbih_completed_2026-01-09", {"subhanallah_daily"});
    runTask(repository.deleteItem("subhanallah_daily"));
    EXPECT_FALSE(ids(runTask(repository.getItems())).contains("subhanallah_daily"));
    EXPECT_FALSE(storedEnabled().contains("subhanallah_daily"));
    EXPECT_EQ(storedEnabled().size(), 12);
    // Deleting removes the item and its enabled id, but the day's record of what was completed
    // stays.
    EXPECT_EQ(today(), QStringList{"subhanallah_daily"});
}

TEST_F(TasbihRepositoryTest, EditsStartedTogetherAllApply)
{
    runTask(repository.initializeDefaultData());
    // Without the lock both toggles would read the list before either wrote.
    auto first = repository.toggleItemEnabled("subhanallah_daily");
    // A QCoro task starts running when it is called, so the first toggle is already under way,
    // waiting on its delayed read, when this one begins.
    auto second = repository.toggleItemEnabled("allahu_akbar_daily");
    TasbihItem custom;
    custom.id = "custom_1";
    auto added = repository.addItem(custom);
    // Waiting starts only after all three are under way; running them one by one would never make
    // them overlap.
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(std::move(added));
    // If the edits worked on the same stale list, the later write would bring back the id the
    // earlier one had removed.
    EXPECT_FALSE(storedEnabled().contains("subhanallah_daily"));
    EXPECT_FALSE(storedEnabled().contains("allahu_akbar_daily"));
    EXPECT_EQ(ids(runTask(repository.getItems())).last(), "custom_1");
}
