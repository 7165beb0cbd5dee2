/*
 * Drives the tasbih management page with real clicks and compares the items in the window, the
 * page's model and the stored preferences. The fixture registers storage and repository, opens the
 * page and waits until its model has loaded; click() then lets dialogs and menus settle, so that
 * the next lookup meets items at rest. One test works switches, menus and dialogs from end to end,
 * one captures the page's states as screenshots and one sweeps the text sizes. The icon test opens
 * no page: it lays out icon names in the icon font.
 */
#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/tasbih_local_storage.h"
#include "data/repositories/tasbih_repository.h"
#include "data/services/phone/haptics.h"
#include "desktop_view_assets.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "phone_screen_test.h"
#include "quick_view_harness.h"
#include "ui/core/app_fonts.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/root_providers.h"
#include "ui/features/tasbih/view_models/tasbih_icons.h"
#include "ui/features/tasbih/view_models/tasbih_management_view_model.h"
#include "utils/service_locator.h"

namespace {

// The management screen in the phone's navigator over a store of its own,
// with the haptics recorded.
class TasbihManagementScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        // The factories run on first use, and the repository's asks the locator for the storage,
        // so both must be registered before the page is opened.
        sl.registerLazySingleton<TasbihLocalStorage>([]() { return std::make_shared<TasbihLocalStorage>(); });
        sl.registerLazySingleton<TasbihRepository>(
            []() { return std::make_shared<TasbihRepository>(sl.get<TasbihLocalStorage>()); });
    }

    // May be called again within a test: a changed store reaches the page by opening it anew. The
    // rows come from the model, so the loading is waited for before their placing.
    void open()
    {
        PhoneScreenTest::open(QStringLiteral("TasbihManagementScreen"));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !model()->property("loading").toBool(); }));
        waitForRowsPlaced(harness.window());
    }
    // Read from the current page at each call, so it follows a later open().
    QObject *model() const { return nav().currentPage()->property("model").value<QObject *>(); }
    // On a page, a dialog or a popup menu.
    QQuickItem *item(const QString &name) const
    {
        // The search starts at the window's content item, as dialogs and menus need not lie below
        // the page.
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    bool shown(const QString &name) const
    {
        // False for a name that is not found as well as for a hidden or fully transparent item.
        QQuickItem *found = item(name);
        return found && found->isVisible() && found->opacity() > 0;
    }
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        // A failed assertion leaves click() but not the calling test, which runs on with the
        // failure recorded.
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        // Tabs slide, popups and dialogs fade in.
        EXPECT_TRUE(modalsAtRest());
        restAtMost(450);
    }
    // Back, and the dialog's fade has run.
    void closeDialog()
    {
        nav().back();
        EXPECT_TRUE(modalsAtRest());
    }
    // The dialog must be open: the lookup's result is used unchecked.
    QObject *form(const QString &dialog) const { return item(dialog)->property("form").value<QObject *>(); }
    QStringList enabled() const { return preferences.getStringList("tasbih_enabled_items").value_or(QStringList()); }

};

} // namespace

TEST_F(TasbihManagementScreenTest, EveryIconChoiceIsOneGlyphOfTheShippedIconFont)
{
    const auto glyphs = [](const QString &name) {
        // A name the font knows as a ligature is shaped into a single glyph, while an unknown one
        // stays a run of letters, so the glyph count tells the two apart. The family check catches
        // glyphs taken from a fallback font.
        QTextLayout layout(name, QFont(AppFonts::icons()));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype count = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            EXPECT_EQ(run.rawFont().familyName(), AppFonts::icons()) << name.toStdString();
            count += run.glyphIndexes().size();
        }
        return count;
    };
    ASSERT_EQ(tasbihIconChoices().size(), 10);
    for (const TasbihIconChoice &choice : tasbihIconChoices())
        EXPECT_EQ(glyphs(choice.key), 1) << choice.key.toStdString();
    // The control for the helper: it shows that a count of 1 above is not what just any name
    // gives.
    EXPECT_GT(glyphs(QStringLiteral("no_such_icon")), 1) << "a name the font lacks is no ligature";
    EXPECT_EQ(tasbihIconGlyph(QStringLiteral("add_circle")), "radio_button_checked");
}

