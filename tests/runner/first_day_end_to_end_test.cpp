// A person's first day with the desktop edition, with the real processes: the
// runner (driven through its automation mode as a user would) and the
// Windows host it starts under Wine. Both run on a clock pinned to a London
// summer day; time flows at its normal speed from there.

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "asset_bundle/asset_bundle.h"
#include "checkout_path.h"
#include "domain/models/windows_alert_sound.h"
#include "london_prayer_day.h"
#include "loopback_wire.h"
#include "private_session_bus.h"
#include "quick_view_harness.h"
#include "recording_notification_server.h"
#include "runner_automation.h"
#include "task_wait.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "wine_test_prefix.h"

namespace {

constexpr int kDayWaitMs = 90000; // a guard against hanging, not a measure
const QStringList kFivePrayers{QStringLiteral("Fajr"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                           QStringLiteral("Maghrib"), QStringLiteral("Isha")};

// Set before any test starts Wine.
const bool kWinePrefixChosen = (useTestWinePrefix(), true);

bool HostAvailable()
{
    return QFileInfo::exists(checkoutPath(MIQVERA_HOST_EXE)) && QFileInfo::exists(checkoutPath(MIQVERA_HOST_TOOL)) &&
           !QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
}

// A file of this machine as Wine's programs name it: on drive Z.
QString WindowsPath(const QString &path)
{
    return QStringLiteral("Z:") + QDir::toNativeSeparators(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// Runs a Wine program to its end; its exit code (-1 when it did not end
// normally) and its output without Windows line ends.
std::pair<int, QString> RunWine(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A second host must not find the running host's link.
    environment.remove(QString::fromLatin1(loopback::kPortVariable));
    environment.remove(QString::fromLatin1(loopback::kSecretVariable));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("wine"), arguments);
    if (!process.waitForStarted() ||
        !QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kDayWaitMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, QString()};
    }
    const QString output = QString::fromUtf8(process.readAllStandardOutput()).remove(QLatin1Char('\r')).trimmed();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output};
}

// The outside inspection tool of the host: one command, its one line.
QString HostTool(const QStringList &arguments)
{
    return RunWine(QStringList{checkoutPath(MIQVERA_HOST_TOOL)} + arguments).second;
}

// The host's clock (the pinned clock it counts down by) as it reads now.
std::optional<qint64> HostClock()
{
    bool number = false;
    const qint64 now = HostTool({QStringLiteral("clock")}).toLongLong(&number);
    return number ? std::optional<qint64>(now) : std::nullopt;
}

// The first floating widget's top left corner on the screen, from the
// host's list of its windows ("widget-1 left top right bottom").
std::optional<QPoint> FirstWidgetPlace()
{
    const QStringList lines = HostTool({QStringLiteral("list")}).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() == 5 && fields.at(0) == QLatin1String("widget-1"))
            return QPoint(fields.at(1).toInt(), fields.at(2).toInt());
    }
    return std::nullopt;
}

// The runner with the Windows host, driven over its automation mode.
class Runner : public RunnerAutomation {
public:
    Runner(const QProcessEnvironment &environment, const QString &failureShots)
        : RunnerAutomation(checkoutPath(MIQVERA_RUNNER), {QStringLiteral("--host-exe"), checkoutPath(MIQVERA_HOST_EXE)},
                           environment, failureShots, QStringLiteral("first-day"), kDayWaitMs)
    {
        onFailure = [](const QString &failure) { ADD_FAILURE() << failure.toStdString(); };
    }

    // The host's Quit, as its tray menu gives it: the host ends, and the
    // runner with it.
    int quit()
    {
        HostTool({QStringLiteral("quit")});
        return waitForEnd();
    }
};

// The countdown of "Isha 01:23:45" in seconds; -1 when there is none.
qint64 CountdownSeconds(const QString &text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(\\d+):(\\d\\d):(\\d\\d)")).match(text);
    if (!match.hasMatch())
        return -1;
    return match.captured(1).toLongLong() * 3600 + match.captured(2).toLongLong() * 60 + match.captured(3).toLongLong();
}

