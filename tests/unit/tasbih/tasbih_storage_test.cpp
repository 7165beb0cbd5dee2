/*
 * Checks the local storage directly against the preferences: which keys it uses, the exact JSON it
 * writes, and how it treats absent, empty and malformed values. Reading happens in two stages. The
 * storage turns the text into ordered maps, and fromMap turns a map into an item or category, so a
 * bad value can fail at either stage. No defaults are stored at this level; the lists hold just
 * what a test has written.
 */
#include <gtest/gtest.h>

#include "qt_printers.h"
#include "task_wait.h"
#include "tasbih_test_support.h"

namespace {

class TasbihStorageTest : public testing::Test, protected TasbihStoreFixture {
protected:
    // The base fixture has already made its preferences the shared ones when this is constructed.
    TasbihLocalStorage storage;
};

} // namespace

TEST_F(TasbihStorageTest, AnAbsentKeyReadsAsNoneAndAStoredEmptyListAsEmpty)
{
    // "None" and "empty" must stay distinct: the repository writes its defaults for a missing list
    // but leaves an empty one alone.
    EXPECT_EQ(runTask(storage.readItems()), std::nullopt);
    EXPECT_EQ(runTask(storage.readCategories()), std::nullopt);
    EXPECT_EQ(runTask(storage.readEnabledItemIds()), std::nullopt);

    preferences.setString("tasbih_items", "[]");
    runTask(storage.writeCategories({}));
    runTask(storage.writeEnabledItemIds({}));
    EXPECT_EQ(runTask(storage.readItems()), QList<OrderedVariantMap>());
    EXPECT_EQ(runTask(storage.readCategories()), QList<OrderedVariantMap>());
    EXPECT_EQ(runTask(storage.readEnabledItemIds()), QStringList());
}

TEST_F(TasbihStorageTest, MissingOrNullKeysTakeTheDefaultsAndAValueOfAnotherTypeFails)
{
    // The first item has a null target and the second leaves most keys out; both cases take the
    // same path to the defaults.
    preferences.setString("tasbih_items", R"([{"id":"a","targetCount":null},{"name":"B","isCustom":true}])");
    preferences.setString("tasbih_categories", R"([{"id":"c","name":"C"}])");
    const QList<OrderedVariantMap> items = *runTask(storage.readItems());
    ASSERT_EQ(items.size(), 2);
    const TasbihItem first = TasbihItem::fromMap(items[0]);
    EXPECT_EQ(first.id, "a");
    EXPECT_EQ(first.targetCount, 33);
    EXPECT_TRUE(first.isEnabled);
    EXPECT_FALSE(first.isCustom);
    EXPECT_EQ(first.description, std::nullopt);
    EXPECT_TRUE(TasbihItem::fromMap(items[1]).isCustom);
    const TasbihCategory category = TasbihCategory::fromMap(runTask(storage.readCategories())->at(0));
    EXPECT_EQ(category.icon, "radio_button_checked");
    EXPECT_EQ(category.order, 0);

    // One wrong type per entry: text for a number, a number for text, a number for a flag, a
    // fraction for a whole number, and a flag for the description.
    const char *wrongItems[] = {
        R"([{"id":"a","targetCount":"33"}])", R"([{"id":7}])",           R"([{"isEnabled":1}])",
        R"([{"targetCount":3.5}])",           R"([{"description":false}])",
    };
    for (const char *text : wrongItems) {
        SCOPED_TRACE(text);
        preferences.setString("tasbih_items", text);
        // Values are not converted: "33" is refused although it reads as a number. Only a missing
        // or null key falls back to a default.
        EXPECT_THROW(TasbihItem::fromMap(runTask(storage.readItems())->at(0)), std::invalid_argument);
    }
    preferences.setString("tasbih_categories", R"([{"order":"1"}])");
    EXPECT_THROW(TasbihCategory::fromMap(runTask(storage.readCategories())->at(0)), std::invalid_argument);

    // What is no array of objects fails the read and stays stored as it was.
    for (const char *text : {"{}", "[1]", "not json", "[{\"id\":\"a\"}"}) {
        SCOPED_TRACE(text);
        preferences.setString("tasbih_items", text);
        EXPECT_ANY_THROW(runTask(storage.readItems()));
        EXPECT_EQ(preferences.getString("tasbih_items"), text);
    }
}

