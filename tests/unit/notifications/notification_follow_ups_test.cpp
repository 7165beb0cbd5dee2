/*
 * Tests the follow-ups that ask whether a prayer was prayed: how they are planned, what a response
 * does, how a snooze is stored and restored, and how they are cancelled. The fixture fixes 14:00
 * on 14 March 2026, two days of prayer times and strict windows. Tests call the service directly,
 * then compare the client's plan and calls and the snooze records in the preferences. The expected
 * times follow from the cached ones, so the two must change together.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include "notification_plan_fixture.h"

namespace {

const QDate kFollowUpDay{2026, 3, 14};

class FollowUpTest : public NotificationPlanFixture {
public:
    void SetUp() override
    {
        NotificationPlanFixture::SetUp();
        time.jump(std::chrono::milliseconds(time.now().msecsTo(QDateTime(kFollowUpDay, QTime(14, 0)))));
        // Today's windows: Asr from 15:05 until Maghrib at 18:20.
        cacheDay(kFollowUpDay, {"05:02", "06:20", "12:10", "15:05", "18:20", "19:30"});
        // Tomorrow's times are needed too: its Fajr has a follow-up of its own, and Isha's end
        // today is measured up to it.
        cacheDay(kFollowUpDay.addDays(1), {"05:00", "06:18", "12:10", "15:06", "18:22", "19:32"});
        // The same times as today's cached day, stored under a second key as full date-times. Keep
        // both in step.
        const QJsonObject today{{"fajr", "2026-03-14T05:02"},    {"sunrise", "2026-03-14T06:20"},
                                {"dhuhr", "2026-03-14T12:10"},   {"asr", "2026-03-14T15:05"},
                                {"maghrib", "2026-03-14T18:20"}, {"isha", "2026-03-14T19:30"}};
        preferences.setString("prayer_times_cache", QString::fromUtf8(QJsonDocument(today).toJson()));
        preferences.setString("prayer_time_strictness", "strict");
    }

    void at(QTime clock) { time.jump(std::chrono::milliseconds(time.now().msecsTo(QDateTime(kFollowUpDay, clock)))); }

    // Sets the main switch and the key for Fajr. Keys of other prayers are left as they are.
    void enableSmartReminders()
    {
        preferences.setBool(SmartReminderRepository::kEnabledKey, true);
        preferences.setBool(QString::fromLatin1(SmartReminderRepository::kPrayerKeyPrefix) + "fajr", true);
    }

    // Uses the service's own reader, so a test sees the records just as the service would.
    QJsonObject snoozes() const { return NotificationService::_readSnoozes(preferences); }

    void respond(const QString &action, const QString &payload)
    {
        // The id is 0 in each response, so the handler has to find the prayer and the day in the
        // payload alone.
        runTask(service->_onNotificationResponse({0, action, payload}));
    }
};

TEST_F(FollowUpTest, FollowUpsCarryTheirPayloadActionsAndCategory)
{
    enableSmartReminders();
    // Busy over the start of Maghrib's window: its follow-up waits for the free
    // slot.
    busy->blocks = {{QDateTime(kFollowUpDay, QTime(18, 25)), QDateTime(kFollowUpDay, QTime(18, 50))}};

    runTask(service->_scheduleFollowUps(time.now()));

    // The id is the date, a digit for the prayer and a digit for the kind: 20260314, 3 for Asr, 6
    // for a follow-up. Maghrib has 4 and tomorrow's Fajr 20260315, 1, 6. A snooze ends in 7
    // instead.
    const LocalNotification asr = client->plan.value(2026031436);
    EXPECT_EQ(asr.payload, "followup:Asr:2026-03-14");
    EXPECT_EQ(asr.channel, "channel_alerts_v1");
    // Asr starts at 15:05, so this is 15 minutes into its window.
    EXPECT_EQ(asr.at, QDateTime(kFollowUpDay, QTime(15, 20)));
    // The category goes with the buttons: the soft one has only the prayed action, while Maghrib's
    // below also offers a snooze.
    EXPECT_EQ(asr.category, "follow_up_soft_category");
    ASSERT_EQ(asr.actions.size(), 1);
    EXPECT_EQ(asr.actions.first().id, "followup_prayed");

    const LocalNotification maghrib = client->plan.value(2026031446);
    EXPECT_EQ(maghrib.payload, "followup:Maghrib:2026-03-14");
    EXPECT_EQ(maghrib.category, "follow_up_category");
    EXPECT_EQ(maghrib.actions, (QList<NotificationAction>{{"followup_prayed", "I've prayed"},
                                                          {"followup_snooze", "Remind me in 10 min"}}));
    EXPECT_TRUE(client->plan.contains(2026031516)) << "tomorrow's Fajr follow-up";
}

TEST_F(FollowUpTest, ResponsesActOnlyOnWellFormedFollowUpPayloads)
{
    // refuse makes the mark fail. calls is the complete list expected, in order, so an empty list
    // means that the response did nothing at all.
    struct Case {
        const char *name;
        QString action;
        QString payload;
        bool refuse;
        QStringList calls;
    };
    // The prayer is marked first, and only then are entries cancelled and the sync started; a
    // refused mark stops after that first step. A payload needs exactly three parts and a real
    // date, which month 13 is not. With a good payload, the action must still be a known one.
    const QList<Case> cases{
        {"prayed",
         "followup_prayed",
         "followup:Asr:2026-03-14",
         false,
         {"mark Asr", "cancel 2026031431", "cancel 2026031432", "cancel 2026031433", "cancel 2026031442",
          "cancel 2026031443", "sync"}},
        {"refused mark only logs", "followup_prayed", "followup:Asr:2026-03-14", true, {"mark Asr"}},
        {"two parts", "followup_prayed", "followup:Asr", false, {}},
        {"four parts", "followup_prayed", "followup:Asr:2026-03-14:x", false, {}},
        {"bad date", "followup_prayed", "followup:Asr:2026-13-40", false, {}},
        {"body click", "", "followup:Asr:2026-03-14", false, {}},
        {"another entry", "followup_prayed", "asr_sunnah", false, {}},
        {"unknown action", "open", "followup:Asr:2026-03-14", false, {}},
    };
    for (const Case &c : cases) {
        // Emptied for each case, or the calls of the case before would be compared as well.
        client->calls.clear();
        refuseMark = c.refuse;
        respond(c.action, c.payload);
        EXPECT_EQ(client->calls, c.calls) << c.name;
    }
}

TEST_F(FollowUpTest, ASnoozeFallsTenMinutesLaterOnlyWhileTheWindowLasts)
{
    // 18:00 plus ten minutes is 18:10, still before Asr ends at 18:20.
    at(QTime(18, 0));
    respond("followup_snooze", "followup:Asr:2026-03-14");

    // The snooze has an id of its own, ending in 7, so it does not overwrite the follow-up ending
    // in 6.
    const LocalNotification snoozed = client->plan.value(2026031437);
    EXPECT_EQ(snoozed.at, QDateTime(kFollowUpDay, QTime(18, 10)));
    EXPECT_EQ(snoozed.title, "Have you prayed Asr?");
    EXPECT_EQ(snoozed.body, "A reminder, as you asked. Asr ends at 6:20 PM.");
    EXPECT_EQ(snoozed.payload, "snoozed:Asr");
    EXPECT_TRUE(snoozed.actions.isEmpty());
    EXPECT_EQ(snoozes().keys(), QStringList{"Asr:2026-03-14"});

    // A second snooze replaces the first under the same id and key.
    at(QTime(18, 5));
    respond("followup_snooze", "followup:Asr:2026-03-14");
    EXPECT_EQ(client->plan.value(2026031437).at, QDateTime(kFollowUpDay, QTime(18, 15)));
    // The key is the prayer and its day, not the time of the snooze, so there is still one record,
    // now with the later moment.
    EXPECT_EQ(snoozes().keys(), QStringList{"Asr:2026-03-14"});
    EXPECT_EQ(snoozes().value("Asr:2026-03-14").toObject().value("at").toString(), "2026-03-14T18:15:00");

    // Cleared so that an empty plan proves nothing was added. At 18:12 the snooze would fall at
    // 18:22, two minutes after the window closes.
    client->plan.clear();
    at(QTime(18, 12));
    respond("followup_snooze", "followup:Asr:2026-03-14");
    EXPECT_TRUE(client->plan.isEmpty());
    EXPECT_TRUE(logged("📅 Snooze for Asr skipped: window ends before the reminder"));
}

TEST_F(FollowUpTest, AnIshaSnoozeEndsAtIslamicMidnight)
{
    at(QTime(21, 0));
    respond("followup_snooze", "followup:Isha:2026-03-14");

    // Halfway from 18:20 to tomorrow's 05:02.
    EXPECT_EQ(client->plan.value(2026031457).body, "A reminder, as you asked. Isha ends at 11:41 PM.");
}

TEST_F(FollowUpTest, ARunRestoresSnoozesStillAheadAndSmartRemindersOffForgetsThem)
{
    enableSmartReminders();
    at(QTime(18, 0));
    respond("followup_snooze", "followup:Asr:2026-03-14");
    // Two records are added that a run must drop: Dhuhr's moment, 17:55, is past at 18:00, and
    // Isha's "later" is no time at all. The Asr snooze for 18:10 is the one to keep.
    QJsonObject stored = snoozes();
    stored.insert("Dhuhr:2026-03-14", QJsonObject{{"prayer", "Dhuhr"}, {"date", "2026-03-14"},
                                                   {"at", "2026-03-14T17:55:00"}, {"title", "t"}, {"body", "b"}});
    stored.insert("Isha:2026-03-14", QJsonObject{{"prayer", "Isha"}, {"date", "2026-03-14"}, {"at", "later"}});
    NotificationService::_writeSnoozes(preferences, stored);

    at(QTime(18, 0));
    // A forced run plans anew, so the snooze is in the plan afterwards only if it was kept or put
    // back from its record.
    runTask(service->schedulePrayers(true));
    EXPECT_TRUE(client->plan.contains(2026031437));
    EXPECT_FALSE(client->plan.contains(2026031427));
    EXPECT_EQ(snoozes().keys(), QStringList{"Asr:2026-03-14"});

    // With the main switch off, the next run takes the snooze out of the plan and removes the
    // whole key, rather than leaving an empty object behind.
    preferences.setBool(SmartReminderRepository::kEnabledKey, false);
    runTask(service->schedulePrayers(true));
    EXPECT_FALSE(client->plan.contains(2026031437));
    EXPECT_FALSE(preferences.containsKey(NotificationService::kSnoozesKey));
}

TEST_F(FollowUpTest, CancellingFollowUpsCoversTodayYesterdayAndEverySnoozeOfThePrayer)
{
    at(QTime(18, 0));
    respond("followup_snooze", "followup:Asr:2026-03-14");
    respond("followup_snooze", "followup:Maghrib:2026-03-14");
    // Adds a snooze from yesterday straight to the store. It holds just the prayer's name, which
    // is enough for the cancel to match it.
    preferences.setString(NotificationService::kSnoozesKey,
                          QString::fromUtf8(QJsonDocument([this] {
                                                QJsonObject all = snoozes();
                                                all.insert("Asr:2026-03-13", QJsonObject{{"prayer", "Asr"}});
                                                return all;
                                            }())
                                                .toJson()));
    // The two snoozes above went through the same client, so their calls are dropped before the
    // cancel is measured.
    client->calls.clear();

    runTask(service->cancelFollowUps("Asr"));

    // Follow-up and snooze for today, then the same two for 13 March. Yesterday's ids are
    // cancelled as well because a window can run past midnight.
    EXPECT_EQ(client->calls,
              (QStringList{"cancel 2026031436", "cancel 2026031437", "cancel 2026031336", "cancel 2026031337"}));
    // Both Asr records are gone, whatever their day, and the one for Maghrib is untouched.
    EXPECT_EQ(snoozes().keys(), QStringList{"Maghrib:2026-03-14"});
}

TEST_F(FollowUpTest, ACorruptSnoozeStoreReadsEmpty)
{
    // Broken text, an array and a bare string: the last two are not objects, and only an object
    // counts as a store.
    for (const char *text : {"not json", "[1,2]", "\"text\""}) {
        preferences.setString(NotificationService::kSnoozesKey, text);
        EXPECT_TRUE(snoozes().isEmpty()) << text;
    }
}

TEST_F(FollowUpTest, AnActionChosenOnAShownEntryReachesTheHandler)
{
    // The other tests call the handler directly. Here init() has to connect it to the client's
    // signal first, or the response would reach nobody.
    runTask(service->init());
    client->respond({2026031436, "followup_prayed", "followup:Asr:2026-03-14"});
    // Lets work that the handler left to the event loop run before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.contains("mark Asr"));
}

} // namespace
