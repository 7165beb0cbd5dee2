// The Linux side and the Windows host under Wine, joined by the loopback
// engine. The first test starts the real Miqvera.exe itself, for a link of its
// own; the second starts the runner, which starts the host.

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
#include "engine/method_channel.h"
#include "host_link.h"
#include "loopback_wire.h"
#include "preferences/preferences.h"
#include "task_wait.h"
#include "ui/features/desktop/services/windows_floating_widget_service.h"
#include "ui/features/desktop/services/windows_launch_at_login_service.h"

namespace {

// The channel names of the host's contract, as the application uses them.
constexpr char kAppLinksChannel[] = "com.yarrowbyte.miqvera/app_links";
constexpr char kStartupChannel[] = "com.yarrowbyte.miqvera/windows_startup";
constexpr int kWaitMs = 60000; // a guard against hanging, not a measure

bool HostAvailable()
{
    return QFileInfo::exists(QStringLiteral(MIQVERA_HOST_EXE)) &&
           !QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty();
}

// Starts Miqvera.exe under Wine for the link; without one, with no engine.
std::unique_ptr<QProcess> StartHost(const HostLink *link, const QStringList &arguments = {})
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(loopback::kPortVariable));
    environment.remove(QString::fromLatin1(loopback::kSecretVariable));
    if (link)
        environment = link->hostEnvironment(environment);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral("wine"), QStringList{QStringLiteral(MIQVERA_HOST_EXE)} + arguments);
    return process;
}

// The exit code, or -1 when the process did not end normally.
int WaitForExit(QProcess &process)
{
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kWaitMs)) {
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

// The executable as Wine names it to itself: the Unix path on drive Z.
QString WindowsPathOfHost()
{
    return QStringLiteral("Z:") + QString::fromUtf8(MIQVERA_HOST_EXE).replace(QLatin1Char('/'), QLatin1Char('\\'));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }, kWaitMs)) << "the host connects";
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameRequested.count() >= 1; }, kWaitMs)) << "and asks for a frame";
    link->frameDrawn();

    // Application to host: the host's handler answers over the link.
    engine::MethodChannel startup(*link, kStartupChannel);
    std::optional<engine::MethodResponse> response;
    startup.invokeMethod("isEnabled", {}, [&](const engine::MethodResponse &r) { response = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return response.has_value(); }, kWaitMs));
    EXPECT_TRUE(link->isConnected()) << "the answer came from the host, not from an absent one";
    EXPECT_FALSE(response->isError() && response->error().code == "malformed_reply");

    // Host to application: a second start hands its command line over, and
    // the host passes it on as a call.
    auto second = StartHost(nullptr, {QStringLiteral("miqvera://login-callback?code=abc&state=xyz")});
    EXPECT_EQ(WaitForExit(*second), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return forwarded.has_value(); }, kWaitMs));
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
    runner.start(QStringLiteral(MIQVERA_RUNNER), {QStringLiteral("--host-exe"), QStringLiteral(MIQVERA_HOST_EXE),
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }, kWaitMs)) << "the host connects";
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
    runner.start(QStringLiteral(MIQVERA_RUNNER), {QStringLiteral("--host-exe"), QStringLiteral(MIQVERA_HOST_EXE)});
    ASSERT_TRUE(runner.waitForStarted());

    // Linked and drawing: the host connected, and the application it started
    // drew its first frame.
    QByteArray output;
    const bool drawing = QTest::qWaitFor(
        [&] {
            output += runner.readAllStandardOutput();
            return output.contains("first frame after") || runner.state() == QProcess::NotRunning;
        },
        kWaitMs);
    ASSERT_TRUE(drawing && runner.state() == QProcess::Running) << output.constData();
    const QRegularExpressionMatch host =
        QRegularExpression(QStringLiteral("the Windows host runs as process (\\d+)")).match(QString::fromUtf8(output));
    ASSERT_TRUE(host.hasMatch()) << output.constData();
    const pid_t hostPid = host.captured(1).toInt();
    ASSERT_GT(hostPid, 0);

    runner.kill();
    ASSERT_TRUE(runner.waitForFinished());

    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return waitpid(hostPid, &status, WNOHANG) == hostPid; }, kWaitMs);
    if (!ended) {
        kill(hostPid, SIGKILL);
        waitpid(hostPid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the host did not end without its runner";
    ASSERT_TRUE(WIFEXITED(status)) << "the host was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