// The countdown of "… 1h 52m" or "… 7m" in minutes; -1 when there is none.
qint64 CountdownMinutes(const QString &text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(?:(\\d+)h )?(\\d+)m$")).match(text);
    if (!match.hasMatch())
        return -1;
    return match.captured(1).toLongLong() * 60 + match.captured(2).toLongLong();
}

} // namespace

TEST(FirstDay, ALondonSummerDayFromOnboardingToTheMaghribAlert)
{
    if (!HostAvailable())
        GTEST_SKIP() << "needs wine, dbus-daemon, " << MIQVERA_HOST_EXE << " and " << MIQVERA_HOST_TOOL;
    ASSERT_EQ(qgetenv("TZ"), QByteArray("Europe/London")) << "the test's own times must be London's";

    // What the calculator gives for London on the pinned day.
    // A Wednesday (Dhuhr keeps its name) late enough in the summer for the
    // Sun to sink far enough for the method's Fajr and Isha.
    const QDate day(2026, 8, 19);
    AssetBundle assets(AssetBundle::defaultRoot());
    const std::optional<Coordinates> london = londonCoordinates(&assets);
    ASSERT_TRUE(london);
    const PrayerDayMap times = londonPrayerDay(*london, day);
    auto at = [&](const QString &prayer) { return prayerTimeOf(times, prayer); };
    ASSERT_TRUE(at(QStringLiteral("Isha")).isValid()) << times.value(QStringLiteral("isha")).toString().toStdString();

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    RecordingNotificationServer notifications;
    QDBusConnection connection = bus.connect(QStringLiteral("notifications"));
    ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.Notifications")));

    const QString sounds = work.filePath(QStringLiteral("sounds.txt"));
    const QString shots = QuickViewHarness::screenshotFolder();
    QDir().mkpath(shots);
    // Both processes read the clock's offset once at their start.
    auto environmentAt = [&](const QDateTime &pinned) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("MIQVERA_DATA_DIR"), work.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("MIQVERA_SOUND_RECORD"), WindowsPath(sounds));
        environment.insert(QStringLiteral("MIQVERA_CLOCK_OFFSET_MS"),
                           QString::number(pinned.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()));
        return environment;
    };

    QPoint moved;
    {
        SCOPED_TRACE("the first start, mid-afternoon");
        Runner runner(environmentAt(QDateTime(day, QTime(15, 0))), shots);
        const auto showLog = qScopeGuard([&] {
            if (::testing::Test::HasFailure())
                std::fprintf(stderr, "runner output:\n%s\n", qPrintable(runner.log()));
        });

        // Onboarding: the city through the city selection...
        ASSERT_TRUE(runner.click(QStringLiteral("chooseCityButton")));
        ASSERT_TRUE(runner.click(QStringLiteral("countryField")));
        ASSERT_TRUE(runner.ask(QStringLiteral("type United Kingdom")));
        ASSERT_TRUE(runner.waitUntil(QStringLiteral("get countryList count"),
                                     [](const QJsonValue &count) { return count.toInt() == 1; }));
        ASSERT_TRUE(runner.ask(QStringLiteral("key Return")));
        ASSERT_TRUE(runner.click(QStringLiteral("citySearchField")));
        ASSERT_TRUE(runner.ask(QStringLiteral("type London")));
        const QString row = runner.firstOf(QStringLiteral("placeRow"), QStringLiteral("label"),
                                           [](const QString &label) { return label == u"London"; });
        ASSERT_FALSE(row.isEmpty()) << "London is not among the first rows";
        ASSERT_TRUE(runner.click(row));

        // ...and the method through the method selection.
        const QString card = runner.firstOf(QStringLiteral("methodCard"), QStringLiteral("name"), [](const QString &name) {
            return name.startsWith(QLatin1String("Muslim World League"));
        });
        ASSERT_FALSE(card.isEmpty()) << "no Muslim World League card";
        ASSERT_TRUE(runner.click(card));
        ASSERT_TRUE(runner.click(QStringLiteral("useMethodButton")));

        // The set-up stage: alerts on, then the application.
        ASSERT_TRUE(runner.waitForText(QStringLiteral("setupTitle"), QStringLiteral("You’re set for\nLondon.")));
        ASSERT_TRUE(runner.click(QStringLiteral("notificationsSwitch")));
        ASSERT_TRUE(runner.waitUntil(QStringLiteral("get notificationsSwitch value"),
                                     [](const QJsonValue &on) { return on.toBool(); }));
        ASSERT_TRUE(runner.click(QStringLiteral("openButton")));

        // Today: the calculator's five times, in the 12-hour clock that is
        // the format when none was chosen.
        ASSERT_TRUE(runner.waitShown(QStringLiteral("todayScreen")));
        for (int i = 0; i < kFivePrayers.size(); ++i) {
            const QString card = QStringLiteral("prayerCard%1/").arg(i);
            const QDateTime time = at(kFivePrayers.at(i));
            EXPECT_TRUE(runner.waitForText(card + QStringLiteral("cardName"), kFivePrayers.at(i)));
            EXPECT_TRUE(runner.waitForText(card + QStringLiteral("cardTime"), DesktopClock::hm(time)));
            EXPECT_EQ(runner.text(card + QStringLiteral("cardMeridiem")), DesktopClock::meridiem(time)) << i;
        }
        const QString next = at(QStringLiteral("Asr")) > QDateTime(day, QTime(15, 1)) ? QStringLiteral("Asr")
                                                                                       : QStringLiteral("Maghrib");
        EXPECT_TRUE(runner.waitForText(QStringLiteral("nextName"), next));
        runner.ask(QStringLiteral("screenshot ") + shots + QStringLiteral("/first-day-today.png"));

        // Preferences: the short azan, and a floating widget.
        ASSERT_TRUE(runner.click(QStringLiteral("navPreferences")));
        ASSERT_TRUE(runner.click(QStringLiteral("soundChoice/segment_1")));
        const QString shortAzan = windowsAlertSoundName(WindowsAlertSound::shortAzan);
        ASSERT_TRUE(runner.waitUntil(QStringLiteral("get soundChoice value"),
                                     [&](const QJsonValue &value) { return value.toString() == shortAzan; }));
        ASSERT_TRUE(runner.click(QStringLiteral("widgetSwitch_next_prayer")));
        ASSERT_TRUE(runner.waitUntil(QStringLiteral("get widgetSwitch_next_prayer value"),
                                     [](const QJsonValue &on) { return on.toBool(); }));

        // The widget shows on the host; the host's flyout, drawn from the
        // same display map as the widgets, names the same next prayer. Then
        // the widget is dragged to a new place, which the host keeps.
        std::optional<QPoint> place;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (place = FirstWidgetPlace()).has_value(); }, kDayWaitMs))
            << "no widget on the host";
        QString flyout;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (flyout = HostTool({QStringLiteral("flyout-text")})).startsWith(next + QLatin1Char(' ')); },
            kDayWaitMs))
            << flyout.toStdString();
        moved = *place + QPoint(-137, 91);
        HostTool({QStringLiteral("move-widget"), QStringLiteral("1"), QString::number(moved.x()),
                  QString::number(moved.y())});
        EXPECT_TRUE(QTest::qWaitFor([&] { return FirstWidgetPlace() == moved; }, kDayWaitMs));

        // A second start of the host hands its command line over and ends.
        const auto [code, output] = RunWine({checkoutPath(MIQVERA_HOST_EXE),
                                             QStringLiteral("miqvera://login-callback?code=abc&state=xyz")});
        EXPECT_EQ(code, 0) << output.toStdString();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return runner.log().contains(QStringLiteral("A second start handed over its command line")); },
            kDayWaitMs));

        EXPECT_EQ(runner.quit(), 0);
    }

    {
        SCOPED_TRACE("the second start, just before Maghrib");
        const QDateTime maghrib = at(QStringLiteral("Maghrib"));
        const QDateTime isha = at(QStringLiteral("Isha"));
        const QDateTime pinned = maghrib.addSecs(-20);
        Runner runner(environmentAt(pinned), shots);
        const auto showLog = qScopeGuard([&] {
            if (::testing::Test::HasFailure())
                std::fprintf(stderr, "runner output:\n%s\n", qPrintable(runner.log()));
        });

        ASSERT_TRUE(runner.waitShown(QStringLiteral("todayScreen")));

        // Maghrib: its toast, and the short azan played, then stopped when
        // the clip has run its 12 s. The application and the host run on one
        // pinned clock, by which the host stamps each sound it is asked for;
        // the application times the clip from the host's answer to the play.
        auto soundLines = [&] {
            QFile file(sounds);
            return file.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                       : QStringList();
        };
        auto summaries = [&] {
            QStringList all;
            for (const RecordingNotificationServer::Notification &shown : std::as_const(notifications.notifications))
                all << shown.summary;
            return all;
        };
        auto toastShown = [&] {
            return summaries().join(QLatin1Char('\n')).contains(QStringLiteral("Maghrib"));
        };
        QStringList played;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                played = soundLines();
                return toastShown() && played.size() >= 2;
            },
            kDayWaitMs));
        EXPECT_TRUE(toastShown()) << summaries().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(played.size(), 2) << played.join(QLatin1Char('|')).toStdString();
        const QStringList play = played.at(0).split(QLatin1Char(' '));
        const QStringList stop = played.at(1).split(QLatin1Char(' '));
        ASSERT_TRUE(play.size() >= 3 && stop.size() == 2) << played.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(play.at(1) == u"play" && played.at(0).endsWith(QLatin1String("\\assets\\sounds\\azan_short.wav")))
            << played.at(0).toStdString();
        EXPECT_EQ(stop.at(1), QStringLiteral("stop"));
        const qint64 playedAt = play.at(0).toLongLong();
        const qint64 stoppedAt = stop.at(0).toLongLong();
        EXPECT_GE(playedAt, maghrib.toMSecsSinceEpoch()) << "played before Maghrib";
        EXPECT_GE(stoppedAt - playedAt, 12000) << "stopped before the clip had run";

        EXPECT_TRUE(QTest::qWaitFor([&] { return FirstWidgetPlace() == moved; }, kDayWaitMs))
            << "the widget is not back at its moved place";

        // The tray and the flyout now count down to Isha: the tray's tip in
        // whole minutes ("Miqvera · Isha · 1h 52m"), the flyout to the second.
        // The host hears of Isha from the application after the application
        // shows it, and the tray's tip and the flyout from two messages: each
        // is waited for before it is read against the host's clock.
        EXPECT_TRUE(runner.waitForText(QStringLiteral("nextName"), QStringLiteral("Isha")));
        const qint64 ishaMs = isha.toMSecsSinceEpoch();
        QString tip;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (tip = HostTool({QStringLiteral("tray-tip")})).startsWith(QStringLiteral("Miqvera · Isha · ")); },
            kDayWaitMs))
            << tip.toStdString();
        {
            const std::optional<qint64> before = HostClock();
            tip = HostTool({QStringLiteral("tray-tip")});
            const std::optional<qint64> after = HostClock();
            ASSERT_TRUE(before && after);
            // The tip moves with the countdown's whole minutes.
            const qint64 minutes = CountdownMinutes(tip);
            EXPECT_GE(minutes, (ishaMs - *after) / 60000 - 1) << tip.toStdString();
            EXPECT_LE(minutes, (ishaMs - *before) / 60000 + 1) << tip.toStdString();
        }
        QString flyout;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (flyout = HostTool({QStringLiteral("flyout-text")})).startsWith(QStringLiteral("Isha ")); },
            kDayWaitMs))
            << flyout.toStdString();
        {
            // The flyout counts down by the host's clock as it answers.
            const std::optional<qint64> before = HostClock();
            flyout = HostTool({QStringLiteral("flyout-text")});
            const std::optional<qint64> after = HostClock();
            ASSERT_TRUE(before && after);
            const qint64 countdown = CountdownSeconds(flyout);
            EXPECT_GE(countdown, (ishaMs - *after) / 1000) << flyout.toStdString();
            EXPECT_LE(countdown, (ishaMs - *before + 999) / 1000) << flyout.toStdString();
        }
        runner.ask(QStringLiteral("screenshot ") + shots + QStringLiteral("/first-day-maghrib.png"));

        EXPECT_EQ(runner.quit(), 0);
    }
}

