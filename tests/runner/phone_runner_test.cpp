/*
 * Starts the real runner as a child process on a temporary data folder and checks, from outside,
 * which page it shows and how it reacts to keys, clicks and lifecycle changes. Each command goes
 * out as a line on standard input, and its answer is picked out of standard output by a leading @.
 * Tests that need a certain starting point write the preferences before the runner starts. Since
 * pages appear in their own time, most checks poll until a state is reached or a time limit
 * passes.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "preferences/preferences.h"
#include "checkout_path.h"

namespace {

constexpr int kPhoneWaitMs = 30000;

// The runner's phone edition on a data folder of its own, driven over its
// automation mode.
class PhoneRunner {
public:
    // Returns without waiting for the process to come up. A start that fails leaves the process in
    // NotRunning, which ends the waits below early.
    explicit PhoneRunner(const QString &dataFolder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("MIQVERA_DATA_DIR"), dataFolder);
        m_process.setProcessEnvironment(environment);
        m_process.start(checkoutPath(MIQVERA_RUNNER), {QStringLiteral("--phone"), QStringLiteral("--automation")});
    }
    ~PhoneRunner()
    {
        // Killing gives the runner no chance to save on exit, so only what it has already stored
        // reaches a later runner on the same folder. The wait lets it end before the caller's
        // temporary folder, declared earlier, is removed.
        m_process.kill();
        m_process.waitForFinished();
    }

    // Gives the value of an accepted command, or nullopt when the answer doesn't begin with "ok ",
    // the process ends or the time runs out. Answers carry no command name and are matched by
    // order alone, so send one command at a time.
    std::optional<QJsonValue> ask(const QString &command)
    {
        m_process.write(command.toUtf8() + '\n');
        QString answer;
        (void)QTest::qWaitFor(
            [&] {
                m_stdout += m_process.readAllStandardOutput();
                qsizetype end;
                // Stops at the first answer. Later lines and a last line without its newline stay
                // in m_stdout for the next pass or call.
                while (answer.isEmpty() && (end = m_stdout.indexOf('\n')) >= 0) {
                    const QString line = QString::fromUtf8(m_stdout.left(end));
                    m_stdout.remove(0, end + 1);
                    // Lines without the @ are ordinary output and are dropped.
                    if (line.startsWith(QLatin1Char('@')))
                        answer = line.mid(1);
                }
                return !answer.isEmpty() || m_process.state() == QProcess::NotRunning;
            },
            kPhoneWaitMs);
        if (!answer.startsWith(QLatin1String("ok ")))
            return std::nullopt;
        // The value comes wrapped in an array: "ok [5]" leaves "[5]" after mid(3), and at(0) gives
        // 5. Without an array the result is an undefined value, still not nullopt, so has_value()
        // tells only that the command was accepted.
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
        // The polling also stops when the process has ended, so holds() is asked once more to tell
        // the two apart. Success therefore takes two matching answers in a row.
        return QTest::qWaitFor([&] { return holds() || m_process.state() == QProcess::NotRunning; }, kPhoneWaitMs) && holds();
    }
    // False both for an item that is hidden and for a command that gets no "ok" answer.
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
    ASSERT_TRUE(runner.waitFor(QStringLiteral("get LoginScreen/signInPage visible"), QJsonValue(true)));
    EXPECT_TRUE(runner.shown(QStringLiteral("LoginScreen")));
    EXPECT_TRUE(runner.ask(QStringLiteral("key Escape")).has_value());
    EXPECT_TRUE(runner.shown(QStringLiteral("LoginScreen")));
    EXPECT_FALSE(runner.ask(QStringLiteral("lifecycle sleeping")).has_value());
}

TEST(PhoneRunnerTest, AFinishedOnboardingStartsAtTheMainScreenWhichHearsTheReturns)
{
    QTemporaryDir data;
    {
        // The block destroys this object before the runner opens the same folder.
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

TEST(PhoneRunnerTest, ADamagedWidgetStoreNeitherEndsTheAppOnAReturnNorStaysDamaged)
{
    QTemporaryDir data;
    {
        Preferences preferences(data.filePath(QStringLiteral("preferences.sqlite")));
        ASSERT_TRUE(preferences.setInt(QStringLiteral("onboarding_step"), 6));
        QFile store(data.filePath(QStringLiteral("home_widgets.sqlite")));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        // An SQLite file begins with a fixed header, so 4096 bytes of x can't be read as one. The
        // file is closed at the end of the block.
        store.write(QByteArray(4096, 'x'));
    }
    PhoneRunner runner(data.path());
    ASSERT_TRUE(runner.waitFor(QStringLiteral("get MainScreen/mainScreen returns"), QJsonValue(0)));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(runner.ask(QStringLiteral("lifecycle paused")).has_value());
        EXPECT_TRUE(runner.ask(QStringLiteral("lifecycle resumed")).has_value());
        // Waiting for the count to reach i makes sure each return was heard before the next pause.
        ASSERT_TRUE(runner.waitFor(QStringLiteral("get MainScreen/mainScreen returns"), QJsonValue(i)));
    }
    // The sync keeps the damaged store aside and makes a new one.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The renamed file may appear some time after the last return was counted, hence the
            // polling.
            return !QDir(data.path())
                        .entryList({QStringLiteral("home_widgets.sqlite.damaged-*")}, QDir::Files)
                        .isEmpty();
        },
        30000));
    EXPECT_TRUE(runner.shown(QStringLiteral("MainScreen/homeBody")));
}

TEST(PhoneRunnerTest, TheOnboardingWalkEndsOnTheMainScreenForGood)
{
    QTemporaryDir data;
    {
        // Where "Continue without an account" leaves a new user.
        Preferences preferences(data.filePath(QStringLiteral("preferences.sqlite")));
        ASSERT_TRUE(preferences.setInt(QStringLiteral("onboarding_step"), 1));
    }
    {
        PhoneRunner runner(data.path());
        // A user taps once the page has come in.
        const auto click = [&](const QString &path) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return runner.shown(path); }, kPhoneWaitMs)) << path.toStdString();
            // An item can be visible while the stack is still busy, so visibility alone isn't
            // enough before a click.
            EXPECT_TRUE(runner.waitFor(QStringLiteral("get phoneStack busy"), QJsonValue(false)));
            EXPECT_TRUE(runner.ask(QStringLiteral("click ") + path).has_value()) << path.toStdString();
        };
        click(QStringLiteral("OnboardingIntroScreen/introSkip"));
        // The machine's own location facility decides whether location is
        // granted; without it the explanation comes first.
        click(QStringLiteral("PermissionScreen/permissionContinue"));
        const QString dialog = QStringLiteral("locationDialogContinue");
        // Either page may follow, so both are polled together; waiting for the dialog alone would
        // fail where it is skipped.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return runner.shown(dialog) || runner.shown(QStringLiteral("GenderSelectionScreen/brotherCard")); },
            kPhoneWaitMs));
        if (runner.shown(dialog))
            click(dialog);
        click(QStringLiteral("GenderSelectionScreen/brotherCard"));

        click(QStringLiteral("CitySelectionScreen/countryField"));
        EXPECT_TRUE(runner.ask(QStringLiteral("type United Kingdom")).has_value());
        // Return picks the first country listed, once the list has come.
        EXPECT_TRUE(runner.waitFor(QStringLiteral("get countryList count"), QJsonValue(1)));
        EXPECT_TRUE(runner.ask(QStringLiteral("key Return")).has_value());
        click(QStringLiteral("CitySelectionScreen/citySearchField"));
        EXPECT_TRUE(runner.ask(QStringLiteral("type London")).has_value());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The row may not exist yet, which gives nullopt and another try. Only part of the
                // label is compared.
                const std::optional<QJsonValue> place = runner.ask(QStringLiteral("get CitySelectionScreen/placeRow0 label"));
                return place && place->toString().contains(QLatin1String("London"));
            },
            kPhoneWaitMs));
        EXPECT_TRUE(runner.ask(QStringLiteral("key Return")).has_value());

        click(QStringLiteral("CalculationMethodSelectionScreen/methodCard0"));
        click(QStringLiteral("CalculationMethodSelectionScreen/useMethodButton"));

        EXPECT_TRUE(QTest::qWaitFor([&] { return runner.shown(QStringLiteral("OnboardingSummaryScreenV2/fajrCard")); },
                                    kPhoneWaitMs));
        click(QStringLiteral("OnboardingSummaryScreenV2/beginButton"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return runner.shown(QStringLiteral("SplashScreen/basmalaReveal")); },
                                    kPhoneWaitMs));
        ASSERT_TRUE(runner.waitFor(QStringLiteral("get MainScreen/mainScreen returns"), QJsonValue(0)));
        EXPECT_TRUE(runner.ask(QStringLiteral("key Escape")).has_value());
        EXPECT_TRUE(runner.shown(QStringLiteral("MainScreen/homeBody")));
        // Asks with find rather than shown(), because shown() would also be false for a page that
        // is merely hidden.
        EXPECT_FALSE(runner.ask(QStringLiteral("find OnboardingSummaryScreenV2")).has_value());
    }
    // The first runner was killed at the end of its block, so this one reaches the main screen
    // only if the finished onboarding was already stored.
    PhoneRunner again(data.path());
    EXPECT_TRUE(again.waitFor(QStringLiteral("get MainScreen/mainScreen returns"), QJsonValue(0)));
}
