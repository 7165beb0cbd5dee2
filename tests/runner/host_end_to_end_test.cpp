// The Linux side and the Windows host under Wine, joined by the loopback
// engine. The first test starts the real Miqvera.exe itself, for a link of its
// own; the second starts the runner, which starts the host.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>

#include "data/services/host_channels/host_channels.h"
#include "checkout_path.h"
#include "engine/method_channel.h"
#include "host_link.h"
#include "loopback_wire.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/desktop/services/windows_floating_widget_service.h"
#include "ui/features/desktop/services/windows_launch_at_login_service.h"
#include "wine_test_prefix.h"

namespace {

// The channel names of the host's contract, as the application uses them.
constexpr char kAppLinksChannel[] = "com.yarrowbyte.miqvera/app_links";
constexpr char kStartupChannel[] = "com.yarrowbyte.miqvera/windows_startup";
constexpr int kHostWaitMs = 60000; // a guard against hanging, not a measure

// Set before any test starts Wine.
const bool kWinePrefixChosen = (useTestWinePrefix(), true);

bool HostAvailable()
{
    return QFileInfo::exists(checkoutPath(MIQVERA_HOST_EXE)) &&
           !QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty();
}

// Starts Miqvera.exe under Wine for the link; without one, with no engine.
std::unique_ptr<QProcess> StartHost(const HostLink *link, const QStringList &arguments = {},
                                    const QList<std::pair<QString, QString>> &variables = {})
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(loopback::kPortVariable));
    environment.remove(QString::fromLatin1(loopback::kSecretVariable));
    if (link)
        environment = link->hostEnvironment(environment);
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral("wine"), QStringList{checkoutPath(MIQVERA_HOST_EXE)} + arguments);
    return process;
}

// The exit code, or -1 when the process did not end normally.
int WaitForExit(QProcess &process)
{
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kHostWaitMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The sign-in value of the Wine prefix's current user, as reg.exe prints it;
// empty when there is none.
QString ReadRunValue()
{
    QProcess reg;
    reg.setProcessChannelMode(QProcess::MergedChannels);
    reg.start(QStringLiteral("wine"), {QStringLiteral("reg"), QStringLiteral("query"),
                                       QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                                       QStringLiteral("/v"), QStringLiteral("Miqvera")});
    if (WaitForExit(reg) != 0)
        return {};
    return QString::fromUtf8(reg.readAll());
}

void DeleteRunValue()
{
    QProcess reg;
    reg.start(QStringLiteral("wine"), {QStringLiteral("reg"), QStringLiteral("delete"),
                                       QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                                       QStringLiteral("/v"), QStringLiteral("Miqvera"), QStringLiteral("/f")});
    WaitForExit(reg);
}

// A Unix path as Wine names it: on drive Z.
QString WindowsPath(const QString &path)
{
    return QStringLiteral("Z:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString WindowsPathOfHost() { return WindowsPath(checkoutPath(MIQVERA_HOST_EXE)); }

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};

// miqvera_host_windows under Wine, as scripts and tests use it.
ToolRun RunHostWindowsTool(const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral("wine"), QStringList{checkoutPath(MIQVERA_HOST_WINDOWS_TOOL)} + arguments);
    const int exitCode = WaitForExit(tool);
    return {exitCode, tool.readAllStandardOutput()};
}

// The host's clock as it reads now (the pinned clock where the test set one).
std::optional<qint64> HostClock()
{
    const ToolRun clock = RunHostWindowsTool({QStringLiteral("clock")});
    bool number = false;
    const qint64 now = clock.output.trimmed().toLongLong(&number);
    if (clock.exitCode != 0 || !number)
        return std::nullopt;
    return now;
}

// The place of a window in the tool's list ("widget-1 300 200 264 52").
std::optional<QPoint> ListedPlace(const QByteArray &list, const QByteArray &name)
{
    for (const QByteArray &line : list.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 5 && fields[0] == name)
            return QPoint(fields[1].toInt(), fields[2].toInt());
    }
    return std::nullopt;
}

QString ReadWidgetValue(const QString &name)
{
    QProcess reg;
    reg.setProcessChannelMode(QProcess::MergedChannels);
    reg.start(QStringLiteral("wine"), {QStringLiteral("reg"), QStringLiteral("query"),
                                       QStringLiteral("HKCU\\Software\\Yarrowbyte\\Miqvera"), QStringLiteral("/v"), name});
    if (WaitForExit(reg) != 0)
        return {};
    return QString::fromUtf8(reg.readAll());
}

} // namespace

