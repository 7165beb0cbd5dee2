/*
 * Checks how the list of home screen widgets is read from one JSON text in the preferences and
 * completed with the built-in defaults. Stored entries come first and win over a default with the
 * same id; missing defaults are appended and the merged list is written back. Text that cannot be
 * read, or a merge that cannot be saved, yields the plain defaults, leaves the stored text alone
 * and adds an error breadcrumb. The fixture reads and writes the raw text, so the tests see both
 * sides of the service.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../theme/recording_crash_backend.h"
#include "data/services/widgets/widget_service.h"
#include "preferences/preferences.h"
#include "qt_printers.h"
#include "sqlite/sqlite_database.h"
#include "utils/ordered_json.h"

namespace {

QStringList ids(const QList<WidgetOption> &widgets)
{
    QStringList result;
    for (const WidgetOption &widget : widgets)
        result << widget.id;
    return result;
}

// The order is part of the expectation: it tells the plain defaults from a merged list, in which
// stored entries move to the front.
const QStringList kDefaultIds = {"prayer_times_small_c", "prayer_times_small_d", "prayer_times_small",
                                 "prayer_times_large",   "prayer_times_large_b", "hijri_date",
                                 "daily_dua",            "names_of_allah",       "lock_screen_large",
                                 "lock_screen_small"};

class WidgetCatalogueTest : public testing::Test {
protected:
    std::optional<QString> stored() const { return preferences.getString("available_widgets"); }
    void store(const QString &json) { preferences.setString("available_widgets", json); }
    // Builds one stored entry with the four text fields. The extra part lands just before the
    // closing brace, so it has to begin with a comma.
    QString entry(const QString &id, const QString &extra = {}) const
    {
        return QStringLiteral(R"({"id":"%1","name":"Mine","description":"d","iconPath":"i.png"%2})").arg(id, extra);
    }
    // A new service for each load, so what one load passes to the next goes through the
    // preferences.
    QList<WidgetOption> load() { return WidgetService(&preferences).getAvailableWidgets(); }

    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
};

} // namespace

TEST_F(WidgetCatalogueTest, AFreshInstallGetsTheTenDefaultsAndStoresNothing)
{
    const QList<WidgetOption> widgets = load();
    EXPECT_EQ(ids(widgets), kDefaultIds);
    EXPECT_EQ(widgets.at(4).name, "Prayer Times (Large)");
    EXPECT_EQ(widgets.at(4).description, "Large widget with live countdown");
    EXPECT_EQ(widgets.at(5).type, WidgetType::hijriDate);
    for (const WidgetOption &widget : widgets) {
        EXPECT_EQ(widget.iconPath, "assets/logo/Logo.png");
        EXPECT_TRUE(widget.isEnabled);
        EXPECT_FALSE(widget.configuration);
    }
    // With no stored list the defaults are handed out without being written.
    EXPECT_FALSE(stored());
}

TEST_F(WidgetCatalogueTest, MissingDefaultsFollowTheStoredEntriesAndAreSavedOnce)
{
    // Two stored entries, one of them using a default's id, plus the nine defaults still missing
    // give eleven widgets.
    store("[" + entry("hijri_date", R"(,"type":"tasbih","isEnabled":false)") + "," + entry("custom") + "]");
    const QList<WidgetOption> widgets = load();
    QStringList expected = {"hijri_date", "custom"};
    for (const QString &id : kDefaultIds) {
        if (id != "hijri_date")
            expected << id;
    }
    EXPECT_EQ(ids(widgets), expected);
    // The stored entry keeps what it says, not what the default with its id says.
    EXPECT_EQ(widgets.at(0).name, "Mine");
    EXPECT_EQ(widgets.at(0).type, WidgetType::tasbih);
    EXPECT_FALSE(widgets.at(0).isEnabled);

    // value() throws if the merged list was not stored.
    const QString saved = stored().value();
    EXPECT_EQ(ids(WidgetService(&preferences).getAvailableWidgets()), expected);
    // A complete list is read, not written again.
    preferences.setString("available_widgets", saved + " ");
    EXPECT_EQ(ids(load()), expected);
    // The added space is still valid JSON but would vanish in a rewrite, so finding it again shows
    // that nothing was written.
    EXPECT_EQ(stored(), saved + " ");
}

TEST_F(WidgetCatalogueTest, FieldsReadTolerantlyWhereTheFormAllows)
{
    // An unknown type and an absent one both read as prayerTimes, and an absent isEnabled reads as
    // true.
    store("[" + entry("a", R"(,"type":"clock")") + "," + entry("b") + "," +
          entry("c", R"(,"type":"namesOfAllah","isEnabled":true,"configuration":{"z":1,"a":"x"})") + "]");
    const QList<WidgetOption> widgets = load();
    EXPECT_EQ(widgets.at(0).type, WidgetType::prayerTimes);
    EXPECT_EQ(widgets.at(1).type, WidgetType::prayerTimes);
    EXPECT_TRUE(widgets.at(1).isEnabled);
    EXPECT_EQ(widgets.at(2).type, WidgetType::namesOfAllah);
    // "z" stays ahead of "a": the configuration keeps the order it was stored in, where a sorted
    // map would swap them.
    EXPECT_EQ(ordered_json::writeValue(QVariant::fromValue(widgets.at(2).configuration.value())),
              R"({"z":1,"a":"x"})");
}

TEST_F(WidgetCatalogueTest, AnUnreadableStoredListGivesTheDefaultsAndStaysAsItWas)
{
    // One bad entry spoils the whole list: the first text holds a good hijri_date before the entry
    // whose name is a number. The others have a wrongly typed flag or configuration, an object
    // instead of a list, a bare string as entry, and text that is no JSON.
    const QString cases[] = {
        "[" + entry("hijri_date") + R"(,{"id":"x","name":7,"description":"d","iconPath":"i"}])",
        "[" + entry("hijri_date", R"(,"isEnabled":"yes")") + "]",
        "[" + entry("hijri_date", R"(,"configuration":[1])") + "]",
        R"({"id":"hijri_date"})",
        R"(["hijri_date"])",
        "[not json",
    };
    for (const QString &text : cases) {
        store(text);
        // A new capture per case, in place before the load, so that exactly one breadcrumb can be
        // expected.
        BreadcrumbCapture crumbs;
        EXPECT_EQ(ids(load()), kDefaultIds) << qPrintable(text);
        EXPECT_EQ(stored(), text);
        ASSERT_EQ(crumbs.breadcrumbs().size(), 1) << qPrintable(text);
        EXPECT_TRUE(crumbs.breadcrumbs().first().startsWith("Error parsing available widgets: ")) << qPrintable(text);
    }
}

TEST_F(WidgetCatalogueTest, AMergedListThatCannotBeSavedGivesTheDefaults)
{
    store("[" + entry("hijri_date") + "]");
    // A second connection removes the table, so the next write fails. The list set above can still
    // be read afterwards, as the check of stored() shows.
    SqliteDatabase(folder.filePath("preferences.sqlite")).exec("DROP TABLE preferences");
    BreadcrumbCapture crumbs;
    // A merged list would begin with hijri_date, so the default order proves that the merge was
    // dropped.
    EXPECT_EQ(ids(load()), kDefaultIds);
    EXPECT_EQ(stored(), "[" + entry("hijri_date") + "]");
    EXPECT_EQ(crumbs.breadcrumbs().filter("Error parsing available widgets: ").size(), 1);
}

TEST_F(WidgetCatalogueTest, OptionsAreWrittenWithTheirKeysInOrder)
{
    const WidgetOption option = defaultWidgetOptions().at(7);
    // An absent configuration is written as null instead of being left out, and reading it back
    // gives an equal option.
    EXPECT_EQ(ordered_json::write(option.toJson()),
              R"({"id":"names_of_allah","name":"99 Names of Allah","description":"Beautiful names of Allah",)"
              R"("type":"namesOfAllah","iconPath":"assets/logo/Logo.png","isEnabled":true,"configuration":null})");
    EXPECT_EQ(widgetTypeText(WidgetType::lockScreen), "WidgetType.lockScreen");
    EXPECT_EQ(WidgetOption::fromJson(option.toJson()), option);
}
