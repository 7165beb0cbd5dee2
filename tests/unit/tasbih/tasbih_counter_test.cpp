/*
 * Drives the counter model the way its view does, with taps, swipes, dialogs and mode changes,
 * over a real repository and preferences store. The fixture opens a model, scripts the answers its
 * host gives, and records haptics, finished cycles and widget updates for the tests to compare.
 * Model state is written to the preferences as it changes, so opening a second model over the same
 * store plays the part of an app restart. Several tests write stored values directly and must then
 * open a new model for them to take effect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "data/services/phone/haptics.h"
#include "qt_printers.h"
#include "task_wait.h"
#include "tasbih_test_support.h"
#include "ui/features/tasbih/view_models/tasbih_counter_host.h"
#include "ui/features/tasbih/view_models/tasbih_counter_model.h"
#include "ui/features/tasbih/view_models/tasbih_view_model.h"

using namespace std::chrono_literals;

namespace {

// Answers the selector and the target dialog as scripted and keeps what it
// was shown.
class ScriptedCounterHost : public TasbihCounterHost {
public:
    // The content is recorded before the answer is given, so a test can inspect the sheet even
    // when the choice is empty, which stands for dismissing it.
    QCoro::Task<std::optional<int>> chooseDhikr(TasbihSelectorContent content) override
    {
        shown.append(content);
        co_return choice;
    }
    QCoro::Task<std::optional<QString>> askTarget(qint64 current) override
    {
        askedWith.append(current);
        co_return typed;
    }
    QCoro::Task<> openManagement() override
    {
        // Runs while the model is still waiting for the management screen, so changes made here
        // are in the store before the model carries on.
        if (whileManaging)
            whileManaging();
        co_return;
    }

    std::optional<int> choice;
    std::optional<QString> typed;
    std::function<void()> whileManaging;
    QList<TasbihSelectorContent> shown;
    QList<qint64> askedWith;
};

// A store whose item list cannot be read.
class UnreadableItemsStorage : public TasbihLocalStorage {
public:
    QCoro::Task<std::optional<QList<OrderedVariantMap>>> readItems() override
    {
        throw std::runtime_error("not a JSON array");
        // Never reached, but co_return makes this function a coroutine. The exception is therefore
        // kept in the task and surfaces where the task is awaited, not at the call.
        co_return std::nullopt;
    }
};

// The counter over a store of its own at 15:00 (Asr, once prayer times are
// cached), with its haptics, cycles and widget updates recorded.
class TasbihCounterTest : public testing::Test, protected TasbihStoreFixture {
protected:
    TasbihCounterTest() { cachePrayerTimes(); }

    // Each call builds a new model over the same preferences and, unless another is passed, the
    // same repository. What a second model shows is thus what the first one stored.
    std::unique_ptr<TasbihCounterModel> open(std::shared_ptr<TasbihRepository> over = nullptr)
    {
        TasbihCounterServices services;
        services.repository = over ? over : repository;
        services.haptics = haptics;
        services.host = host;
        services.preferences = &preferences;
        services.countCycle = [this]() { ++cycles; };
        services.updateWidget = [this](qint64 count, qint64 target) { widget.append({count, target}); };
        auto model = std::make_unique<TasbihCounterModel>(services);
        runTask(model->load());
        return model;
    }
    // Taps that each let the bead run finish, as the view reports it.
    static void tap(TasbihCounterModel &model, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            model.add();
            model.finishBeadRun();
        }
    }
    // Today's entries, once the completions started have been written.
    QStringList today()
    {
        runTask(repository->getTodayCompletedTasbihIds());
        // The date has to match the day of the fixture's clock; under any other day the key is
        // absent and the list comes back empty.
        return preferences.getStringList("tasbih_completed_2026-01-09").value_or(QStringList());
    }
    QString shownCount(const TasbihCounterModel &model) const
    {
        return model.countText() + " / " + model.targetText();
    }

    // The clock belongs to a base class and so exists before these members are built; the
    // repository follows it when a test advances the time.
    std::shared_ptr<TasbihRepository> repository =
        std::make_shared<TasbihRepository>(std::make_shared<TasbihLocalStorage>(), time);
    std::shared_ptr<RecordedHaptics> haptics = std::make_shared<RecordedHaptics>();
    std::shared_ptr<ScriptedCounterHost> host = std::make_shared<ScriptedCounterHost>();
    int cycles = 0;
    QList<std::pair<qint64, qint64>> widget;
};

} // namespace

TEST_F(TasbihCounterTest, TheDefaultsCountToTheTargetMarkThePrayerAndMoveOn)
{
    auto model = open();
    EXPECT_EQ(model->dhikrName(), "SubhanAllah");
    EXPECT_EQ(shownCount(*model), "00 / 33");
    EXPECT_EQ(model->hintText(), "Tap or swipe to count");

    tap(*model, 7);
    EXPECT_EQ(model->countText(), "07");
    // 7 + 25 = 32 taps, one short of the target of 33, so neither the target nor the cycle may be
    // signalled yet.
    tap(*model, 25);
    EXPECT_FALSE(model->targetReached());
    EXPECT_EQ(cycles, 0);

    const qsizetype before = widget.size();
    tap(*model);
    EXPECT_TRUE(model->targetReached());
    EXPECT_EQ(model->advanceText(), "Next Dhikr →");
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(today(), QStringList{"subhanallah_after_salah_prayer_Asr"});

    // With the target reached a tap moves on and is not counted: the next dhikr starts at 00, and
    // the cycle count stays at 1.
    tap(*model);
    EXPECT_EQ(model->dhikrName(), "Alhamdulillah");
    EXPECT_EQ(model->countText(), "00");
    EXPECT_EQ(model->loopText(), "Loop 1");
    EXPECT_EQ(cycles, 1);
    // Exactly two updates since the 32nd tap: one for reaching the target and one for the fresh
    // start of the next item.
    EXPECT_EQ(widget.mid(before), (QList<std::pair<qint64, qint64>>{{33, 33}, {0, 33}}));
}

TEST_F(TasbihCounterTest, TheTargetIsFeltHeavilyAndTheMoveOnMediumly)
{
    auto model = open();
    tap(*model, 32);
    const qsizetype before = haptics->played().size();
    // The 33rd tap is felt twice, lightly as a count and heavily as the target; the 34th only
    // moves on and gives the medium one.
    tap(*model);
    tap(*model);
    EXPECT_EQ(haptics->played().mid(before),
              (QList<HapticKind>{HapticKind::Light, HapticKind::Heavy, HapticKind::Medium}));

    // With haptics off a count is not felt, but the target still is.
    preferences.setBool("tasbih_haptic", false);
    // The setting was written to the store behind the model's back, so a new model has to load it.
    // The earlier taps left it at 0 of 33 on the second item, so 33 more reach the target again.
    model = open();
    const qsizetype off = haptics->played().size();
    tap(*model, 33);
    tap(*model);
    // The move on to the next item is silent as well, so the target's signal is the only one left.
    EXPECT_EQ(haptics->played().mid(off), QList<HapticKind>{HapticKind::Heavy});

    model->toggleHaptic();
    EXPECT_EQ(haptics->played().last(), HapticKind::Selection);
    EXPECT_EQ(preferences.getBool("tasbih_haptic"), true);
    const qsizetype on = haptics->played().size();
    model->toggleHaptic();
    EXPECT_EQ(haptics->played().size(), on) << "switching off is not felt";
    EXPECT_EQ(model->hapticTooltip(), "Haptic Off");
}

TEST_F(TasbihCounterTest, ATargetOfOneIsCompletedByItsFirstTap)
{
    auto model = open();
    // This item's own target is 1, so a single tap both starts and completes it.
    model->selectDhikr(3);
    EXPECT_EQ(model->dhikrName(), "La ilaha illallah");
    tap(*model);
    EXPECT_TRUE(model->targetReached());
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(today(), QStringList{"la_ilaha_illallah_after_salah_prayer_Asr"});
}

TEST_F(TasbihCounterTest, AfterTheLastItemTheSetStartsAgainInTheNextLoop)
{
    auto model = open();
    // The default set has thirteen items, which makes index 12 the last. The target is applied
    // after the selection because selecting an item brings in that item's own target.
    model->selectDhikr(12);
    model->applyTarget("2");
    tap(*model, 2);
    EXPECT_EQ(model->advanceText(), "Complete Set ✓");
    EXPECT_EQ(today(), QStringList{"allahu_akbar_evening"}) << "once a day outside the prayers";

    // The wrap also drops the typed target of 2 and takes the first item's 33.
    tap(*model);
    EXPECT_EQ(model->currentIndex(), 0);
    EXPECT_EQ(model->dhikrName(), "SubhanAllah");
    EXPECT_EQ(shownCount(*model), "00 / 33");
    EXPECT_EQ(model->loopText(), "Loop 2");
}

TEST_F(TasbihCounterTest, EveryTapCountsInBothModesWhileABeadMovesAndQuickSwipesCount)
{
    auto model = open();
    QList<QString> runs;
    QObject::connect(model.get(), &TasbihCounterModel::beadRunStarted, [&]() { runs << "start"; });
    QObject::connect(model.get(), &TasbihCounterModel::beadRunStopped, [&]() { runs << "stop"; });
    // Each tap comes before the bead of the one before has arrived: every
    // one counts and starts the next run.
    model->add();
    model->add();
    EXPECT_EQ(model->count(), 2);
    EXPECT_TRUE(model->isBeadMoving());
    // The second tap starts a new run without a stop in between, so a view has to accept a start
    // while a bead is still moving.
    EXPECT_EQ(runs, (QList<QString>{"start", "start"}));
    model->finishBeadRun();
    EXPECT_FALSE(model->isBeadMoving());
    model->add();
    EXPECT_EQ(model->count(), 3);

    // The tap just before left a bead moving, so this also checks that leaving bead mode ends the
    // run.
    model->setBeadMode(false);
    EXPECT_FALSE(model->isBeadMoving());
    EXPECT_EQ(model->hintText(), "Tap anywhere to count");
    model->add();
    model->add();
    model->add();
    EXPECT_EQ(model->count(), 6);

    // A swipe counts only when its speed is above 100 in either direction: exactly 100 does not
    // count, 101 and -150 do. NaN fails the comparison and is ignored.
    for (const auto &[velocity, counts] : {std::pair{80.0, 0}, {-150.0, 1}, {100.0, 0}, {101.0, 1},
                                           {std::numeric_limits<double>::quiet_NaN(), 0}}) {
        const qint64 before = model->count();
        model->swipeEnded(velocity);
        EXPECT_EQ(model->count() - before, counts) << velocity;
    }
}

TEST_F(TasbihCounterTest, ATargetReachedWhileBeadsStillMoveIsSignalledOnceAndKept)
{
    auto model = open();
    const qsizetype before = haptics->played().size();
    // The target has to be noticed by the tap itself, since waiting for the end of a run would
    // miss it here.
    for (int i = 0; i < 33; ++i)
        model->add(); // no run ever finishes
    EXPECT_EQ(shownCount(*model), "33 / 33");
    EXPECT_TRUE(model->targetReached());
    const QList<HapticKind> felt = haptics->played().mid(before);
    EXPECT_EQ(felt.count(HapticKind::Light), 33);
    EXPECT_EQ(felt.count(HapticKind::Heavy), 1);
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(today(), QStringList{"subhanallah_after_salah_prayer_Asr"});
    EXPECT_EQ(widget.last(), (std::pair<qint64, qint64>{33, 33}));
    // A model opened now still shows the full count, so the last tap was stored although its bead
    // never arrived.
    EXPECT_EQ(shownCount(*open()), "33 / 33");

    // The next tap, still mid-run, moves on rather than counting past the target.
    model->add();
    EXPECT_EQ(model->dhikrName(), "Alhamdulillah");
    EXPECT_EQ(shownCount(*model), "00 / 33");
    // Counted from before the first tap, so it also shows that moving on did not signal the target
    // a second time.
    EXPECT_EQ(haptics->played().mid(before).count(HapticKind::Heavy), 1);
    EXPECT_EQ(cycles, 1);
}

TEST_F(TasbihCounterTest, StoredPositionsOutsideTheirListsAndTargetsBelowOneLoadAsTheFirstAndTheItemsOwn)
{
    // Three enabled, in the item list's order: targets 33, 1 and 100.
    runTask(repository->initializeDefaultData());
    runTask(repository->saveEnabledItemIds({"subhanallah_daily", "subhanallah_after_salah", "la_ilaha_illallah_after_salah"}));
    struct Case {
        std::optional<qint64> index;
        std::optional<qint64> style;
        std::optional<qint64> target;
        qsizetype wantIndex;
        int wantStyle;
        qint64 wantTarget;
    };
    // With three items enabled, index 12 or -1 falls back to 0, and styles 9 and -1 do the same
    // while 5 is kept. A missing target, 0 or -4 gives way to the item's own, so index 2 shows
    // 100, whereas a stored 250 overrides the 1 of the item at index 1.
    const Case cases[] = {
        {12, 9, std::nullopt, 0, 0, 33},  {-1, -1, 0, 0, 0, 33}, {2, 5, 0, 2, 5, 100},
        {1, 3, 250, 1, 3, 250},           {std::nullopt, std::nullopt, -4, 0, 0, 33},
    };
    for (const Case &c : cases) {
        for (const auto &[key, value] : {std::pair{"tasbih_index", c.index}, {"tasbih_bead_style", c.style},
                                         {"tasbih_target", c.target}}) {
            // A value the case leaves out is removed, or the one stored by the case before would
            // still be loaded.
            if (value)
                preferences.setInt(key, *value);
            else
                preferences.remove(key);
        }
        auto model = open();
        EXPECT_EQ(model->currentIndex(), c.wantIndex) << c.index.value_or(-99);
        EXPECT_EQ(model->beadStyleIndex(), c.wantStyle) << c.style.value_or(-99);
        EXPECT_EQ(model->target(), c.wantTarget) << c.target.value_or(-99);
    }
}

TEST_F(TasbihCounterTest, StoredCountsLoopsAndItemTargetsOutOfRangeAreShownWithinIt)
{
    runTask(repository->initializeDefaultData());
    // A negative count shows as 00 and a loop below 1 as Loop 1. A count of 123 is beyond the
    // target but is shown in full, since two digits are only the least width.
    const std::tuple<qint64, qint64, const char *, const char *> cases[] = {
        {-5, -1, "00", "Loop 1"}, {7, 0, "07", "Loop 1"}, {123, 4, "123", "Loop 4"}};
    for (const auto &[count, loop, countText, loopText] : cases) {
        preferences.setInt("tasbih_count", count);
        preferences.setInt("tasbih_loop", loop);
        auto model = open();
        EXPECT_EQ(model->countText(), countText) << count;
        EXPECT_EQ(model->loopText(), loopText) << loop;
    }
    // An item's own target is raised to 1 as the item is read, so a stored 0 or -3 cannot give a
    // target that no tap could reach.
    for (const qint64 stored : {qint64(-3), qint64(0)})
        EXPECT_EQ(TasbihItem::fromMap(OrderedVariantMap{{"targetCount", stored}}).targetCount, 1) << stored;
}

TEST_F(TasbihCounterTest, WithEveryItemDisabledTheCounterStillCountsButMarksNothing)
{
    runTask(repository->initializeDefaultData());
    runTask(repository->saveEnabledItemIds({}));
    auto model = open();
    // With no item to show, the model falls back to a placeholder name and a target of 33.
    EXPECT_EQ(model->dhikrName(), "Start Dhikr");
    EXPECT_EQ(model->dhikrArabic(), "");
    EXPECT_EQ(shownCount(*model), "00 / 33");

    tap(*model, 33);
    EXPECT_EQ(cycles, 1);
    // The cycle is counted all the same, but there is no item id under which a completion could be
    // stored.
    EXPECT_EQ(today(), QStringList());
    // Without a next item the end of the count is the end of the set, so the following tap raises
    // the loop.
    EXPECT_EQ(model->advanceText(), "Complete Set ✓");
    tap(*model);
    EXPECT_EQ(model->currentIndex(), 0);
    EXPECT_EQ(shownCount(*model), "00 / 33");
    EXPECT_EQ(model->loopText(), "Loop 2");
}

TEST_F(TasbihCounterTest, ResetKeepsTheDhikrAndTheStateSurvivesARestart)
{
    auto model = open();
    model->selectDhikr(4);
    model->applyTarget("40");
    model->setBeadMode(false);
    model->chooseStyle(4);
    tap(*model, 12);
    auto again = open();
    EXPECT_EQ(shownCount(*again), "12 / 40");
    EXPECT_EQ(again->dhikrName(), "SubhanAllah");
    // The items at 0 and 4 are both named SubhanAllah, so only the index proves that the right one
    // was restored.
    EXPECT_EQ(again->currentIndex(), 4);
    EXPECT_FALSE(again->beadMode());
    EXPECT_EQ(again->beadStyleIndex(), 4);
    EXPECT_DOUBLE_EQ(again->ringFraction(), 12.0 / 40);

    // The loop is raised first so that its return to 1 by the reset can be seen.
    preferences.setInt("tasbih_loop", 3);
    again = open();
    // Cleared after the model is open, so the comparison below sees the reset's single update and
    // nothing from loading.
    widget.clear();
    again->reset();
    EXPECT_EQ(again->count(), 0);
    EXPECT_EQ(again->loopText(), "Loop 1");
    EXPECT_EQ(again->currentIndex(), 4);
    EXPECT_EQ(again->target(), 40);
    EXPECT_EQ(widget, (QList<std::pair<qint64, qint64>>{{0, 40}}));
    // A further model starts at 00 as well, so the reset reached the store and not just the
    // screen.
    EXPECT_EQ(open()->countText(), "00");
}

TEST_F(TasbihCounterTest, AnUnreadableItemListStillLoadsTheStoredCount)
{
    preferences.setInt("tasbih_count", 9);
    preferences.setInt("tasbih_index", 4);
    // The failure to read the items must not stop the rest of the load: the count of 9 survives,
    // and the next tap stores 10.
    auto model = open(std::make_shared<TasbihRepository>(std::make_shared<UnreadableItemsStorage>(), time));
    EXPECT_EQ(model->dhikrName(), "Start Dhikr");
    EXPECT_EQ(shownCount(*model), "09 / 33");
    tap(*model);
    EXPECT_EQ(preferences.getInt("tasbih_count"), 10);
}

TEST_F(TasbihCounterTest, TheSelectorMarksTodaysDhikrForTheCurrentPrayer)
{
    runTask(repository->initializeDefaultData());
    // The flag ties a completion to the current prayer when true and to the whole day when false.
    // The two marks differ in this so that the change of prayer further down can tell them apart.
    runTask(repository->markTasbihCompletedToday("subhanallah_after_salah", true));
    runTask(repository->markTasbihCompletedToday("subhanallah_daily", false));
    auto model = open();
    model->selectDhikr(1);
    host->choice = 4;
    // Taken after the model is set up, so the checks below cover only what the selector does.
    const QList<HapticKind> felt = haptics->played();
    const qsizetype updates = widget.size();
    runTask(model->showDhikrSelector());

    ASSERT_EQ(host->shown.size(), 1);
    // This refers into the list the host appends to, so it must not be used after the next
    // selector call, which may move the entries.
    const TasbihSelectorContent &atAsr = host->shown[0];
    ASSERT_EQ(atAsr.rows.size(), 13);
    EXPECT_EQ(atAsr.progressText, "2/13");
    EXPECT_FALSE(atAsr.allDone);
    EXPECT_TRUE(atAsr.rows[0].done);
    EXPECT_EQ(atAsr.rows[0].glyph, "check");
    EXPECT_TRUE(atAsr.rows[1].current);
    EXPECT_FALSE(atAsr.rows[1].done);
    // An item still to be done shows its category's glyph; the check mark replaces it once the
    // item is done, as in row 0.
    EXPECT_EQ(atAsr.rows[1].glyph, "mosque");
    EXPECT_EQ(atAsr.rows[1].categoryName, "After Salah");
    EXPECT_TRUE(atAsr.rows[4].done);

    // The chosen row starts from its beginning, unfelt and not sent on.
    EXPECT_EQ(model->currentIndex(), 4);
    EXPECT_EQ(shownCount(*model), "00 / 100");
    EXPECT_EQ(model->loopText(), "Loop 1");
    EXPECT_EQ(haptics->played(), felt);
    EXPECT_EQ(widget.size(), updates);
    EXPECT_EQ(preferences.getInt("tasbih_index"), 4);

    // The clock goes from 15:00 to 16:30 and the mark tied to Asr no longer counts, while the one
    // for the day does: 2/13 becomes 1/13.
    time.advance(90min); // Maghrib
    host->choice.reset();
    runTask(model->showDhikrSelector());
    const TasbihSelectorContent &atMaghrib = host->shown[1];
    EXPECT_FALSE(atMaghrib.rows[0].done);
    EXPECT_TRUE(atMaghrib.rows[4].done);
    EXPECT_EQ(atMaghrib.progressText, "1/13");
    EXPECT_EQ(model->currentIndex(), 4) << "a dismissed sheet changes nothing";
}

TEST_F(TasbihCounterTest, SelectorBadgesAndGlyphsFollowTheirItemsAndCategories)
{
    const QList<TasbihCategory> categories = TasbihRepository::defaultCategories();
    TasbihItem custom;
    custom.id = "mine";
    custom.categoryId = "custom";
    custom.targetCount = 7;
    TasbihItem orphan;
    orphan.id = "orphan";
    orphan.categoryId = "deleted";

    // The done id matches no item and must not be counted. With no items 0 of 0 are done, which a
    // plain comparison of the two numbers would take for complete.
    const TasbihSelectorContent none = TasbihSelectorContent::build({}, categories, {"x"}, 0);
    EXPECT_EQ(none.progressText, "0/0");
    EXPECT_FALSE(none.allDone) << "an empty list is never all done";

    const TasbihSelectorContent rows = TasbihSelectorContent::build({custom, orphan}, categories, {}, 1);
    EXPECT_EQ(rows.rows[0].glyph, "radio_button_checked");
    EXPECT_EQ(rows.rows[0].categoryName, "Custom");
    EXPECT_EQ(rows.rows[0].targetText, "7");
    // An item whose category no longer exists is still listed, with the same glyph as a custom
    // one.
    EXPECT_EQ(rows.rows[1].glyph, "radio_button_checked");
    EXPECT_EQ(rows.rows[1].categoryName, "") << "no pill without a category";
    EXPECT_TRUE(rows.rows[1].current);

    const TasbihSelectorContent all = TasbihSelectorContent::build({custom, orphan}, categories, {"mine", "orphan"}, 0);
    EXPECT_EQ(all.progressText, "2/2");
    EXPECT_TRUE(all.allDone);
}

TEST_F(TasbihCounterTest, OnlyAWholeNumberAboveZeroSetsTheTargetUntilTheNextAdvance)
{
    auto model = open();
    tap(*model, 5);
    // Rejected input must leave count and loop alone. Starting from 5 and Loop 2 makes it visible
    // if one of the texts were accepted, because a new target resets both to 0 and 1.
    preferences.setInt("tasbih_loop", 2);
    model = open();
    // The last text is one more than the largest 64-bit signed value, so it must be refused and
    // not wrap round to a negative target.
    for (const char *text : {"0", "-5", "abc", "", "1.5", "9223372036854775808"}) {
        host->typed = QString::fromUtf8(text);
        runTask(model->showTargetDialog());
        EXPECT_EQ(shownCount(*model), "05 / 33") << text;
        EXPECT_EQ(model->loopText(), "Loop 2") << text;
    }
    // The dialog is opened with the target in force, not with the count.
    EXPECT_EQ(host->askedWith.first(), 33);

    host->typed = "250";
    runTask(model->showTargetDialog());
    EXPECT_EQ(shownCount(*model), "00 / 250");
    EXPECT_EQ(model->loopText(), "Loop 1");
    EXPECT_EQ(preferences.getInt("tasbih_target"), 250);
    // Called directly at 0 of 250, so moving on does not depend on the target having been reached.
    model->advance();
    EXPECT_EQ(model->target(), 33) << "the next item's own target";

    // Spaces around the number are accepted, and so is the largest value that fits.
    EXPECT_EQ(TasbihCounterModel::parseTarget(" 9223372036854775807 "), std::numeric_limits<qint64>::max());
}

TEST_F(TasbihCounterTest, ReturningFromManagementReloadsTheItems)
{
    auto model = open();
    // Switches off the first of thirteen items while the model waits. After the reload twelve are
    // left, and the second item has moved up into the first place.
    host->whileManaging = [this]() { runTask(repository->toggleItemEnabled("subhanallah_after_salah")); };
    runTask(model->openManagement());
    EXPECT_EQ(model->dhikrName(), "Alhamdulillah");
    EXPECT_EQ(model->viewModel().enabledTasbihs().size(), 12);
}