TEST(HostEndToEnd, ChannelCallsCrossInBothDirections)
{
    if (!HostAvailable())
        GTEST_SKIP() << "needs wine and " << MIQVERA_HOST_EXE;

    auto link = std::make_unique<HostLink>();
    ASSERT_TRUE(link->listen(0));
    QSignalSpy connected(link.get(), &HostLink::hostConnected);
    QSignalSpy frameRequested(link.get(), &HostLink::frameRequested);
    std::optional<std::string> forwarded;
    engine::MethodChannel appLinks(*link, kAppLinksChannel);
    appLinks.setMethodCallHandler([&](const engine::MethodCall &call, engine::MethodResult result) {
        if (const auto *text = call.arguments.getIf<std::string>())
            forwarded = *text;
        result.success();
    });

    auto host = StartHost(link.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }, kHostWaitMs)) << "the host connects";
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameRequested.count() >= 1; }, kHostWaitMs)) << "and asks for a frame";
    link->frameDrawn();

    // Application to host: the host's handler answers over the link.
    engine::MethodChannel startup(*link, kStartupChannel);
    std::optional<engine::MethodResponse> response;
    startup.invokeMethod("isEnabled", {}, [&](const engine::MethodResponse &r) { response = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }, kHostWaitMs));
    EXPECT_TRUE(link->isConnected()) << "the answer came from the host, not from an absent one";
    EXPECT_FALSE(response->isError() && response->error().code == "malformed_reply");

    // Host to application: a second start hands its command line over, and
    // the host passes it on as a call.
    auto second = StartHost(nullptr, {QStringLiteral("miqvera://login-callback?code=abc&state=xyz")});
    EXPECT_EQ(WaitForExit(*second), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return forwarded.has_value(); }, kHostWaitMs));
    EXPECT_NE(forwarded->find("Miqvera.exe"), std::string::npos) << *forwarded;
    EXPECT_NE(forwarded->find("miqvera://login-callback?code=abc&state=xyz"), std::string::npos) << *forwarded;

    // The application ends: the host follows with a normal exit.
    link.reset();
    EXPECT_EQ(WaitForExit(*host), 0);
}

TEST(HostEndToEnd, TheRunnerRunsTheApplicationForTheHost)
{
    if (!HostAvailable())
        GTEST_SKIP() << "needs wine and " << MIQVERA_HOST_EXE;

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QProcess runner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("MIQVERA_DATA_DIR"), work.filePath(QStringLiteral("data")));
    runner.setProcessEnvironment(environment);
    runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString shot = work.filePath(QStringLiteral("first-frame.png"));
    runner.start(checkoutPath(MIQVERA_RUNNER), {QStringLiteral("--host-exe"), checkoutPath(MIQVERA_HOST_EXE),
                                                   QStringLiteral("--screenshot"), shot});

    // The runner listens, starts the host with the link's port and secret,
    // starts the application when the host connects, writes its first frame
    // and ends; the host ends with it, and the runner fails if the host does.
    ASSERT_TRUE(runner.waitForStarted());
    EXPECT_EQ(WaitForExit(runner), 0);
    const QByteArray output = runner.readAllStandardOutput();
    EXPECT_TRUE(output.startsWith("waiting for the Windows host on 127.0.0.1:")) << output.constData();
    EXPECT_TRUE(output.contains("screenshot written to")) << output.constData();
    EXPECT_TRUE(QFileInfo::exists(shot));
}

TEST(HostEndToEnd, TheDesktopServicesDriveTheRealHost)
{
    if (!HostAvailable())
        GTEST_SKIP() << "needs wine and " << MIQVERA_HOST_EXE;

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    Preferences preferences(work.filePath(QStringLiteral("preferences.sqlite")));
    preferences.setBool(QStringLiteral("windows_widget_pill_visible"), true);
    preferences.setString(QStringLiteral("windows_widget_ring_style"), QStringLiteral("glass"));
    preferences.setBool(QStringLiteral("windows_widget_hijri_locked"), true);

    auto link = std::make_unique<HostLink>();
    ASSERT_TRUE(link->listen(0));
    QSignalSpy connected(link.get(), &HostLink::hostConnected);
    auto host = StartHost(link.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }, kHostWaitMs)) << "the host connects";
    {
        HostChannels channels(*link);
        WindowsFloatingWidgetService widgets(&channels, &preferences);
        WindowsLaunchAtLoginService launch(&channels);
        // Leaves nothing behind in the prefix, also when a check fails.
        const auto cleanUp = qScopeGuard([] { DeleteRunValue(); });

        // The restore fails at the first call the host does not answer with
        // success.
        EXPECT_NO_THROW(runTask(widgets.initialize()));
        EXPECT_EQ(runTask(invokeHostMethod(channels.widget(), "isVisible", engine::EncodableMap{{"id", "pill"}})),
                  engine::EncodableValue(true));
        EXPECT_EQ(runTask(invokeHostMethod(channels.widget(), "isVisible", engine::EncodableMap{{"id", "ring"}})),
                  engine::EncodableValue(false));

        runTask(launch.setEnabled(true));
        const QString command = QLatin1Char('"') + WindowsPathOfHost() + QStringLiteral("\" --start-in-tray");
        const QString stored = ReadRunValue();
        EXPECT_TRUE(stored.contains(QStringLiteral("REG_SZ"))) << stored.toStdString();
        EXPECT_TRUE(stored.contains(command, Qt::CaseSensitive)) << stored.toStdString() << " lacks " << command.toStdString();
        EXPECT_TRUE(runTask(launch.isEnabled()));

        runTask(launch.setEnabled(false));
        EXPECT_TRUE(ReadRunValue().isEmpty());
        EXPECT_FALSE(runTask(launch.isEnabled()));
    }

    link.reset();
    EXPECT_EQ(WaitForExit(*host), 0);
}

