/*
 * Drives the first-run page's model from its first stage, where a city is chosen by dialog or by
 * position, to the setup stage with its notification switch. The services are lambdas over the
 * fixture's fields: the fields decide the answers, and the steps that act write to a log. A test
 * therefore reads the order of steps from the log, the questions put to the user from the
 * recording dialogs, and the outcome from the model. The dialogs answer at once unless held open,
 * so an action has normally finished when its call returns.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <stdexcept>

#include "non_fatal_capture.h"
#include "qt_printers.h"
#include "recording_desktop_dialogs.h"
#include "ui/features/desktop/view_models/onboarding_model.h"

namespace {

const DetectedLocationChange kKandy{"Kandy", "Sri Lanka", 7.29, 80.63};

// The first-run page over recording services; each step's answer is set by
// the test and each call is logged in order.
class OnboardingModelTest : public testing::Test {
protected:
    // The lambdas read the fixture's fields when called, not when the model is built, so a test
    // can change an answer halfway through with the same model.
    OnboardingModel::Services services()
    {
        OnboardingModel::Services s;
        s.dialogs = dialogs;
        // Services that only report state, like this one, leave no log entry; the expected logs
        // list just the steps that do something.
        s.locationServiceEnabled = [this]() -> QCoro::Task<bool> { co_return canTellLocation; };
        s.requestLocationPermission = [this]() -> QCoro::Task<bool> {
            log << "permission";
            // Thrown after logging, so the log still shows the step that failed.
            if (throwAt == "permission")
                throw std::runtime_error("no location service");
            co_return granted;
        };
        s.checkForLocationChange = [this]() -> QCoro::Task<std::optional<DetectedLocationChange>> {
            log << "detect";
            co_return detected;
        };
        s.applyLocationChange = [this](DetectedLocationChange change) -> QCoro::Task<> {
            log << "apply " + change.city;
            co_return;
        };
        s.loadToday = [this]() -> QCoro::Task<> {
            log << "load";
            co_return;
        };
        s.todayCity = [this]() { return todayCity; };
        // Loading reports no result of its own; this answer, read afterwards, decides whether the
        // page may move on.
        s.todayHasTimes = [this]() { return todayHasTimes; };
        s.todayAlerts = []() {
            QList<WindowsPrayerAlert> alerts;
            // All five share one time, because the tests look only at how many alerts are passed
            // on.
            for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"})
                alerts.append({name, QDateTime(QDate(2026, 3, 1), QTime(5, 0))});
            return alerts;
        };
        s.setAlertsEnabled = [this](bool on, QList<WindowsPrayerAlert> alerts) -> QCoro::Task<> {
            log << QStringLiteral("alerts %1 x%2").arg(on ? "on" : "off").arg(alerts.size());
            if (throwAt == "alerts")
                throw std::runtime_error("toast service down");
            co_return;
        };
        s.refreshNotifications = [this]() -> QCoro::Task<> {
            log << "refresh";
            co_return;
        };
        s.storedCity = []() { return QStringLiteral("Kandy"); };
        return s;
    }

    std::shared_ptr<RecordingDesktopDialogs> dialogs = std::make_shared<RecordingDesktopDialogs>();
    QStringList log;
    bool canTellLocation = true;
    bool granted = true;
    bool todayHasTimes = true;
    std::optional<DetectedLocationChange> detected = kKandy;
    QString throwAt;
    QString todayCity = "Kandy";
};

} // namespace

TEST_F(OnboardingModelTest, CityDialogAnswers)
{
    for (const bool chosen : {true, false}) {
        log.clear();
        dialogs->cityAnswer = chosen;
        OnboardingModel model(services());
        model.chooseCity();
        // A dismissed dialog loads nothing and leaves the page on its first stage.
        EXPECT_EQ(log, chosen ? QStringList({"load"}) : QStringList()) << chosen;
        EXPECT_EQ(model.setupStage(), chosen);
        EXPECT_EQ(model.cityLine(), "Kandy.");
    }
}

TEST_F(OnboardingModelTest, UseMyLocation)
{
    // The full order is permission, detection, the user's confirmation, applying and loading, and
    // each row's log ends where the run stopped. "declined" logs the same steps as "no change" but
    // shows no error, because saying no to the found city is not a failure.
    const struct {
        const char *name;
        bool granted;
        bool found;
        bool confirmed;
        QString throwAt;
        QStringList log;
        QString error;
        bool setupStage;
    } cases[] = {
        {"confirmed", true, true, true, "", {"permission", "detect", "apply Kandy", "load"}, "", true},
        {"denied", false, true, true, "", {"permission"}, "Location access was denied. Choose your city instead.", false},
        {"no change", true, false, true, "", {"permission", "detect"}, "Could not determine your city. Choose it manually.", false},
        {"declined", true, true, false, "", {"permission", "detect"}, "", false},
        {"exception", true, true, true, "permission", {"permission"},
         "Could not detect your location. Choose your city instead.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        dialogs->calls.clear();
        granted = c.granted;
        detected = c.found ? std::optional(kKandy) : std::nullopt;
        dialogs->confirmAnswer = c.confirmed;
        throwAt = c.throwAt;
        OnboardingModel model(services());
        model.useMyLocation();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(model.error(), c.error);
        EXPECT_EQ(model.setupStage(), c.setupStage);
        EXPECT_FALSE(model.busy());
        // The method is asked for once, on reaching the setup stage, and never after a run that
        // stopped earlier.
        EXPECT_EQ(dialogs->count("chooseMethod"), c.setupStage ? 1 : 0);
    }
}

TEST_F(OnboardingModelTest, ButtonsWaitWhileDetecting)
{
    // The confirmation stays unanswered, so the first run is suspended after detection with busy
    // still set. The second location request and the city button must then do nothing, or two runs
    // would compete for the same page.
    dialogs->holdOpen = true;
    OnboardingModel model(services());
    model.useMyLocation();
    ASSERT_TRUE(model.busy());
    model.useMyLocation();
    model.chooseCity();
    EXPECT_EQ(dialogs->calls.size(), 1u); // only the confirmation
    EXPECT_EQ(log.count("permission"), 1);
    dialogs->release();
    // The released run may need the event loop to finish, hence the wait instead of a direct
    // check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.busy(); }, 1000));
}

TEST_F(OnboardingModelTest, NotificationSwitch)
{
    NonFatalCapture nonFatals;
    OnboardingModel model(services());
    model.setNotificationsOn(true);
    // All five of the day's alerts are passed, and the refresh comes only after they have been
    // switched on.
    EXPECT_EQ(log, QStringList({"alerts on x5", "refresh"}));
    EXPECT_TRUE(model.notifications());
    model.setNotificationsOn(false);
    EXPECT_FALSE(model.notifications());

    // The switch is off at this point. A failed attempt must leave it off, tell the user and
    // report the error as non-fatal, without letting the exception out or leaving the page busy.
    throwAt = "alerts";
    model.setNotificationsOn(true);
    EXPECT_FALSE(model.notifications());
    EXPECT_EQ(model.error(), "Could not turn notifications on. Try again in Preferences.");
    EXPECT_EQ(nonFatals.reasons(), QStringList({"Could not change notifications during setup"}));
    EXPECT_FALSE(model.busy());
}

TEST_F(OnboardingModelTest, TitleFallsBackToTheStoredCityAndWidthDecidesTheLayout)
{
    // Both sources say Kandy by default; with today's city empty, the name can only come from the
    // stored one.
    todayCity.clear();
    OnboardingModel model(services());
    EXPECT_EQ(model.cityLine(), "Kandy.");
    model.setAvailableWidth(899);
    EXPECT_FALSE(model.wide());
    // 900 is the first width that counts as wide.
    model.setAvailableWidth(900);
    EXPECT_TRUE(model.wide());
}

// A computer without any position source says so and offers the city choice
// at once; choosing a city there finishes as the city button does.
TEST_F(OnboardingModelTest, WithoutAPositionSourceTheCityChoiceOpens)
{
    canTellLocation = false;
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        log.clear();
        dialogs->calls.clear();
        dialogs->cityAnswer = chosen;
        OnboardingModel model(services());
        model.useMyLocation();
        EXPECT_EQ(dialogs->count("city"), 1);
        EXPECT_EQ(log, chosen ? QStringList({"load"}) : QStringList()); // no permission asked
        EXPECT_EQ(model.setupStage(), chosen);
        // The message remains only if the dialog is dismissed; choosing a city clears it.
        EXPECT_EQ(model.error(), chosen ? QString() : "This computer cannot tell its location. Choose your city instead.");
        EXPECT_FALSE(model.busy());
    }
}

// "You're set" never follows a day without times: the first stage stays,
// saying so, and the city can be chosen again.
TEST_F(OnboardingModelTest, ADayWithoutTimesKeepsTheFirstStage)
{
    todayHasTimes = false;
    dialogs->cityAnswer = true;
    OnboardingModel model(services());
    model.chooseCity();
    // The load did run; it is the missing times that hold the page back.
    EXPECT_EQ(log, QStringList({"load"}));
    EXPECT_FALSE(model.setupStage());
    EXPECT_EQ(model.error(), "Prayer times for Kandy could not be worked out. Try again, or choose another city.");

    // The same model is used again, so this also shows that the earlier error is cleared by a
    // successful attempt.
    todayHasTimes = true;
    model.chooseCity();
    EXPECT_TRUE(model.setupStage());
    EXPECT_TRUE(model.error().isEmpty());
}
