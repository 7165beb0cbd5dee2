/*
 * Runs the local notification client against a recording server on a private session bus, with a
 * fake clock. A scheduled entry stays pending until its moment, then goes through the toast sink
 * to the server, whose answers and signals come back over the bus. Bus traffic is asynchronous, so
 * tests wait for a result before they assert on it. The plan lives in the folder, which lets a
 * second client pick up where the first stopped.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "../theme/recording_crash_backend.h"
#include "data/services/notifications/local_scheduled_notifications.h"
#include "data/services/windows_alerts/dbus_toast_sink.h"
#include "fake_time.h"
#include "private_session_bus.h"
#include "recording_notification_server.h"

using namespace std::chrono_literals;

namespace {

const QString kServerPath = QStringLiteral("/org/freedesktop/Notifications");

class LocalNotificationsTest : public ::testing::Test {
protected:
    // Declared before the connection made from it, so it is built first and destroyed after it.
    PrivateBus bus;
    QDBusConnection serverBus = bus.connect(QStringLiteral("server"));
    RecordingNotificationServer server;
    QTemporaryDir folder;
    FakeTime time{QDateTime(QDate(2026, 3, 14), QTime(15, 0))};
    BreadcrumbCapture breadcrumbs;
    // Numbers the connections, so each started client has a name of its own on the bus: client1,
    // then client2.
    int connections = 0;
    std::shared_ptr<DbusToastSink> sink;

    void SetUp() override
    {
        // A failed assertion here ends the setup, and the test body is then skipped instead of
        // failing in confusing ways.
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        // The object is registered before the service name, so whoever finds the name also finds
        // the object behind it.
        ASSERT_TRUE(serverBus.registerObject(kServerPath, &server, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    // A fresh process's client over the same folder.
    std::unique_ptr<LocalScheduledNotifications> start()
    {
        // The fixture keeps the sink of the latest client, because shownCount asks it for the
        // shown ids.
        sink = std::make_shared<DbusToastSink>(bus.connect(QStringLiteral("client%1").arg(++connections)));
        auto client = std::make_unique<LocalScheduledNotifications>(folder.path(), sink, time, time);
        client->initialize({});
        return client;
    }

    LocalNotification entry(int id, int minutes, QList<NotificationAction> actions = {})
    {
        LocalNotification notification;
        notification.id = id;
        notification.title = QStringLiteral("Have you prayed Asr?");
        notification.body = QStringLiteral("Free until 4:10 PM");
        // Counted from the fake clock: 20 minutes at 15:00 means 15:20.
        notification.at = time.now().addSecs(minutes * 60);
        notification.channel = QStringLiteral("channel_alerts_v1");
        notification.payload = QStringLiteral("followup:Asr:2026-03-14");
        notification.actions = std::move(actions);
        notification.sound = QStringLiteral("/sounds/custom_azan.mp3");
        return notification;
    }

    // Shown, and the server's answer (which names the shown id) received.
    bool shownCount(int count)
    {
        // Both sides must agree. The server may have the call while the sink still waits for the
        // id, and a click or a close sent then could not be matched to its entry. The count must
        // be exact, so one entry too many also fails.
        return QTest::qWaitFor(
            [&]() { return server.notifications.size() == count && sink->shownIds().size() == count; });
    }
};

TEST_F(LocalNotificationsTest, AnEntryShowsAtItsMomentWithItsActionsAndSound)
{
    auto client = start();
    client->schedule(entry(2026031436, 20, {{"followup_prayed", "I've prayed"}, {"followup_snooze", "Remind me in 10 min"}}));

    time.advance(19min);
    EXPECT_TRUE(client->pending().size() == 1);
    // Gives a call sent too early the chance to reach the server before the check that none did.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.notifications.isEmpty());

    time.advance(1min);
    ASSERT_TRUE(shownCount(1));
    const RecordingNotificationServer::Notification shown = server.notifications.first();
    EXPECT_EQ(shown.summary, "Have you prayed Asr?");
    // Actions travel as one flat list of id and label in turn. The last pair, with an empty label,
    // is added for a click on the body.
    EXPECT_EQ(shown.actions, (QStringList{"followup_prayed", "I've prayed", "followup_snooze", "Remind me in 10 min",
                                          "default", ""}));
    EXPECT_EQ(shown.hints.value("sound-file").toString(), "/sounds/custom_azan.mp3");
    EXPECT_TRUE(client->pending().isEmpty());
}

TEST_F(LocalNotificationsTest, ActionsAndBodyClicksComeBackAsResponses)
{
    auto client = start();
    QList<NotificationResponse> responses;
    QObject::connect(client.get(), &LocalNotificationClient::responded,
                     [&](const NotificationResponse &response) { responses << response; });
    client->schedule(entry(2026031436, 1, {{"followup_prayed", "I've prayed"}}));
    time.advance(1min);
    ASSERT_TRUE(shownCount(1));

    // One button and one click on the body, sent as the server would send them. 41 is the id the
    // server gave the shown entry, not the client's own.
    for (const QString &key : {QStringLiteral("followup_prayed"), QStringLiteral("default")}) {
        QDBusMessage signal = QDBusMessage::createSignal(kServerPath, QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        signal << uint(41) << key;
        serverBus.send(signal);
    }
    ASSERT_TRUE(QTest::qWaitFor([&]() { return responses.size() == 2; }));
    // The client turns the server's 41 back into the entry's own id and payload. A body click
    // arrives with the key "default" and is passed on with an empty action id.
    EXPECT_EQ(responses.at(0).id, 2026031436);
    EXPECT_EQ(responses.at(0).actionId, "followup_prayed");
    EXPECT_EQ(responses.at(0).payload, "followup:Asr:2026-03-14");
    EXPECT_EQ(responses.at(1).actionId, "");
}

TEST_F(LocalNotificationsTest, CancellingAllClosesShownEntriesAndEmptiesThePlan)
{
    auto client = start();
    // One entry will be on screen and the other still pending when all are cancelled, so both
    // paths are covered.
    client->schedule(entry(1, 1));
    client->schedule(entry(2, 30));
    time.advance(1min);
    ASSERT_TRUE(shownCount(1));

    client->cancelAll();

    EXPECT_TRUE(client->pending().isEmpty());
    // The plan is empty at once, but the close request has to cross the bus first.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return server.closed == QList<uint>{41}; }));
    // Moves the clock past 15:30, when entry 2 was due. A count that stays at one shows that its
    // timer is gone too, not just its place in the plan.
    time.advance(1h);
    QTest::qWait(20);
    EXPECT_EQ(server.notifications.size(), 1);
}

TEST_F(LocalNotificationsTest, ARestartArmsPendingEntriesAndDropsOnesThatFellDueMeanwhile)
{
    {
        // The inner block destroys the first client before the clock moves, so only what it saved
        // in the folder is left.
        auto client = start();
        client->schedule(entry(1, 5));
        client->schedule(entry(2, 60));
    }
    time.jump(10min); // nothing ran over entry 1's moment

    auto client = start();
    // It is now 15:10. Entry 1 was due at 15:05 and is dropped without being shown; entry 2, due
    // at 16:00, stays.
    EXPECT_EQ(client->pending().size(), 1);
    EXPECT_TRUE(breadcrumbs.breadcrumbs().join('\n').contains("Dropped notification 1"));
    QTest::qWait(20);
    EXPECT_TRUE(server.notifications.isEmpty());

    // 15:10 plus 50 minutes is exactly 16:00, so the entry read from the folder has been armed
    // again.
    time.advance(50min);
    ASSERT_TRUE(shownCount(1));
    EXPECT_TRUE(client->pending().isEmpty());
}

} // namespace