// What the user sees of the host, read and moved from outside by the
// inspection tool, with the host's clock pinned by its environment and its
// sounds written to a record.
TEST(HostEndToEnd, TheToolReadsTheTrayAndFlyoutAndMovesAWidgetAsADragDoes)
{
    if (!HostAvailable() || !QFileInfo::exists(checkoutPath(MIQVERA_HOST_WINDOWS_TOOL)))
        GTEST_SKIP() << "needs wine, " << MIQVERA_HOST_EXE << " and " << MIQVERA_HOST_WINDOWS_TOOL;

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString sounds = work.filePath(QStringLiteral("sounds.txt"));
    // Far from the real time, so a countdown from the real clock could not
    // pass for one from the pinned clock.
    const qint64 pinned = 1750532400000; // 2025-06-21 19:00 UTC
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
    auto link = std::make_unique<HostLink>();
    ASSERT_TRUE(link->listen(0));
    QSignalSpy connected(link.get(), &HostLink::hostConnected);
    auto host = StartHost(link.get(), {},
                          {{QStringLiteral("MIQVERA_CLOCK_OFFSET_MS"), QString::number(pinned - startedAt)},
                           {QStringLiteral("MIQVERA_SOUND_RECORD"), WindowsPath(sounds)}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }, kHostWaitMs)) << "the host connects";
    {
        HostChannels channels(*link);
        const qint64 isha = pinned + 2 * 3600 * 1000;
        runTask(invokeHostMethod(channels.tray(), "update",
                                 engine::EncodableMap{{"next_prayer_name", "Isha"},
                                                      {"next_prayer_time_millis", std::to_string(isha)}}));
        runTask(invokeHostMethod(channels.tray(), "title", engine::EncodableMap{{"text", "Isha \xC2\xB7 2h"}}));

        const ToolRun tip = RunHostWindowsTool({QStringLiteral("tray-tip")});
        EXPECT_EQ(tip.exitCode, 0);
        EXPECT_EQ(tip.output, QByteArray("Miqvera \xC2\xB7 Isha \xC2\xB7 2h\n"));

        // The countdown, between what the host's own clock read before and
        // after it was asked.
        const std::optional<qint64> before = HostClock();
        const ToolRun flyout = RunHostWindowsTool({QStringLiteral("flyout-text")});
        const std::optional<qint64> after = HostClock();
        ASSERT_TRUE(before && after);
        EXPECT_GE(*before, pinned) << "the host's clock starts at the pinned time";
        EXPECT_EQ(flyout.exitCode, 0);
        const QRegularExpressionMatch countdown =
            QRegularExpression(QStringLiteral("^Isha (\\d\\d):(\\d\\d):(\\d\\d)\n$")).match(QString::fromUtf8(flyout.output));
        ASSERT_TRUE(countdown.hasMatch()) << flyout.output.constData();
        const qint64 left = countdown.captured(1).toLongLong() * 3600 + countdown.captured(2).toLongLong() * 60 +
                            countdown.captured(3).toLongLong();
        EXPECT_LE(left, (isha - *before + 999) / 1000) << flyout.output.constData();
        EXPECT_GE(left, (isha - *after) / 1000) << flyout.output.constData();

        runTask(invokeHostMethod(channels.tray(), "playAzan", engine::EncodableMap{}));
        runTask(invokeHostMethod(channels.tray(), "stopAzan", engine::EncodableMap{}));
        QFile record(sounds);
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = record.readAll().split('\n');
        ASSERT_EQ(lines.size(), 3) << "two lines and the end";
        // Each line opens with the host's clock: past the pinned time.
        const QList<QByteArray> play = lines[0].split(' ');
        const QList<QByteArray> stop = lines[1].split(' ');
        ASSERT_TRUE(play.size() >= 3 && stop.size() == 2) << lines[0].constData() << " / " << lines[1].constData();
        EXPECT_GE(play[0].toLongLong(), pinned);
        EXPECT_GE(stop[0].toLongLong(), play[0].toLongLong());
        EXPECT_EQ(play[1], "play");
        EXPECT_TRUE(lines[0].endsWith("\\assets\\sounds\\azan_short.wav")) << lines[0].constData();
        EXPECT_EQ(stop[1], "stop");

        // Moved as a drag moves it: the host stores the place it ends at.
        const auto cleanUp = qScopeGuard([&] {
            runTask(invokeHostMethod(channels.widget(), "resetPosition", engine::EncodableMap{{"id", "pill"}}));
        });
        runTask(invokeHostMethod(channels.widget(), "setVisible", engine::EncodableMap{{"id", "pill"}, {"enabled", true}}));
        ASSERT_TRUE(ListedPlace(RunHostWindowsTool({QStringLiteral("list")}).output, "widget-1").has_value());
        EXPECT_EQ(RunHostWindowsTool({QStringLiteral("move-widget"), QStringLiteral("1"), QStringLiteral("300"),
                                      QStringLiteral("200")})
                      .exitCode,
                  0);
        EXPECT_EQ(ListedPlace(RunHostWindowsTool({QStringLiteral("list")}).output, "widget-1"), QPoint(300, 200));
        EXPECT_TRUE(ReadWidgetValue(QStringLiteral("Widget_pill_X")).contains(QStringLiteral("0x12c")));
        EXPECT_TRUE(ReadWidgetValue(QStringLiteral("Widget_pill_Y")).contains(QStringLiteral("0xc8")));

        // A locked widget cannot be dragged; nor can one that is not there.
        runTask(invokeHostMethod(channels.widget(), "setLocked", engine::EncodableMap{{"id", "pill"}, {"enabled", true}}));
        EXPECT_EQ(RunHostWindowsTool({QStringLiteral("move-widget"), QStringLiteral("1"), QStringLiteral("500"),
                                      QStringLiteral("400")})
                      .exitCode,
                  1);
        EXPECT_EQ(RunHostWindowsTool({QStringLiteral("move-widget"), QStringLiteral("2"), QStringLiteral("500"),
                                      QStringLiteral("400")})
                      .exitCode,
                  1);
        EXPECT_EQ(ListedPlace(RunHostWindowsTool({QStringLiteral("list")}).output, "widget-1"), QPoint(300, 200));
    }

    link.reset();
    EXPECT_EQ(WaitForExit(*host), 0);
}

