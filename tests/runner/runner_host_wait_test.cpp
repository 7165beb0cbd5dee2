// The runner's wait for the Windows host it starts, with a stand-in for Wine
// on the path: a host that never connects and one that ends at once.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

#include <signal.h>

#include "checkout_path.h"

namespace {

// A guard against a runner that hangs, not a measure.
constexpr int kRunnerEndMs = 60000;

// A "wine" that notes its process id and then runs the given shell line in
// its place.
void writeStandInWine(const QString &folder, const QByteArray &line)
{
    QFile wine(folder + QStringLiteral("/wine"));
    ASSERT_TRUE(wine.open(QIODevice::WriteOnly));
    wine.write("#!/bin/sh\necho $$ > \"$0.pid\"\nexec " + line + "\n");
    wine.close();
    ASSERT_TRUE(wine.setPermissions(wine.permissions() | QFileDevice::ExeOwner));
}

TEST(RunnerHostWait, AHostThatNeverConnectsOrEndsFirstIsToldAndTheRunFails)
{
    struct Case {
        const char *name;
        QByteArray host;
        const char *told;
    };
    const Case cases[] = {
        {"a host that never connects", "sleep 600", "the Windows host did not connect within 1 s; stopping it"},
        {"a host that ends at once", "false", "the Windows host ended before it connected"},
    };
    for (const Case &c : cases) {
        QTemporaryDir bin;
        ASSERT_TRUE(bin.isValid());
        writeStandInWine(bin.path(), c.host);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":") + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("MIQVERA_HOST_WAIT_MS"), QStringLiteral("1000"));
        QProcess runner;
        runner.setProcessEnvironment(environment);
        runner.start(checkoutPath(MIQVERA_RUNNER), {QStringLiteral("--host-exe"), QStringLiteral("Miqvera.exe")});
        ASSERT_TRUE(runner.waitForFinished(kRunnerEndMs)) << c.name;
        EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(runner.exitCode(), 1) << c.name;
        const QString told = QString::fromUtf8(runner.readAllStandardError());
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << c.name << ": " << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String("ended with code"))) << c.name << ": " << told.toStdString();

        // The host the runner started is gone with it.
        QFile noted(bin.path() + QStringLiteral("/wine.pid"));
        ASSERT_TRUE(noted.open(QIODevice::ReadOnly)) << c.name;
        const pid_t host = pid_t(noted.readAll().trimmed().toInt());
        ASSERT_GT(host, 0) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([host] { return ::kill(host, 0) != 0 && errno == ESRCH; })) << c.name;
    }
}

} // namespace
