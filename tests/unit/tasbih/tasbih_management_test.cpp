/*
 * Drives the management view model over a repository with its own preferences store, while
 * scripted answers stand in for the confirmation dialogs. open() builds a model and loads it; the
 * tests then call its actions and compare its rows with the raw preferences, the questions asked
 * and the recorded haptics. Loading an unused store also writes the default data, so a test can
 * open a model without preparing anything.
 */
#include <gtest/gtest.h>

#include "data/services/phone/haptics.h"
#include "qt_printers.h"
#include "task_wait.h"
#include "tasbih_test_support.h"
#include "ui/features/tasbih/view_models/tasbih_dialogs.h"
#include "ui/features/tasbih/view_models/tasbih_management_view_model.h"

namespace {

// Answers each confirmation as scripted and keeps what it was asked.
class ScriptedDialogs : public TasbihDialogs {
public:
    // Uses up one answer per question, in order. When the script has run out it gives no value,
    // which the view model treats like a refusal, so an unexpected question deletes nothing.
    QCoro::Task<std::optional<bool>> confirm(QString title, QString message) override
    {
        asked.append({title, message});
        co_return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
    // No test here opens a form, so a fixed answer is enough.
    QCoro::Task<bool> openForm(TasbihForm *) override { co_return false; }

    QList<std::optional<bool>> answers;
    QList<std::pair<QString, QString>> asked;
};

class TasbihManagementTest : public testing::Test, protected TasbihStoreFixture {
protected:
    // Builds a new model each time, so opening again shows what was really stored and not what an
    // earlier model remembers.
    std::unique_ptr<TasbihManagementViewModel> open()
    {
        auto model = std::make_unique<TasbihManagementViewModel>(repository, haptics, dialogs, time);
        runTask(model->loadData());
        return model;
    }
    QStringList enabled() const { return preferences.getStringList("tasbih_enabled_items").value_or(QStringList()); }

