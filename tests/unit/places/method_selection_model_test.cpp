/*
 * Drives MethodSelectionModel from start() through selection to confirm(), close() or retry(), and
 * checks its cards, signals and stored preferences. The fixture swaps the comparison fetch for a
 * fake that logs each request, wraps the real day-cache clearing so the city is logged first, and
 * pins the current time. Preferences are real, kept in a temporary database and shared for the
 * length of a test. The comparison answer is read at each fetch, so a test may change it between
 * start() and retry(), whereas the gate on the stored method must be in place before makeModel().
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/repositories/prayer_day_cache.h"
#include "data/repositories/prayer_times_repository.h"
#include "place_test_support.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/places/view_models/method_selection_model.h"

namespace {

// The times are the same for each method, so cards differ in method and name alone and an expected
// order can't come from the times.
PrayerDayMap comparisonDay(int method, const QString &name)
{
    return PrayerDayMap{{"date", "2026-03-01"},          {"city", "Makkah"},           {"fajr", "2026-03-01T05:07"},
                        {"sunrise", "2026-03-01T06:25"}, {"dhuhr", "2026-03-01T12:31"}, {"asr", "2026-03-01T15:52"},
                        {"maghrib", "2026-03-01T18:33"}, {"isha", "2026-03-01T19:50"},  {"method", method},
                        {"method_name", name}};
}

// Waits for the clock change to finish before returning, so a time formatted on the next line
// already follows the new setting.
void setClock24(bool use24)
{
    try {
        runTask(DesktopClock::set(use24));
    } catch (...) {
        // No host to tell here; the setting itself is in force.
    }
}

class MethodSelectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // googletest builds a new fixture for each test, so each starts with its own folder and an
        // empty database.
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        setClock24(false);
    }
    // Unsets the shared pointer while the object still exists; the unique_ptr destroys it later,
    // with the fixture, and the pointer would then dangle.
    void TearDown() override { Preferences::setShared(nullptr); }

    // The returned model holds callbacks that capture this fixture, so it must not outlive it. The
    // tests keep it in a local variable, which dies before the fixture does.
    std::unique_ptr<MethodSelectionModel> makeModel(bool fromSettings)
    {
        MethodSelectionServices services = MethodSelectionServices::defaults();
        // Parameters are taken by value because a coroutine copies them into its frame; a
        // reference could dangle after a suspension.
        services.fetchComparison = [this](QString city, QString country, QDate date) -> QCoro::Task<QList<PrayerDayMap>> {
            asked << city + '|' + country + '|' + date.toString(Qt::ISODate);
            if (comparisonFails)
                throw std::runtime_error("Could not find coordinates");
            // A copy: co_return would move from the member.
            const QList<PrayerDayMap> answer = days;
            co_return answer;
        };
        // Logs the city and then runs the real clearing, so a test can check both the request and
        // the keys that are left.
        services.clearDayCache = [this](QString city) -> QCoro::Task<> {
            cleared << city;
            QCoro::Task<> clearing = PrayerTimesRepository::clearDayCache(city);
            co_await std::move(clearing);
        };
        // Looked at once, when the model is built: a gate created after makeModel() has no effect,
        // and without one the default reader stays in use.
        if (storedGate) {
            services.storedMethod = [this]() -> QCoro::Task<std::optional<int>> {
                auto opened = qCoro(storedGate.get(), &SettlingGate::opened);
                co_await opened;
                // Read after the gate opens, so the answer is the value stored at that moment; an
                // absent key becomes nullopt.
                const std::optional<qint64> stored = preferences->getInt(MethodSelectionModel::kPreferenceKey);
                co_return stored ? std::optional<int>(int(*stored)) : std::nullopt;
            };
        }
        // Fixes the day that is asked for, which is why the tests can expect 2026-03-01 in the
        // logged requests.
        services.now = []() { return QDateTime(QDate(2026, 3, 1), QTime(8, 0)); };
        auto model = std::make_unique<MethodSelectionModel>(services);
        model->setCity("Makkah");
        model->setCountry("Saudi Arabia");
        // True stands for the settings dialog, which ends with finished; false for the onboarding
        // journey, which ends with journeyNext.
        model->setIsFromSettings(fromSettings);
        return model;
    }

    // Declared before preferences and so destroyed after it: the database object is gone before
    // its folder is deleted.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    // Listed as 2, 3, 4. With Saudi Arabia as the country, method 4 moves to the front and the
    // cards read 4, 2, 3; the row numbers in the tests rely on this.
    QList<PrayerDayMap> days{comparisonDay(2, "Islamic Society of North America (ISNA)"),
                             comparisonDay(3, "Muslim World League (MWL)"), comparisonDay(4, "Umm al-Qura, Makkah")};
    bool comparisonFails = false;
    std::unique_ptr<SettlingGate> storedGate;
    QStringList asked;
    QStringList cleared;
};

} // namespace

TEST_F(MethodSelectionTest, PreselectsTheStoredMethodElseTheCountrysOwnAndOnlyBeforeAClick)
{
    const struct {
        const char *name;
        bool fromSettings;
        std::optional<int> stored;
        std::optional<int> selected;
    } cases[] = {
        {"dialog, 3 stored", true, 3, 3},
        // Saudi Arabia follows Umm al-Qura.
        {"dialog, nothing stored", true, std::nullopt, 4},
        {"journey, nothing stored", false, std::nullopt, 4},
        {"journey, 3 stored", false, 3, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the method stored by the row before, which would otherwise be preselected in the
        // rows that store nothing.
        preferences->clear();
        if (c.stored)
            preferences->setInt(MethodSelectionModel::kPreferenceKey, *c.stored);
        auto model = makeModel(c.fromSettings);
        model->start();
        // Comparing the whole list also proves that start() fetched exactly once; it is cleared
        // afterwards for the next row.
        EXPECT_EQ(asked, QStringList{"Makkah|Saudi Arabia|2026-03-01"});
        asked.clear();
        EXPECT_EQ(model->body(), MethodSelectionModel::Cards);
        EXPECT_EQ(model->selectedMethod(), c.selected);
        EXPECT_EQ(model->canConfirm(), c.selected.has_value());
        // The country's own method leads the list.
        EXPECT_EQ(model->cards()->cards().first().methodId, 4);
        // Row 2 is method 3 in the order 4, 2, 3, so its selected role must be set just when 3 was
        // stored.
        EXPECT_EQ(model->cards()->data(model->cards()->index(2), MethodCardListModel::SelectedRole).toBool(),
                  c.selected == 3);
    }

    // A card clicked before the stored value arrives keeps its selection.
    preferences->setInt(MethodSelectionModel::kPreferenceKey, 3);
    storedGate = std::make_unique<SettlingGate>();
    auto model = makeModel(true);
    model->start();
    // Row 1 is method 2. The stored 3 is still held at the gate here and arrives with open(),
    // after the click.
    model->selectCard(1);
    storedGate->open();
    EXPECT_EQ(model->selectedMethod(), 2);
}

TEST_F(MethodSelectionTest, StoringAMethodWritesThePlaceAndDropsItsDays)
{
    PrayerDayCache cache(*preferences);
    // Keys are the city, an underscore and the date. Two days of Makkah and one of Jeddah show
    // that clearing covers each day of the city and spares other cities.
    for (const char *key : {"Makkah_2026-03-01", "Makkah_2026-03-02", "Jeddah_2026-03-01"})
        ASSERT_TRUE(cache.write(key, comparisonDay(2, "Islamic Society of North America (ISNA)")));
    auto model = makeModel(true);
    QSignalSpy closed(model.get(), &MethodSelectionModel::finished);
    model->start();
    model->selectCard(0);
    model->confirm();
    // Asserted rather than expected, because the next line reads the first signal and would be out
    // of range without one.
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0], QVariant(true));
    EXPECT_EQ(preferences->getInt(MethodSelectionModel::kPreferenceKey), 4);
    EXPECT_EQ(preferences->getString("user_city"), "Makkah");
    EXPECT_EQ(preferences->getString("user_country"), "Saudi Arabia");
    EXPECT_EQ(cleared, QStringList{"Makkah"});
    EXPECT_FALSE(preferences->containsKey("Makkah_2026-03-01"));
    EXPECT_FALSE(preferences->containsKey("Makkah_2026-03-02"));
    EXPECT_TRUE(preferences->containsKey("Jeddah_2026-03-01"));

    // The journey moves on to the summary instead.
    auto journey = makeModel(false);
    QSignalSpy next(journey.get(), &MethodSelectionModel::journeyNext);
    journey->start();
    // Method 4 is still stored from the dialog above, so ending with 2 shows that the journey
    // overwrites an earlier choice.
    journey->selectCard(1);
    journey->confirm();
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0][0].toString(), "OnboardingSummaryScreenV2");
    EXPECT_EQ(preferences->getInt(MethodSelectionModel::kPreferenceKey), 2);
}

TEST_F(MethodSelectionTest, ClosingStoresNothingAndFailuresShowTheRetry)
{
    auto model = makeModel(true);
    QSignalSpy closed(model.get(), &MethodSelectionModel::finished);
    model->start();
    model->selectCard(0);
    model->close();
    ASSERT_EQ(closed.size(), 1);
    // An invalid variant tells a plain close from a confirmed choice, which sends true.
    EXPECT_FALSE(closed[0][0].isValid());
    for (const char *key : {"prayer_calculation_method", "user_city", "user_country"})
        EXPECT_FALSE(preferences->containsKey(key)) << key;
    EXPECT_TRUE(cleared.isEmpty());

    // Two ways to fail: the fetch throws, or it succeeds with an empty list. Both show the failure
    // body, but only the thrown one leaves an error text.
    for (const bool fails : {true, false}) {
        comparisonFails = fails;
        days = fails ? days : QList<PrayerDayMap>{};
        auto failing = makeModel(true);
        failing->start();
        EXPECT_EQ(failing->body(), MethodSelectionModel::Failure) << fails;
        EXPECT_EQ(failing->failureTitle(), QStringLiteral("We couldn\u2019t work out times for Makkah."));
        EXPECT_EQ(failing->errorText().has_value(), fails);
        // The fake reads these members on each call, so the same model gets a good answer when it
        // retries.
        comparisonFails = false;
        days = {comparisonDay(3, "Muslim World League (MWL)")};
        failing->retry();
        EXPECT_EQ(failing->body(), MethodSelectionModel::Cards);
    }
}

TEST_F(MethodSelectionTest, FormatsCardTimesByTheClockSettingAndShowsJunkRaw)
{
    const struct {
        const char *text;
        bool use24;
        const char *shown;
    } cases[] = {
        {"2026-03-01T05:07", false, "5:07 AM"},
        {"2026-03-01T05:07", true, "05:07"},
        {"2026-03-01T17:45", false, "5:45 PM"},
        {"junk", false, "junk"},
        {"", false, ""},
        {"xT17:05Ty", false, "5:05 PM"}, // the time between the first two "T"s
        {"dayT 9:61 ", false, "9:61"},
        {"T", false, ""},
    };
    auto model = makeModel(true);
    // The text between the first "T" and the next one is taken as the time. "xT17:05Ty" gives
    // 17:05 and so 5:05 PM, while "dayT 9:61 " gives 9:61, which is no valid time and is shown
    // trimmed but unconverted.
    for (const auto &c : cases) {
        setClock24(c.use24);
        EXPECT_EQ(model->_formatPrayerTime(QString::fromUtf8(c.text)), c.shown) << c.text << " " << c.use24;
    }
    // The last row need not leave the clock at 12 hours for the card texts below, so it is set
    // before start() builds them.
    setClock24(false);
    model->start();
    // Sunrise is in the day's data but not among the card's lines.
    EXPECT_EQ(model->cards()->cards().first().prayers,
              (QStringList{"Fajr  5:07 AM", "Dhuhr  12:31 PM", "Asr  3:52 PM", "Maghrib  6:33 PM", "Isha  7:50 PM"}));
}

TEST_F(MethodSelectionTest, MarksPreselectsAndLeadsWithTheMethodTheCountryFollows)
{
    const struct {
        const char *country;
        std::optional<int> recommended;
    } cases[] = {
        {"Saudi Arabia", 4},
        {"United States", 2},
        {"United Kingdom", 3}, // no method of its own: the Muslim World League
        {"  ", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country);
        auto model = makeModel(false);
        // Replaces the Saudi Arabia set by makeModel(); it has to happen before start(), which
        // works out the recommendation.
        model->setCountry(QString::fromUtf8(c.country));
        model->start();
        ASSERT_EQ(model->body(), MethodSelectionModel::Cards);
        // Collects the marked rows instead of stopping at the first, so a second marked card fails
        // the comparison too.
        QList<int> marked;
        for (int row = 0; row < model->cards()->rowCount(); ++row) {
            const QModelIndex index = model->cards()->index(row);
            if (index.data(MethodCardListModel::RecommendedRole).toBool())
                marked << index.data(MethodCardListModel::MethodIdRole).toInt();
        }
        EXPECT_EQ(marked, c.recommended ? QList<int>{*c.recommended} : QList<int>{});
        // Nothing is stored in this test, so the selection can come from the country alone; a
        // blank country leaves it empty.
        EXPECT_EQ(model->selectedMethod(), c.recommended);
        if (c.recommended) {
            EXPECT_EQ(model->cards()->cards().first().methodId, *c.recommended);
        }
    }
}