// The runner is killed while the host runs. The host has no application left
// to show and ends by itself, with a normal exit: it neither crashes nor
// stays behind spinning on a dead link.
TEST(HostEndToEnd, AKilledRunnerLeavesTheHostToEndCleanly)
{
    if (!HostAvailable())
        GTEST_SKIP() << "needs wine and " << MIQVERA_HOST_EXE;

    // The host is the runner's child; once the runner is gone it becomes
    // this process's, so its exit status can be read here.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto notReaper = qScopeGuard([] { prctl(PR_SET_CHILD_SUBREAPER, 0); });

    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QProcess runner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("MIQVERA_DATA_DIR"), work.filePath(QStringLiteral("data")));
    runner.setProcessEnvironment(environment);
    runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runner.start(checkoutPath(MIQVERA_RUNNER), {QStringLiteral("--host-exe"), checkoutPath(MIQVERA_HOST_EXE)});
    ASSERT_TRUE(runner.waitForStarted());

    // Linked and drawing: the host connected, and the application it started
    // drew its first frame.
    QByteArray output;
    const bool drawing = QTest::qWaitFor(
        [&] {
            output += runner.readAllStandardOutput();
            return output.contains("first frame after") || runner.state() == QProcess::NotRunning;
        },
        kHostWaitMs);
    ASSERT_TRUE(drawing && runner.state() == QProcess::Running) << output.constData();
    const QRegularExpressionMatch host =
        QRegularExpression(QStringLiteral("the Windows host runs as process (\\d+)")).match(QString::fromUtf8(output));
    ASSERT_TRUE(host.hasMatch()) << output.constData();
    const pid_t hostPid = host.captured(1).toInt();
    ASSERT_GT(hostPid, 0);

    runner.kill();
    ASSERT_TRUE(runner.waitForFinished());

    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return waitpid(hostPid, &status, WNOHANG) == hostPid; }, kHostWaitMs);
    if (!ended) {
        kill(hostPid, SIGKILL);
        waitpid(hostPid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the host did not end without its runner";
    ASSERT_TRUE(WIFEXITED(status)) << "the host was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