    std::shared_ptr<TasbihRepository> repository =
        std::make_shared<TasbihRepository>(std::make_shared<TasbihLocalStorage>(), time);
    std::shared_ptr<RecordedHaptics> haptics = std::make_shared<RecordedHaptics>();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

} // namespace

TEST_F(TasbihManagementTest, CardsCountTheirOwnEnabledItemsAndGreyADisabledOne)
{
    runTask(repository->initializeDefaultData());
    TasbihItem extra;
    extra.id = "extra";
    extra.name = "Astaghfirullah";
    extra.categoryId = "after_salah";
    runTask(repository->addItem(extra));
    QList<TasbihCategory> categories = TasbihRepository::defaultCategories();
    // A category without items and with an unknown icon, to cover both the count of zero and the
    // fallback glyph.
    TasbihCategory empty;
    empty.id = "empty";
    empty.name = "Empty";
    empty.icon = "no_such_icon";
    categories.append(empty);
    runTask(repository->saveCategories(categories));
    // Replaces the whole enabled list, so the three ids named here are the only ones left on.
    runTask(repository->saveEnabledItemIds({"subhanallah_after_salah", "la_ilaha_illallah_after_salah", "extra"}));

    const auto model = open();
    const QList<TasbihCategoryRow> rows = model->categoryRows();
    ASSERT_EQ(rows.size(), 6);
    // Four default items plus the extra one belong to this category, and three of those five are
    // enabled.
    EXPECT_EQ(rows[0], (TasbihCategoryRow{"after_salah", "After Salah", "mosque", "3/5 items enabled"}));
    EXPECT_EQ(rows[1].enabledLine, "0/3 items enabled");
    EXPECT_EQ(rows[4].glyph, "radio_button_checked") << "add_circle is none of the choices";
    EXPECT_EQ(rows[5].enabledLine, "0/0 items enabled");

    const QList<TasbihItemRow> items = model->itemRows();
    // Item rows follow the stored item order: the first is in the enabled list and the second is
    // not.
    EXPECT_EQ(items[0].detailLine, "33 times • After Salah");
    EXPECT_TRUE(items[0].enabled);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[4].detailLine, "100 times • Daily Dhikr");
}

TEST_F(TasbihManagementTest, DeletingAsksFirstAndOnlyAConfirmationDeletes)
{
    // With no items to lose, the warning about them is left out.
    EXPECT_EQ(TasbihManagementViewModel::deleteCategoryMessage(0), "Are you sure you want to delete this category?");
    EXPECT_EQ(TasbihManagementViewModel::deleteCategoryMessage(2),
              "This category contains 2 tasbih(s). Deleting the category will also delete all its tasbihs. Are you "
              "sure?");

    auto model = open();
    // Loading has just written the defaults, so this snapshot already holds all 13 items.
    const QString items = *preferences.getString("tasbih_items");
    // No answer at all and a plain "no" must both leave the data alone.
    dialogs->answers = {std::nullopt, false};
    runTask(model->confirmDeleteItem("subhanallah_daily"));
    runTask(model->confirmDeleteCategory("morning"));
    EXPECT_EQ(dialogs->asked[0],
              std::make_pair(QString("Delete SubhanAllah"),
                             QString("Are you sure you want to delete this tasbih? This action cannot be undone.")));
    EXPECT_EQ(dialogs->asked[1].first, "Delete Morning");
    // Three of the default items belong to this category, and the question has to name that
    // number.
    EXPECT_EQ(dialogs->asked[1].second, TasbihManagementViewModel::deleteCategoryMessage(3));
    EXPECT_EQ(*preferences.getString("tasbih_items"), items);
    EXPECT_EQ(model->categories().size(), 5);
    EXPECT_TRUE(haptics->played().isEmpty());

    // Confirmed: the category goes with its items and their enabled ids, and
    // the defaults do not come back.
    dialogs->answers = {true, true};
    runTask(model->confirmDeleteCategory("morning"));
    runTask(model->confirmDeleteItem("subhanallah_daily"));
    // One vibration for each confirmed deletion; the two refused ones above gave none.
    EXPECT_EQ(haptics->played(), (QList<HapticKind>{HapticKind::Medium, HapticKind::Medium}));
    // A fresh model reads the store again. Of 5 categories 4 remain, and of 13 items 9: three went
    // with the category and one on its own.
    model = open();
    EXPECT_EQ(model->categories().size(), 4);
    EXPECT_EQ(model->items().size(), 9);
    for (const QString id : {"subhanallah_morning", "alhamdulillah_morning", "allahu_akbar_morning", "subhanallah_daily"})
        EXPECT_FALSE(enabled().contains(id)) << id.toStdString();
    EXPECT_EQ(enabled().size(), 9);
}

TEST_F(TasbihManagementTest, TogglesNeverShowTheLoadingView)
{
    const auto model = open();
    EXPECT_FALSE(model->loading());
    bool everLoading = false;
    // Samples the loading state at every change signal. Checking only after the toggle would miss
    // a loading view that came and went in between.
    QObject::connect(model.get(), &TasbihManagementViewModel::changed, [&] { everLoading |= model->loading(); });
    runTask(model->toggleItemEnabled("subhanallah_daily"));
    // Row 4 is subhanallah_daily, the item being toggled.
    EXPECT_FALSE(model->itemRows()[4].enabled);
    runTask(model->toggleItemEnabled("subhanallah_daily"));
    EXPECT_TRUE(model->itemRows()[4].enabled);
    EXPECT_FALSE(everLoading);
    EXPECT_EQ(haptics->played(), (QList<HapticKind>{HapticKind::Light, HapticKind::Light}));
}

TEST_F(TasbihManagementTest, AnUnreadableListShowsTheErrorStateAndIsLeftAsStored)
{
    // This is valid JSON, but the target is text where a number belongs, so it fails when the item
    // is converted.
    preferences.setString("tasbih_items", R"([{"id":"a","targetCount":"many"}])");
    auto model = std::make_unique<TasbihManagementViewModel>(repository, haptics, dialogs, time);
    // The error reaches the caller as well as setting the failed state, so whoever awaits loadData
    // must expect it.
    EXPECT_ANY_THROW(runTask(model->loadData()));
    EXPECT_TRUE(model->failed());
    EXPECT_FALSE(model->loading());
    // Writing the defaults over a list that cannot be read would destroy the user's data.
    EXPECT_EQ(*preferences.getString("tasbih_items"), R"([{"id":"a","targetCount":"many"}])");

    preferences.setString("tasbih_items", R"([{"id":"a","targetCount":7}])");
    // The same model recovers: a later successful load clears the failed state.
    runTask(model->loadData());
    EXPECT_FALSE(model->failed());
    EXPECT_EQ(model->itemRows().first().detailLine, "7 times") << "no category of its own";
}
