/*
 * Runs the item and category forms against a repository that writes to a preferences store on
 * disk, and checks what they refuse, store and report. A test that saves builds a form, passes it
 * through shown(), sets fields and runs saveNow() to its end with runTask. Outcomes are read back
 * from the repository or the raw preferences, from the form's error texts, and from the closed
 * flag and the recorded haptics. The forms of one test share the closed flag, so it must be reset
 * before another save that should succeed.
 */
#include <gtest/gtest.h>

#include "data/services/messages/snack_bar_service.h"
#include "data/services/phone/haptics.h"
#include "qt_printers.h"
#include "task_wait.h"
#include "tasbih_test_support.h"
#include "ui/features/tasbih/view_models/tasbih_category_form.h"
#include "ui/features/tasbih/view_models/tasbih_item_form.h"

namespace {

// A store whose enabled ids cannot be written, as on a full disk.
class EnablingFails : public TasbihLocalStorage {
public:
    // The co_return is never reached, but it makes this a coroutine: the exception is kept in the
    // task and surfaces where the task is awaited, not at the call.
    QCoro::Task<> writeEnabledItemIds(QStringList) override
    {
        throw std::runtime_error("disk full");
        co_return;
    }
};

class TasbihFormsTest : public testing::Test, protected TasbihStoreFixture {
protected:
    // Writes the default data through the working store, so the tests start from 13 items, all of
    // them enabled.
    void SetUp() override { runTask(repository->initializeDefaultData()); }
    // The snack bar is one instance for the whole process, so a message left here would leak into
    // the next test.
    void TearDown() override { SnackBarService::instance().remove(); }

    // The dialog stays shown until the form closes it.
    template <typename Form>
    Form &shown(Form &form)
    {
        // Both callbacks work on the fixture's flag: the first reports whether the dialog is still
        // shown, the second closes it. After one successful save, the next form would count as
        // already closed unless the test resets the flag.
        form.setPresence({[this]() { return !closed; }, [this]() { closed = true; }});
        return form;
    }
    TasbihItemForm itemForm(std::optional<TasbihItem> editing = std::nullopt, QList<TasbihCategory> categories = {})
    {
        // An empty list here means "use the stored categories", so a form that really has none
        // must be constructed directly.
        if (categories.isEmpty())
            categories = runTask(repository->getCategories());
        // The braces construct the form in the caller's variable, so the type needs no copy or
        // move.
        return {repository, haptics, time, categories, std::move(editing)};
    }
    QStringList enabled() const { return preferences.getStringList("tasbih_enabled_items").value_or(QStringList()); }

    // The base fixture is constructed first, so the clock and the shared preferences exist by now.
    // A test may swap this pointer, but must do so before it builds a form.
    std::shared_ptr<TasbihRepository> repository =
        std::make_shared<TasbihRepository>(std::make_shared<TasbihLocalStorage>(), time);
    std::shared_ptr<RecordedHaptics> haptics = std::make_shared<RecordedHaptics>();
    bool closed = false;
};

} // namespace

TEST_F(TasbihFormsTest, TargetsAreWholeNumbersFromOneToTheSixtyFourBitMaximum)
{
    // An empty message marks a text that is accepted, and a refused one has the value 0. The
    // largest accepted number is 2^63 - 1; the case one above it would overflow and is refused.
    const struct {
        const char *text;
        const char *message;
        qint64 value;
    } cases[] = {
        {"", "Please enter target count", 0},
        {"   ", "Please enter target count", 0},
        {"0", "Please enter a valid number", 0},
        {"-5", "Please enter a valid number", 0},
        {"abc", "Please enter a valid number", 0},
        {"3.5", "Please enter a valid number", 0},
        {"+", "Please enter a valid number", 0},
        {"1 2", "Please enter a valid number", 0},
        {"9223372036854775808", "Please enter a valid number", 0},
        {"1", "", 1},
        {" 12 ", "", 12},
        {"+7", "", 7},
        {"9223372036854775807", "", 9223372036854775807LL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TasbihItemForm::targetMessage(c.text), c.message);
        // parseTarget yields no value for refused text, which becomes 0 here. Since 0 is itself
        // refused as a target, it cannot be mistaken for a parsed one.
        EXPECT_EQ(TasbihItemForm::parseTarget(c.text).value_or(0), c.value);
    }
}