TEST_F(TasbihStorageTest, TheJsonKeepsTheKeyOrderANullDescriptionAndExactLargeTargets)
{
    TasbihItem item = TasbihRepository::defaultItems().first();
    // The target is the largest signed 64-bit number. Passing it through a double would round it
    // to 9223372036854775808, so it must stay an integer both ways.
    TasbihItem custom{"1767970800000", "Astaghfirullah", "", "", "custom", 9223372036854775807LL, true, true, 999, std::nullopt};
    runTask(storage.writeItems({item.toMap(), custom.toMap()}));
    // Comparing the full text pins down the key order, which a QJsonObject would lose by sorting
    // its keys. It also shows that a missing description is written as null and not left out.
    EXPECT_EQ(*preferences.getString("tasbih_items"),
              QString::fromUtf8(
                  R"([{"id":"subhanallah_after_salah","name":"SubhanAllah","arabicText":"سبحان الله",)"
                  R"("englishText":"Glory be to Allah","categoryId":"after_salah","targetCount":33,"isCustom":false,)"
                  R"("isEnabled":true,"order":1,"description":"Recite 33 times after each prayer"},)"
                  R"({"id":"1767970800000","name":"Astaghfirullah","arabicText":"","englishText":"",)"
                  R"("categoryId":"custom","targetCount":9223372036854775807,"isCustom":true,"isEnabled":true,)"
                  R"("order":999,"description":null}])"));
    const QList<OrderedVariantMap> read = *runTask(storage.readItems());
    // The key order survives reading as well, so a list can be read and written back without
    // reshuffling it.
    EXPECT_EQ(read[1].keys(), custom.toMap().keys());
    EXPECT_EQ(TasbihItem::fromMap(read[0]), item);
    EXPECT_EQ(TasbihItem::fromMap(read[1]), custom);
    EXPECT_EQ(TasbihItem::fromMap(read[1]).targetCount, 9223372036854775807LL);

    const TasbihCategory category = TasbihRepository::defaultCategories().last();
    runTask(storage.writeCategories({category.toMap()}));
    EXPECT_EQ(*preferences.getString("tasbih_categories"),
              R"([{"id":"custom","name":"Custom","description":"Your personal dhikr","icon":"add_circle","order":5}])");
}

TEST_F(TasbihStorageTest, EachLocalDayHasItsOwnListOfEntries)
{
    // One minute before midnight, so that adding 60 seconds below lands on the next day.
    const QDateTime ninthJanuary(QDate(2026, 1, 9), QTime(23, 59));
    EXPECT_EQ(TasbihLocalStorage::dailyCompletedKey(ninthJanuary), "tasbih_completed_2026-01-09");
    // Month and day are padded to two digits: 5 March gives 03-05.
    EXPECT_EQ(TasbihLocalStorage::dailyCompletedKey(QDateTime(QDate(2025, 3, 5), QTime(0, 0))),
              "tasbih_completed_2025-03-05");
    // Unlike the other lists, a day without a key reads as an empty list, since there are no
    // defaults to tell it apart from.
    EXPECT_EQ(runTask(storage.readDailyCompletedIds(ninthJanuary)), QStringList());

    runTask(storage.writeDailyCompletedIds(ninthJanuary, {"subhanallah_daily"}));
    EXPECT_EQ(preferences.getStringList("tasbih_completed_2026-01-09"), QStringList{"subhanallah_daily"});
    // The clock time is now 00:00 on 10 January, which has a key of its own, so yesterday's
    // entries do not carry over.
    EXPECT_EQ(runTask(storage.readDailyCompletedIds(ninthJanuary.addSecs(60))), QStringList());
}
