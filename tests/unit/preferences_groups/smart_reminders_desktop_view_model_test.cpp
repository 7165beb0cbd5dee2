/*
 * Tests the smart reminders view model with a fixed clock and time zone and a fake calendar link
 * whose answers, events and later findings the tests set. The make() helper wires the
 * dependencies, waits for load() and hands back a model ready for use; models made in one test
 * share the same preferences and link, so state stored by one is seen by the next. Actions are
 * coroutines that runTask() drives to their end, after which the status text, the error flag, the
 * stored settings and the count of refreshes are compared.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "data/services/windows_alerts/windows_prayer_notification_service.h"
#include "fake_time.h"
#include "gate.h"
#include "prayer/scoped_time_zone.h"
#include "smart_reminder_rig.h"
#include "task_wait.h"
#include "ui/features/desktop/view_models/smart_reminders_desktop_view_model.h"

namespace {

// The connect test looks for part of this host in each status text, so a message that repeated the
// link would be noticed.
const QString kLink = QStringLiteral("https://calendar.example.org/private-0f3a9c/basic.ics");

class SmartRemindersDesktopViewModelTest : public testing::Test, public SmartReminderRig {
public:
    // Declared before the clock, because the QDateTime below is built from a local date and time
    // and takes its meaning from the zone in force. Noon on 12 March in London is also noon UTC.
    ScopedTimeZone zone{"Europe/London"};
    FakeTime clock{QDateTime(QDate(2026, 3, 12), QTime(12, 0))};
    int refreshes = 0;
    // Null means that the test notification succeeds; otherwise this is what the test action
    // throws.
    std::exception_ptr testError;

    // Builds a model on the rig's shared repository and link, and finishes load() before returning
    // it. The callbacks keep a pointer to the fixture, so the model must not outlive it. With
    // withTest false the test action is left empty, which is how a model without that action is
    // made.
    std::unique_ptr<SmartRemindersDesktopViewModel> make(bool withTest = true)
    {
        SmartRemindersDesktopViewModel::Dependencies deps;
        deps.refresh = [this]() -> QCoro::Task<> {
            ++refreshes;
            co_return;
        };
        deps.repository = repository;
        if (withTest) {
            deps.test = [this]() -> QCoro::Task<> {
                // The check is needed because std::rethrow_exception must not be given a null
                // pointer.
                if (testError)
                    std::rethrow_exception(testError);
                co_return;
            };
        }
        deps.link = link;
        deps.clock = &clock;
        auto model = std::make_unique<SmartRemindersDesktopViewModel>(std::move(deps));
        runTask(model->load());
        return model;
    }

    // A one-hour block that starts at a local time but is held in UTC. On 29 March 2026, 18:00 in
    // London becomes 17:00 to 18:00 UTC, so a reader has to turn it back to local time before
    // naming it.
    BusyBlock block(QDate day, int hour, int minute) const
    {
        const QDateTime start(day, QTime(hour, minute));
        return {start.toUTC(), start.addSecs(3600).toUTC()};
    }
};

TEST_F(SmartRemindersDesktopViewModelTest, storedOnWithoutLinkLoadsOffWithNoLinkRow)
{
    // The stored switch alone is not enough: without a link the model loads as off, so the user is
    // not shown reminders that have no calendar to read.
    preferences.setBool(SmartReminderRepository::kEnabledKey, true);
    auto model = make();
    EXPECT_FALSE(model->loading());
    EXPECT_FALSE(model->enabled());
    EXPECT_FALSE(model->switchOn());
    EXPECT_FALSE(model->showLinkRow());

    // The same stored switch now takes effect, as the second model finds a link. Nothing else was
    // stored, so the prayers and the delay are the defaults: Fajr off, Isha on, 15 minutes.
    link->stored = true;
    auto linked = make();
    EXPECT_TRUE(linked->enabled());
    EXPECT_TRUE(linked->showLinkRow());
    EXPECT_EQ(linked->prayerSwitches().value("Fajr"), false);
    EXPECT_EQ(linked->prayerSwitches().value("Isha"), true);
    EXPECT_EQ(linked->delayMinutes(), 15);
}

TEST_F(SmartRemindersDesktopViewModelTest, switchingOnWithoutLinkOnlyOpensTheForm)
{
    auto model = make();
    // Calling setEnabled() directly is refused without a link, whereas toggle() answers the same
    // wish by opening the form.
    EXPECT_FALSE(runTask(model->setEnabled(true)));

    runTask(model->toggle(true));
    EXPECT_TRUE(model->linkFormOpen());
    // switchOn() is what the switch shows and enabled() is what is in force. They differ while the
    // form is open: the switch stays where the user put it, but nothing is enabled yet.
    EXPECT_TRUE(model->switchOn());
    EXPECT_TRUE(model->showLinkRow());
    EXPECT_FALSE(model->enabled());

    runTask(model->toggle(false));
    EXPECT_FALSE(model->linkFormOpen());
    EXPECT_FALSE(model->switchOn());
    // Opening and closing the form must leave no trace: the key is absent, not stored as false,
    // and no refresh is asked for.
    EXPECT_FALSE(preferences.getBool(SmartReminderRepository::kEnabledKey).has_value());
    EXPECT_EQ(refreshes, 0);
}

TEST_F(SmartRemindersDesktopViewModelTest, eachLinkResultHasItsSentence)
{
    struct Case {
        CalendarLinkResult result;
        bool accepted;
        QString status;
    };
    const Case cases[] = {
        {CalendarLinkResult::invalid, false,
         "That doesn't look like a calendar link. It should start with https:// or webcal://."},
        {CalendarLinkResult::unreachable, false,
         "Couldn't reach that link. Check your internet connection and that you copied the whole address."},
        {CalendarLinkResult::notACalendar, false,
         "That address isn't a calendar. Use the secret address in iCal (.ics) format."},
        {CalendarLinkResult::notSaved, false,
         "Couldn't store the link safely on this computer, so nothing was saved."},
        // Last: it stores the switch.
        {CalendarLinkResult::accepted, true, "Connected. No timed events found for today."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        // The link and the counter are reset and a new model is made for each case, but the
        // preferences are shared by all of them. That is why a case that stores the switch would
        // spoil those after it.
        link->stored = false;
        link->answer = c.result;
        refreshes = 0;
        auto model = make();
        runTask(model->toggle(true));
        bool cleared = false;
        // This signal tells the view that the typed text may be cleared. It must not come for a
        // refused link, or the user would have to type it again.
        QObject::connect(model.get(), &SmartRemindersDesktopViewModel::linkAccepted, [&] { cleared = true; });

        runTask(model->connectTyped(kLink));
        EXPECT_EQ(model->statusMessage(), c.status);
        EXPECT_EQ(model->statusIsError(), !c.accepted);
        EXPECT_EQ(model->connected(), c.accepted);
        EXPECT_EQ(model->enabled(), c.accepted);
        // True in every case, for two reasons: after a refusal the form is still open, and after
        // success the reminders are enabled.
        EXPECT_EQ(model->switchOn(), true);
        // A refused link keeps the form open with the text the user typed.
        EXPECT_EQ(model->linkFormOpen(), !c.accepted);
        EXPECT_EQ(cleared, c.accepted);
        EXPECT_EQ(refreshes, c.accepted ? 1 : 0);
        // A refused link leaves the key unset, which value_or turns into false.
        EXPECT_EQ(preferences.getBool(SmartReminderRepository::kEnabledKey).value_or(false), c.accepted);
        EXPECT_FALSE(model->statusMessage().contains(QStringLiteral("example.org")));
        EXPECT_FALSE(model->connecting());
    }
    EXPECT_EQ(link->links.constLast(), kLink);
}

TEST_F(SmartRemindersDesktopViewModelTest, aSecondConnectWhileOneRunsIsRefused)
{
    auto model = make();
    // Holds back the link's answer so that the first connect stays in progress. It is captured by
    // reference and has to live until that task has finished.
    Gate gate;
    link->beforeAnswer = [&gate]() { return gate.wait(); };
    // A QCoro task starts running when it is called, so by the next line it has reached the gate
    // and connecting() is already true.
    QCoro::Task<bool> first = model->connect(kLink);
    EXPECT_TRUE(model->connecting());
    EXPECT_FALSE(runTask(model->connect(kLink)));
    gate.open();
    EXPECT_TRUE(runTask(std::move(first)));
    // One entry shows that the second attempt was turned away before it reached the link, and was
    // not merely queued.
    EXPECT_EQ(link->links.size(), 1);
}

TEST_F(SmartRemindersDesktopViewModelTest, statusCountsTodaysEventsAndNamesTheNextStart)
{
    const QDate today = clock.now().date();
    // At noon the 9:00 event is over but still counts as today's, 15:30 is the next start, and
    // tomorrow's 10:00 is left out. That gives 2 events and 3:30 PM.
    link->blocks = {block(today, 9, 0), block(today, 15, 30), block(today.addDays(1), 10, 0)};
    auto model = make();
    EXPECT_TRUE(runTask(model->connect(kLink)));
    EXPECT_EQ(model->statusMessage(), "Connected. Found 2 events today. Next one starts at 3:30 PM.");

    // With no start left today the second sentence is dropped, and one event takes the singular.
    // The argument is the opening that the counted sentence is added to.
    link->blocks = {block(today, 9, 0)};
    EXPECT_EQ(runTask(model->_describeToday("Connected.")), "Connected. Found 1 event today.");
}

TEST_F(SmartRemindersDesktopViewModelTest, todayEndsAtTheNextLocalMidnightOnAClockChangeDay)
{
    // The clocks go forward at 01:00 on 29 March 2026: the day is 23 hours long.
    clock = FakeTime(QDateTime(QDate(2026, 3, 29), QTime(12, 0)));
    // The second block starts at 00:30 on the 30th. Adding 24 hours to midnight on the 29th would
    // end the day at 01:00 on the 30th and count it; the real next midnight leaves it out, so 1
    // event is found.
    link->blocks = {block(QDate(2026, 3, 29), 18, 0), block(QDate(2026, 3, 30), 0, 30)};
    auto model = make();
    EXPECT_EQ(runTask(model->_describeToday("Checked just now.")),
              "Checked just now. Found 1 event today. Next one starts at 6:00 PM.");
    // An assertion that stops the test, since constLast() below needs a list that is not empty.
    ASSERT_FALSE(link->spans.isEmpty());
    EXPECT_EQ(link->spans.constLast().first, QDateTime(QDate(2026, 3, 29), QTime(0, 0)));
    EXPECT_EQ(link->spans.constLast().second, QDateTime(QDate(2026, 3, 30), QTime(0, 0)));
}

TEST_F(SmartRemindersDesktopViewModelTest, checkNowReportsAndKeepsTheLink)
{
    link->stored = true;
    auto model = make();
    runTask(model->checkNow());
    EXPECT_EQ(model->statusMessage(), "Checked just now. No timed events found for today.");
    EXPECT_FALSE(model->statusIsError());
    EXPECT_EQ(refreshes, 1);

    // This flag belongs to the fake link and makes its next read fail; it is not the fixture's
    // counter of the same name. A failed check keeps the link and asks for no second refresh, so
    // the counter stays at 1.
    link->refreshes = false;
    runTask(model->checkNow());
    EXPECT_EQ(model->statusMessage(), "Couldn't read your calendar right now. Check your internet connection; if it "
                                      "keeps happening, remove the link and paste it again.");
    EXPECT_TRUE(model->statusIsError());
    EXPECT_TRUE(model->connected());
    EXPECT_FALSE(model->checking());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(SmartRemindersDesktopViewModelTest, aCalendarTooComplexToReadWholeIsToldInTheGroup)
{
    const QString told = QStringLiteral("Your calendar is too complex to read whole, so smart reminders keep to the "
                                        "last copy that could be read in full.");
    link->stored = true;
    link->tooComplex = true;
    auto model = make();
    EXPECT_EQ(model->statusMessage(), told) << "on opening";
    EXPECT_TRUE(model->statusIsError());

    // The warning takes the place of the event count and still follows the opening sentence. The
    // check itself went through, yet the status is marked as an error so that the warning stands
    // out.
    runTask(model->checkNow());
    EXPECT_EQ(model->statusMessage(), "Checked just now. " + told);
    EXPECT_TRUE(model->statusIsError());

    runTask(model->disconnect());
    link->answer = CalendarLinkResult::accepted;
    // The link is accepted, so the result is true even though the status is an error: one tells
    // whether the link was kept, the other how the message is to be shown.
    EXPECT_TRUE(runTask(model->connect(kLink)));
    EXPECT_EQ(model->statusMessage(), "Connected. " + told);
    EXPECT_TRUE(model->statusIsError());

    // The warning is not kept once a read succeeds in full; the next check goes back to the usual
    // count.
    link->tooComplex = false;
    runTask(model->checkNow());
    EXPECT_EQ(model->statusMessage(), "Checked just now. No timed events found for today.");
    EXPECT_FALSE(model->statusIsError());
}

// The alert plan's reads, made while the group is shown, find the calendar
// too complex, or whole again: the group says so without being opened anew.
TEST_F(SmartRemindersDesktopViewModelTest, whatAReadFindsLaterIsToldAtOnce)
{
    const QString told = QStringLiteral("Your calendar is too complex to read whole, so smart reminders keep to the "
                                        "last copy that could be read in full.");
    link->stored = true;
    auto model = make();
    // Leaves an ordinary status behind, so the text below must have been replaced by the later
    // finding. The counter is connected afterwards and does not see this check's own changes.
    runTask(model->checkNow());
    int changes = 0;
    QObject::connect(model.get(), &SmartRemindersDesktopViewModel::changed, [&changes] { ++changes; });

    // Nobody calls the model here: the link reports the finding and the model must take it up and
    // emit changed() once.
    link->readFound(true);
    EXPECT_EQ(model->statusMessage(), told);
    EXPECT_TRUE(model->statusIsError());
    EXPECT_EQ(changes, 1);

    link->readFound(false);
    EXPECT_EQ(model->statusMessage(), "Your calendar can be read in full again.");
    EXPECT_FALSE(model->statusIsError());
    EXPECT_EQ(changes, 2);

    // Without a link kept, nothing is told: connecting tells what it found.
    runTask(model->disconnect());
    // Set back so that anything disconnect() emitted is not counted against the finding that
    // follows.
    changes = 0;
    link->readFound(true);
    EXPECT_EQ(model->statusMessage(), QString());
    EXPECT_EQ(changes, 0);

    // A read after the group is gone tells nobody.
    model.reset();
    // The link outlives the model here, so its report must no longer reach the destroyed object.
    link->readFound(false);
}

TEST_F(SmartRemindersDesktopViewModelTest, testFollowUpOutcomes)
{
    struct Case {
        std::exception_ptr error;
        QString message;
        bool isError;
    };
    // The type of the exception picks the sentence: AlertStateError leads to the hint to turn
    // notifications on, the plain runtime_error to the general one. Neither exception's own text
    // is shown.
    const Case cases[] = {
        {nullptr, "Test sent. Look for the notification, then try \"Remind me in 10 min\".", false},
        {std::make_exception_ptr(AlertStateError("Prayer notifications are not active yet.")),
         "Turn on Prayer notifications first (Reminders, above), then try again.", true},
        {std::make_exception_ptr(std::runtime_error("toast failed")), "Couldn't show the test notification.", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        testError = c.error;
        auto model = make();
        runTask(model->sendTest());
        EXPECT_EQ(model->testMessage(), c.message);
        EXPECT_EQ(model->testIsError(), c.isError);
    }
    EXPECT_FALSE(make(false)->hasTestAction());
}

TEST_F(SmartRemindersDesktopViewModelTest, eachChangeEndsWithOneRefresh)
{
    link->stored = true;
    auto model = make();
    // The order matters: enabling needs the stored link, so disconnecting comes last. The lambdas
    // are coroutines that reach their captures through the lambda object, which the array keeps
    // alive until each task is done.
    const std::function<QCoro::Task<>()> changes[] = {
        [&]() -> QCoro::Task<> {
            QCoro::Task<> t = model->setDelay(20);
            co_await t;
        },
        [&]() -> QCoro::Task<> {
            QCoro::Task<> t = model->setPrayerEnabled("Dhuhr", false);
            co_await t;
        },
        [&]() -> QCoro::Task<> {
            QCoro::Task<bool> t = model->setEnabled(true);
            co_await t;
        },
        [&]() -> QCoro::Task<> {
            QCoro::Task<bool> t = model->setEnabled(false);
            co_await t;
        },
        [&]() -> QCoro::Task<> {
            QCoro::Task<> t = model->disconnect();
            co_await t;
        },
    };
    for (const auto &change : changes) {
        // Reset for each change, so that a change with two refreshes cannot make up for one with
        // none.
        refreshes = 0;
        runTask(change());
        EXPECT_EQ(refreshes, 1);
    }
    // Disconnecting removes the link but keeps the delay and the choice of prayers, so they are
    // there if a calendar is connected again.
    EXPECT_EQ(preferences.getInt(SmartReminderRepository::kDelayKey), 20);
    EXPECT_EQ(runTask(repository->isPrayerEnabled("Dhuhr")), false);
    EXPECT_FALSE(model->connected());
    EXPECT_FALSE(link->stored);
}

TEST_F(SmartRemindersDesktopViewModelTest, chipsAndDelayOptions)
{
    auto model = make();
    QStringList labels;
    for (const QVariant &chip : model->prayerChips())
        labels << chip.toMap().value("label").toString();
    EXPECT_EQ(labels, QStringList({"Fajr", "Dhuhr / Jummah", "Asr", "Maghrib", "Isha"}));
    // The label is for display, while the prayer value is the name that setPrayerEnabled() takes.
    // They differ for this chip, so one cannot be used for the other.
    EXPECT_EQ(model->prayerChips().at(1).toMap().value("prayer"), "Dhuhr");

    QList<int> delays;
    for (const QVariant &option : model->delayOptions())
        delays << option.toMap().value("value").toInt();
    EXPECT_EQ(delays, QList<int>({10, 15, 20, 30}));
    EXPECT_EQ(model->delayOptions().at(0).toMap().value("label"), "10 min");
}

} // namespace