TEST_F(TasbihFormsTest, BlankNamesAndAMissingCategoryAreRefusedAndNothingIsWritten)
{
    // The raw JSON is kept, so a change to any stored item would show up in the comparison below.
    const QString before = *preferences.getString("tasbih_items");
    TasbihItemForm noCategories{repository, haptics, time, {}};
    shown(noCategories).setName("   ");
    EXPECT_EQ(noCategories.categoryIndex(), -1);
    // One attempt reports both problems: the blank name does not stop the category check.
    EXPECT_FALSE(runTask(noCategories.saveNow()));
    EXPECT_EQ(noCategories.nameError(), "Please enter a name");
    EXPECT_EQ(noCategories.categoryError(), "Please select a category");
    EXPECT_EQ(noCategories.targetError(), "") << "33 to start with";

    TasbihCategoryForm category{repository, haptics, time};
    shown(category).setName(" \t");
    EXPECT_FALSE(runTask(category.saveNow()));
    EXPECT_EQ(category.nameError(), "Please enter a category name");
    EXPECT_EQ(*preferences.getString("tasbih_items"), before);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(haptics->played().isEmpty());
}

TEST_F(TasbihFormsTest, ANewItemIsTrimmedCustomAppendedAndEnabled)
{
    TasbihItemForm form = itemForm();
    EXPECT_EQ(form.categoryNames().first(), "After Salah") << "the first category is chosen";
    // Index 4 is the fifth default category, whose id is "custom".
    form.setCategoryIndex(4);
    form.setName("  Astaghfirullah ");
    form.setArabicText(" أستغفر الله ");
    form.setTargetText(" 100 ");
    form.setDescription("   ");
    EXPECT_TRUE(runTask(shown(form).saveNow()));

    const TasbihItem added = runTask(repository->getItems()).last();
    // The id is the clock's reading in milliseconds. The comparison relies on the fake clock not
    // moving between the save and this line.
    EXPECT_EQ(added.id, QString::number(time.now().toMSecsSinceEpoch()));
    EXPECT_EQ(added.name, "Astaghfirullah");
    EXPECT_EQ(added.arabicText, "أستغفر الله");
    EXPECT_EQ(added.englishText, "");
    EXPECT_EQ(added.categoryId, "custom");
    EXPECT_EQ(added.targetCount, 100);
    EXPECT_TRUE(added.isCustom);
    EXPECT_EQ(added.order, 999);
    // A description of blanks is stored as none, whereas the optional English text stays an empty
    // string.
    EXPECT_EQ(added.description, std::nullopt);
    EXPECT_EQ(enabled().last(), added.id);
    EXPECT_TRUE(closed);
    EXPECT_EQ(haptics->played(), QList<HapticKind>{HapticKind::Light});

    // Another in the same millisecond takes the next free one.
    TasbihItemForm again = itemForm();
    again.setName("Second");
    closed = false;
    EXPECT_TRUE(runTask(shown(again).saveNow()));
    // The clock has not moved, so its reading is already taken as an id. If the first item got
    // 1000, this one gets 1001.
    EXPECT_EQ(runTask(repository->getItems()).last().id, QString::number(time.now().toMSecsSinceEpoch() + 1));
}

TEST_F(TasbihFormsTest, WhenEnablingFailsTheItemStaysStoredDisabledAndTheDialogStaysOpen)
{
    // The replacement reads the same preferences, so the defaults written in SetUp are still there
    // and only the enabling step can fail.
    repository = std::make_shared<TasbihRepository>(std::make_shared<EnablingFails>(), time);
    TasbihItemForm form = itemForm();
    form.setName("Astaghfirullah");
    // The item is written before its id is enabled, and nothing rolls the first write back when
    // the second throws.
    EXPECT_FALSE(runTask(shown(form).saveNow()));
    EXPECT_EQ(runTask(repository->getItems()).last().name, "Astaghfirullah");
    EXPECT_EQ(enabled().size(), 13);
    EXPECT_EQ(SnackBarService::instance().message(), "Error adding tasbih: disk full");
    EXPECT_FALSE(closed);
    // A failed save must end the saving state and keep the typed text, or the open dialog would be
    // stuck or blank.
    EXPECT_FALSE(form.saving());
    EXPECT_EQ(form.name(), "Astaghfirullah");
    EXPECT_TRUE(haptics->played().isEmpty());
}

