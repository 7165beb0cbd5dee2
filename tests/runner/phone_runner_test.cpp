#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "preferences/preferences.h"

namespace {

constexpr int kPhoneWaitMs = 30000;

// The runner's phone edition on a data folder of its own, driven over its
// automation mode.
class PhoneRunner {
public:
    explicit PhoneRunner(const QString &dataFolder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("MIQVERA_DATA_DIR"), dataFolder);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(MIQVERA_RUNNER), {QStringLiteral("--phone"), QStringLiteral("--automation")});
    }
    ~PhoneRunner()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    std::optional<QJsonValue> ask(const QString &command)
    {
        m_process.write(command.toUtf8() + '\n');
        QString answer;
        QTest::qWaitFor(
            [&] {
                m_stdout += m_process.readAllStandardOutput();
                qsizetype end;
                while (answer.isEmpty() && (end = m_stdout.indexOf('\n')) >= 0) {
                    const QString line = QString::fromUtf8(m_stdout.left(end));
                    m_stdout.remove(0, end + 1);
                    if (line.startsWith(QLatin1Char('@')))
                        answer = line.mid(1);
                }
                return !answer.isEmpty() || m_process.state() == QProcess::NotRunning;
            },
            kPhoneWaitMs);
        if (!answer.startsWith(QLatin1String("ok ")))
            return std::nullopt;
        return QJsonDocument::fromJson(answer.mid(3).toUtf8()).array().at(0);
    }
    // Asks until the answer is the expected one (the window needs a moment
    // to come up).
    bool waitFor(const QString &command, const QJsonValue &expected)
    {
        const auto holds = [&] {
            const std::optional<QJsonValue> answer = ask(command);
            return answer && answer->toVariant() == expected.toVariant();
        };
        return QTest::qWaitFor([&] { return holds() || m_process.state() == QProcess::NotRunning; }, kPhoneWaitMs) && holds();
    }
    bool shown(const QString &path)
    {
        const std::optional<QJsonValue> found = ask(QStringLiteral("find ") + path);
        return found && found->toObject().value(QStringLiteral("visible")).toBool();
    }

private:
    QProcess m_process;
    QByteArray m_stdout;
};

} // namespace

TEST(PhoneRunnerTest, AFreshInstallationStartsAtTheSignInPageAndBackKeepsIt)
{
    QTemporaryDir data;
    PhoneRunner runner(data.path());
    ASSERT_TRUE(runner.waitFor(QStringLiteral("get LoginScreen/phonePlaceholderPage routeName"), QJsonValue("LoginScreen")));
    EXPECT_TRUE(runner.shown(QStringLiteral("LoginScreen")));
    EXPECT_TRUE(runner.ask(QStringLiteral("key Escape")).has_value());
    EXPECT_TRUE(runner.shown(QStringLiteral("LoginScreen")));
    EXPECT_FALSE(runner.ask(QStringLiteral("lifecycle sleeping")).has_value());
}

TEST(PhoneRunnerTest, AFinishedOnboardingStartsAtTheMainScreenWhichHearsTheReturns)
{
    QTemporaryDir data;
    {
        Preferences preferences(data.filePath(QStringLiteral("preferences.sqlite")));
        ASSERT_TRUE(preferences.setInt(QStringLiteral("onboarding_step"), 6));
    }
    PhoneRunner runner(data.path());
    ASSERT_TRUE(runner.waitFor(QStringLiteral("get MainScreen/mainScreen returns"), QJsonValue(0)));
    EXPECT_TRUE(runner.shown(QStringLiteral("MainScreen/homeBody")));
    EXPECT_TRUE(runner.ask(QStringLiteral("lifecycle paused")).has_value());
    EXPECT_TRUE(runner.ask(QStringLiteral("lifecycle resumed")).has_value());
    EXPECT_TRUE(runner.waitFor(QStringLiteral("get MainScreen/mainScreen returns"), QJsonValue(1)));
}
