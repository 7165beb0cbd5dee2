/*
 * Runs a DbusToastSink against a recording notification server on a private session bus, so toasts
 * and signals cross a real D-Bus connection. The first test follows one reminder from
 * WindowsPrayerNotificationService through the sink to the server, then sends signals back that
 * lead to a snooze or a host call. The second checks the fallback, where a toast becomes a printed
 * line. Time is faked but the bus is not, so bus effects are awaited with qWaitFor while timers
 * move through time.advance.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>
#include <QVariantMap>

#include <memory>

#include "data/services/windows_alerts/dbus_toast_sink.h"
#include "data/services/windows_alerts/windows_prayer_notification_service.h"
#include "debug_print_capture.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "private_session_bus.h"
#include "recording_host_bridge.h"
#include "recording_notification_server.h"
#include "recording_toast_sink.h"
#include "task_wait.h"

#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

class DbusToastSinkTest : public ::testing::Test {
protected:
    // Declaration order matters: serverBus is made from bus, so bus must come first, and
    // destruction in reverse order takes the server and its connection down before the bus.
    PrivateBus bus;
    QDBusConnection serverBus = bus.connect(QStringLiteral("server"));
    RecordingNotificationServer server;

    // The object is registered before the service name, so a client that finds the name also finds
    // something answering at kPath. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(serverBus.isConnected());
        ASSERT_TRUE(serverBus.registerObject(kPath, &server, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    // Sent from the connection that owns the service name, as a real notification server would do.
    // The variants' types become the D-Bus signature, which is why callers pass ids as 41u and not
    // 41.
    void emitSignal(const QString &name, const QVariantList &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, name);
        signal.setArguments(arguments);
        serverBus.send(signal);
    }
};

TEST_F(DbusToastSinkTest, ASnoozableFollowUpBecomesANotificationWhoseActionSchedulesTheSnooze)
{
    // One object serves as both clock and timers, so advance() moves the current time and fires
    // due timers together.
    FakeTime time{QDateTime(QDate(2026, 3, 2), QTime(15, 0))};
    QTemporaryDir folder;
    Preferences preferences(folder.path() + QStringLiteral("/preferences.sqlite"));
    preferences.setBool(QStringLiteral("notifications_enabled"), true);
    preferences.setString(QStringLiteral("windows_alert_sound"), QStringLiteral("silent"));
    // The sink gets a connection of its own, apart from the server's, and is shared so the test
    // can still inspect it after the service has taken its dependencies.
    auto sink = std::make_shared<DbusToastSink>(bus.connect(QStringLiteral("sink")));
    auto host = std::make_shared<RecordingHostBridge>();

    WindowsPrayerNotificationService::Dependencies deps;
    deps.clock = &time;
    deps.timers = &time;
    // Hands out a reference to the local object, so preferences has to be declared before the
    // service and outlive it.
    deps.preferences = [&preferences]() -> Preferences & { return preferences; };
    deps.toasts = sink;
    deps.host = host;
    deps.registry = std::make_shared<RecordingRegistryWriter>();
    WindowsPrayerNotificationService service(std::move(deps));

    DesktopReminder followUp;
    followUp.id = QStringLiteral("followup_Asr_2026-03-02");
    // Due at 15:01:00 on the fake clock, with the window ending at 16:00. The 60 s advance below
    // reaches the due time, and a ten-minute snooze from there lands at 15:11, still inside the
    // window.
    followUp.time = time.now().addSecs(60);
    followUp.title = QStringLiteral("Pray Asr now");
    followUp.body = QStringLiteral("Free until 4:10 PM <then> the board & team call");
    followUp.followUp = true;
    followUp.snoozable = true;
    followUp.windowEnd = time.now().addSecs(3600);
    service.setReminders({followUp});
    runTask(service.refresh({}));
    time.advance(60s);

    // Spins the event loop until the call has crossed the bus; the fake clock stands still
    // meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return server.notifications.size() == 1; }));
    EXPECT_EQ(sink->destination(), "your desktop\u2019s notifications");
    const RecordingNotificationServer::Notification shown = server.notifications.first();
    EXPECT_EQ(shown.appName, "Miqvera");
    EXPECT_EQ(shown.replacesId, 0u);
    EXPECT_EQ(shown.summary, "Pray Asr now");
    // A notification body may hold markup, so <, > and & arrive escaped, and the attribution
    // follows as a second line.
    EXPECT_EQ(shown.body, "Free until 4:10 PM &lt;then&gt; the board &amp; team call\n"
                          "Smart reminder · based on your calendar");
    // The list is flat pairs of key and label. The key "default" stands for a click on the
    // notification itself and needs no label.
    EXPECT_EQ(shown.actions, (QStringList{"followup_snooze:followup_Asr_2026-03-02", "Remind me in 10 min", "open",
                                          "Open Miqvera", "default", ""}));
    EXPECT_EQ(shown.hints.value(QStringLiteral("suppress-sound")), QVariant(true));
    EXPECT_EQ(shown.timeout, -1);

    // The server records a toast before its reply reaches the sink, so wait until the sink knows
    // id 41; signals sent earlier could not be matched to it.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return sink->shownIds().contains(41); }));
    // Another application's notification, and a closing, are not activations.
    emitSignal(QStringLiteral("ActionInvoked"), {99u, QStringLiteral("open")});
    emitSignal(QStringLiteral("ActionInvoked"), {41u, QStringLiteral("followup_snooze:followup_Asr_2026-03-02")});
    ASSERT_TRUE(QTest::qWaitFor([&]() { return time.pendingTimers() == 1; }));
    // Messages from one sender arrive in order, so by the time the snooze timer exists the signal
    // for the foreign id 99 has been handled too, and it opened nothing.
    EXPECT_TRUE(host->calls.isEmpty());

    time.advance(10min);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return server.notifications.size() == 2; }));
    EXPECT_EQ(server.notifications[1].summary, "Have you prayed Asr?");

    // A click on the notification itself opens the application.
    emitSignal(QStringLiteral("ActionInvoked"), {41u, QStringLiteral("default")});
    // Id 41 was already used for the snooze, so this also shows that an action does not make the
    // sink forget the notification.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !host->calls.isEmpty(); }));
    EXPECT_EQ(host->calls, QStringList{"open"});

    ASSERT_TRUE(QTest::qWaitFor([&]() { return sink->shownIds().size() == 2; }));
    // Closing 42 drops it from shownIds, which leaves 41 as the one id that clearHistory has to
    // close on the server.
    emitSignal(QStringLiteral("NotificationClosed"), {42u, 2u});
    ASSERT_TRUE(QTest::qWaitFor([&]() { return sink->shownIds().size() == 1; }));
    sink->clearHistory();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !server.closed.isEmpty(); }));
    EXPECT_EQ(server.closed, QList<uint>{41});
    EXPECT_EQ(host->calls, QStringList{"open"});
}

TEST_F(DbusToastSinkTest, WithoutABusOrAServerEachToastIsOnePrintedLine)
{
    // The fallback is observed through debug output, so capturing starts before a sink exists.
    DebugPrintCapture lines;
    ToastXmlArgs args;
    args.title = QStringLiteral("Time for Asr");
    args.body = QStringLiteral("A moment to pause and pray.");
    const QString xml = WindowsPrayerNotificationService::toastXml(args);

    DbusToastSink noBus(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                      QStringLiteral("nobus")));
    // Initialising succeeds even without a bus, because the printed line counts as a working way
    // to show a toast.
    EXPECT_TRUE(runTask(noBus.initialize({})));
    noBus.showToast(xml);
    noBus.showToast(xml);
    // Two identical toasts give two lines, so repeats are not merged. No waiting is needed here:
    // the line is printed during showToast.
    EXPECT_EQ(lines.lines(), (QStringList(2, "⚠️ No notification service; toast: Time for Asr — "
                                             "A moment to pause and pray.")));
    const QString toTheLog = QStringLiteral("Miqvera\u2019s log, as this desktop has no notification service");
    EXPECT_EQ(noBus.destination(), toTheLog);
    QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));

    // A bus where nobody shows notifications.
    serverBus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    lines.clear();
    DbusToastSink unanswered(bus.connect(QStringLiteral("unanswered")));
    EXPECT_TRUE(runTask(unanswered.initialize({})));
    unanswered.showToast(xml);
    // With a live bus the line is awaited, unlike the case above where there was no connection.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return lines.lines().size() == 1; }));
    EXPECT_TRUE(lines.lines().first().contains("Time for Asr"));
    EXPECT_EQ(unanswered.destination(), toTheLog);
}

} // namespace