TEST_F(TasbihFormsTest, EditingAnItemKeepsItsIdFlagsAndOrder)
{
    // Switched off first, so that the last check can tell whether an edit enables the item again.
    runTask(repository->toggleItemEnabled("alhamdulillah_daily"));
    const TasbihItem original = runTask(repository->getItems())[5];
    TasbihItemForm form = itemForm(original);
    EXPECT_EQ(form.name(), "Alhamdulillah");
    EXPECT_EQ(form.targetText(), "100");
    EXPECT_EQ(form.description(), "Daily remembrance");
    EXPECT_EQ(form.categoryNames()[form.categoryIndex()], "Daily Dhikr");
    // The trailing space is trimmed, so the stored name equals the original one and only category
    // and description differ.
    form.setName("Alhamdulillah ");
    form.setCategoryIndex(2);
    form.setDescription("");
    EXPECT_TRUE(runTask(shown(form).saveNow()));

    // Starting from a copy makes the comparison cover the untouched fields too, such as id, order
    // and flags.
    TasbihItem expected = original;
    expected.categoryId = "morning";
    expected.description = std::nullopt;
    EXPECT_EQ(runTask(repository->getItems())[5], expected);
    EXPECT_FALSE(enabled().contains("alhamdulillah_daily")) << "still disabled";
}

TEST_F(TasbihFormsTest, ANewCategoryFollowsTheHighestOrderAndAnEditKeepsAnUnlistedIcon)
{
    // Adds one category with a fresh form and returns whether the save succeeded. The flag is
    // reset inside, so it can be called repeatedly.
    const auto add = [this](const QString &name) {
        TasbihCategoryForm form{repository, haptics, time};
        form.setName(name);
        form.setDescription("  ");
        closed = false;
        return runTask(shown(form).saveNow());
    };
    ASSERT_TRUE(add(" After Fajr "));
    TasbihCategory added = runTask(repository->getCategories()).last();
    // The default categories go up to order 5, so the next one gets 6.
    EXPECT_EQ(added.order, 6);
    EXPECT_EQ(added.name, "After Fajr");
    EXPECT_EQ(added.description, "") << "an empty description stays text";
    EXPECT_EQ(added.icon, "radio_button_checked");

    // A stored empty list is not refilled with the defaults, so numbering starts again at 1.
    runTask(repository->saveCategories({}));
    ASSERT_TRUE(add("First"));
    ASSERT_TRUE(add("Second"));
    const QList<TasbihCategory> fresh = runTask(repository->getCategories());
    ASSERT_EQ(fresh.size(), 2);
    EXPECT_EQ(fresh[0].order, 1);
    EXPECT_EQ(fresh[1].order, 2);
    // Both were added at the same clock reading, so the second id has to step aside from the
    // first.
    EXPECT_NE(fresh[0].id, fresh[1].id);

    const TasbihCategory custom = TasbihRepository::defaultCategories().last();
    runTask(repository->saveCategories({custom}));
    TasbihCategoryForm edit{repository, haptics, time, custom};
    // The stored icon, add_circle, is not among the choices, hence no selected index. Saving
    // without picking one must keep it instead of falling back to a default.
    EXPECT_EQ(edit.iconIndex(), -1);
    edit.setName("Mine");
    closed = false;
    ASSERT_TRUE(runTask(shown(edit).saveNow()));
    TasbihCategory expected = custom;
    expected.name = "Mine";
    EXPECT_EQ(runTask(repository->getCategories()), QList<TasbihCategory>{expected});

    TasbihCategoryForm picked{repository, haptics, time, expected};
    // An explicit pick does replace the unlisted icon.
    picked.setIconIndex(9);
    closed = false;
    ASSERT_TRUE(runTask(shown(picked).saveNow()));
    EXPECT_EQ(runTask(repository->getCategories()).first().icon, "self_improvement");
}