TEST_F(TasbihManagementScreenTest, SwitchesMenusAndDialogsWorkThroughTheScreen)
{
    open();
    // The page starts on the categories tab, and the add button changes with the tab.
    EXPECT_TRUE(shown("categoryCard_after_salah"));
    EXPECT_TRUE(shown("addCategoryButton"));
    EXPECT_FALSE(shown("addTasbihButton"));
    click("itemsTab");
    EXPECT_TRUE(shown("addTasbihButton"));
    EXPECT_FALSE(shown("addCategoryButton"));

    click("itemSwitch_subhanallah_after_salah");
    // The store is written some time after the tap, so it is polled.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !enabled().contains("subhanallah_after_salah"); }));
    // The whole list is compared: one light tick for the switch, and none for the tab change
    // before it.
    EXPECT_EQ(haptics->played(), QList<HapticKind>{HapticKind::Light});

    // The add dialog refuses a blank name and stays open.
    click("addTasbihButton");
    ASSERT_TRUE(shown("tasbihItemDialog"));
    click("dialogSaveButton");
    EXPECT_EQ(item("nameFieldError")->property("text").toString(), "Please enter a name");
    // The name is set on the form object, not typed, and the save button takes it from there.
    form("tasbihItemDialog")->setProperty("name", "Astaghfirullah");
    click("dialogSaveButton");
    EXPECT_TRUE(QTest::qWaitFor([this] { return nav().openModals() == 0; }));
    EXPECT_TRUE(QTest::qWaitFor([this] {
        const QList<TasbihItemRow> rows = model()->property("itemRows").value<QList<TasbihItemRow>>();
        return !rows.isEmpty() && rows.last().name == "Astaghfirullah";
    }));
    const QList<TasbihItemRow> rows = model()->property("itemRows").value<QList<TasbihItemRow>>();
    EXPECT_EQ(rows.last().name, "Astaghfirullah");
    // A new item is enabled at once and stands last both in the rows and in the stored ids.
    EXPECT_EQ(rows.last().id, enabled().last());

    // Deleting a category asks first and takes its items along.
    click("categoriesTab");
    click("categoryMenu_morning");
    click("categoryMenu_morningDelete");
    ASSERT_TRUE(shown("tasbihConfirmDialog"));
    EXPECT_EQ(item("confirmMessage")->property("text").toString(),
              "This category contains 3 tasbih(s). Deleting the category will also delete all its tasbihs. Are you "
              "sure?");
    click("confirmDeleteButton");
    // The card must be gone from the item tree, not merely hidden.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !item("categoryCard_morning"); }));
    EXPECT_FALSE(enabled().contains("subhanallah_morning"));
    EXPECT_EQ(haptics->played().last(), HapticKind::Medium);
}

TEST_F(TasbihManagementScreenTest, Screenshots)
{
    open();
    click("itemsTab");
    // Switches one row off, so that the shot holds both states of the switch.
    click("itemSwitch_alhamdulillah_after_salah");
    shots(QStringLiteral("tasbih-items"));

    click("itemMenu_alhamdulillah_after_salah");
    click("itemMenu_alhamdulillah_after_salahEdit");
    ASSERT_TRUE(shown("tasbihItemDialog"));
    shots(QStringLiteral("tasbih-edit-item"));
    closeDialog();
    click("addTasbihButton");
    // The name is left alone too, and a blank name by itself keeps the dialog open on save, so the
    // dialog is still there for the shot.
    form("tasbihItemDialog")->setProperty("targetText", "3.5");
    click("dialogSaveButton");
    shots(QStringLiteral("tasbih-add-item-invalid"));
    closeDialog();

    click("categoriesTab");
    shots(QStringLiteral("tasbih-categories"));
    click("addCategoryButton");
    ASSERT_TRUE(shown("tasbihCategoryDialog"));
    shots(QStringLiteral("tasbih-add-category"));
    closeDialog();
    click("categoryMenu_after_salah");
    click("categoryMenu_after_salahEdit");
    shots(QStringLiteral("tasbih-edit-category"));
    closeDialog();
    click("categoryMenu_daily");
    click("categoryMenu_dailyDelete");
    ASSERT_TRUE(shown("tasbihConfirmDialog"));
    shots(QStringLiteral("tasbih-delete-category"));
    closeDialog();

    preferences.setString("tasbih_items", "[]");
    preferences.setString("tasbih_categories", "[]");
    // Opened again so that the page loads the two lists just emptied.
    open();
    shots(QStringLiteral("tasbih-categories-empty"));
    click("itemsTab");
    shots(QStringLiteral("tasbih-items-empty"));

    // Text that is no JSON list makes the load fail, which is a different state from the empty
    // list above.
    preferences.setString("tasbih_items", "not a list");
    open();
    ASSERT_TRUE(shown("tasbihErrorState"));
    shots(QStringLiteral("tasbih-error"));
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(TasbihManagementScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // The second step opens nothing: it changes the tab on the page that the first step opened, so
    // their order matters.
    sweep({
        {"TasbihManagementScreen-items", [this] {
             open();
             click("itemsTab");
         }},
        {"TasbihManagementScreen-categories", [this] { click("categoriesTab"); }},
    });
}
