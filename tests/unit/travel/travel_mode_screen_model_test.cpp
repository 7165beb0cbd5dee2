/*
 * Drives the travel screen's model from taps to texts, toasts, log entries and stored preferences.
 * The model gets its surroundings through TravelModeServices, and the fixture fills these with
 * recorders: pushed routes, toasts and logged verdicts land in lists the tests read. The
 * repository keeps its real storage, but its distance is scripted. QCoro tasks start running at
 * once, so with no holdBack set a check is finished when check() returns and the tests can assert
 * on the next line.
 */
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <QCoroSignal>

#include "../prayer_day/location_fakes.h"
#include "data/repositories/travel/travel_mode_repository.h"
#include "fake_time.h"
#include "gate_signal.h"
#include "preferences/preferences.h"
#include "ui/features/travel/travel_mode_screen_model.h"

namespace {

// A repository whose measurement the test sets; it can hold the answer back
// until released.
class ScriptedTravelRepository : public TravelModeRepository {
public:
    // The position source is there to satisfy the base class; the override below replaces the one
    // method these tests would reach it through. Home and madhab still go to the shared
    // Preferences.
    ScriptedTravelRepository()
        : TravelModeRepository(std::make_shared<TravelModeLocalStorage>(), std::make_shared<FakePositionSource>())
    {
    }

    std::optional<double> distance;
    QString failure;
    bool holdBack = false;
    int measurements = 0;
    GateSignal release;

    QCoro::Task<std::optional<double>> getDistanceFromHome() override
    {
        // Counted before the wait, so a measurement that is still held back is already visible to
        // the test.
        ++measurements;
        if (holdBack) {
            // Suspends here until the test raises the gate, which leaves the model in its checking
            // state in the meantime.
            auto released = qCoro(&release, &GateSignal::raised);
            co_await released;
        }
        // Read after the wait and before the distance, so a failure wins over any distance left
        // from an earlier step. The exception surfaces where the model awaits the task.
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        const std::optional<double> answer = distance;
        co_return answer;
    }
};

struct TravelToast {
    QString message;
    QColor color;
    qint64 glyph;
};

class TravelModeScreenModelTest : public testing::Test {
protected:
    void SetUp() override { Preferences::setShared(&preferences); }
    void TearDown() override { Preferences::setShared(nullptr); }

    // The service callbacks capture the fixture, so a model must not outlive it; the tests keep
    // theirs in local variables.
    std::unique_ptr<TravelModeScreenModel> makeModel()
    {
        TravelModeServices services;
        services.repository = repository;
        // Stands in for navigation: it notes the route and its arguments and returns at once with
        // pickerAnswer. An empty pickerAnswer plays the user leaving the picker with the back
        // button.
        services.push = [this](QString route, QVariantMap args) -> QCoro::Task<std::optional<QVariant>> {
            pushes << route;
            pushedArgs << args;
            const std::optional<QVariant> answer = pickerAnswer;
            co_return answer;
        };
        services.toast = [this](const QString &message, const QColor &color, const IconData &icon) {
            toasts.push_back({message, color, icon.codePoint});
        };
        services.logDistanceChecked = [this](bool eligible) { logged << eligible; };
        services.primaryColor = []() { return QColor("#123456"); };
        services.errorColor = []() { return QColor("#FF0000"); };
        services.timers = &time;
        return std::make_unique<TravelModeScreenModel>(std::move(services));
    }
    // The home is stored before the model is built, so the model finds it on opening.
    std::unique_ptr<TravelModeScreenModel> modelWithHome()
    {
        preferences.setDouble("travel_home_lat", 6.9271);
        preferences.setDouble("travel_home_lng", 79.8612);
        preferences.setString("travel_home_label", "Colombo");
        return makeModel();
    }
    // Gives an empty string when nothing was shown, so a missing toast fails a comparison instead
    // of reading from an empty vector.
    QString lastToast() const { return toasts.empty() ? QString() : toasts.back().message; }

    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    FakeTime time;
    std::shared_ptr<ScriptedTravelRepository> repository = std::make_shared<ScriptedTravelRepository>();
    std::optional<QVariant> pickerAnswer;
    QStringList pushes;
    QList<QVariantMap> pushedArgs;
    std::vector<TravelToast> toasts;
    QList<bool> logged;
};

TEST_F(TravelModeScreenModelTest, FirstOpeningWithAnEmptyStore)
{
    const auto model = makeModel();
    EXPECT_EQ(model->madhabName(), "Shafi'i");
    EXPECT_EQ(model->homeLine(), "No home location set");
    EXPECT_EQ(model->homeLinkText(), "Set home location");
    EXPECT_FALSE(model->hasVerdict());
    ASSERT_EQ(model->conversation()->rowCount(), 1);
    EXPECT_EQ(model->conversation()
                  ->data(model->conversation()->index(0), TravelConversationModel::OptionLabelsRole)
                  .toStringList()
                  .size(),
              6);
    QStringList menu;
    // The selected entry gets a star, so one list comparison covers names, order and which one is
    // chosen.
    for (const QVariant &option : model->madhabOptions())
        menu << option.toMap().value("name").toString() + (option.toMap().value("selected").toBool() ? "*" : "");
    EXPECT_EQ(menu, (QStringList{"Hanafi", "Shafi'i*", "Maliki", "Hanbali"}));
}

TEST_F(TravelModeScreenModelTest, CheckWithoutHomeOpensThePickerAndSavesWithoutChecking)
{
    const auto model = makeModel();
    // The picker answers with the keys lat, lng and label; the arguments it is opened with use
    // other names, as the back button test shows.
    pickerAnswer = QVariantMap{{"lat", 21.3891}, {"lng", 39.8579}, {"label", "Makkah"}};
    model->check();
    EXPECT_EQ(pushes, QStringList{"HomeLocationPickerScreen"});
    // Without a stored home there is nothing to start the picker from, so no initial values are
    // passed.
    EXPECT_TRUE(pushedArgs.first().isEmpty());
    EXPECT_EQ(lastToast(), "Home location saved! 🏠");
    EXPECT_EQ(toasts.back().color, QColor("#123456"));
    // Saving a home ends the tap. The distance is not measured until the user checks again.
    EXPECT_EQ(repository->measurements, 0);
    EXPECT_FALSE(model->checking());
    EXPECT_EQ(model->homeLine(), "📍 Makkah");
    EXPECT_EQ(model->homeLinkText(), "Change location");
    EXPECT_EQ(preferences.getString("travel_home_label"), "Makkah");
    EXPECT_EQ(preferences.getDouble("travel_home_lat"), 21.3891);
}

TEST_F(TravelModeScreenModelTest, VerdictAfterACheck)
{
    struct Case {
        double distance;
        bool eligible;
        QString title;
        QString line;
    };
    // The verdict uses the unrounded distance and the line shows one decimal: 80.96 is below 81
    // and not eligible, although it is displayed as 81.0 km.
    const QList<Case> cases{
        {81.0, true, "Qasr Eligible ✅", "81.0 km from home · threshold: 81 km"},
        {80.96, false, "Not Eligible Yet", "81.0 km from home · threshold: 81 km"},
        {93.44, true, "Qasr Eligible ✅", "93.4 km from home · threshold: 81 km"},
    };
    // One model serves all cases, so each check must also replace the verdict left by the one
    // before.
    const auto model = modelWithHome();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.distance);
        repository->distance = c.distance;
        model->check();
        EXPECT_TRUE(model->hasVerdict());
        EXPECT_EQ(model->eligible(), c.eligible);
        EXPECT_EQ(model->verdictTitle(), c.title);
        EXPECT_EQ(model->verdictLine(), c.line);
        EXPECT_FALSE(model->checking());
    }
    EXPECT_EQ(logged, (QList<bool>{true, false, true}));
    EXPECT_TRUE(toasts.empty());
}

TEST_F(TravelModeScreenModelTest, ANewHomeRemovesTheVerdictAndTheBackButtonKeepsTheOldOne)
{
    const auto model = modelWithHome();
    repository->distance = 120;
    model->check();
    ASSERT_TRUE(model->hasVerdict());

    // pickerAnswer is still empty here, so home, verdict and toasts stay as they were.
    model->openHomePicker(); // left by the back button
    EXPECT_EQ(pushedArgs.last(),
              (QVariantMap{{"initialLatitude", 6.9271}, {"initialLongitude", 79.8612}, {"initialLabel", "Colombo"}}));
    EXPECT_TRUE(model->hasVerdict());
    EXPECT_EQ(model->homeLine(), "📍 Colombo");
    EXPECT_TRUE(toasts.empty());

    pickerAnswer = QVariantMap{{"lat", 7.29}, {"lng", 80.63}, {"label", "Kandy"}};
    model->openHomePicker();
    // The old distance was measured from Colombo and says nothing about Kandy, so the verdict goes
    // with the old home.
    EXPECT_FALSE(model->hasVerdict());
    EXPECT_EQ(model->homeLine(), "📍 Kandy");
}

TEST_F(TravelModeScreenModelTest, ChoosingAMadhabStoresItAndResetsTheChat)
{
    {
        const auto model = makeModel();
        // Makes the chat three rows long, so that the single row expected after the choice proves
        // a reset.
        model->conversation()->chooseOption(0, 0);
        model->chooseMadhab("maliki");
        EXPECT_EQ(lastToast(), "Maliki selected · Chat reset");
        EXPECT_EQ(model->madhabName(), "Maliki");
        EXPECT_EQ(model->conversation()->rowCount(), 1);
    }
    // A new model has nothing but the preferences to go by, so this shows that the choice was
    // stored.
    EXPECT_EQ(makeModel()->madhabName(), "Maliki");
    preferences.setString("travel_madhab", "zaydi");
    // An id without a display name is shown as it is stored.
    EXPECT_EQ(makeModel()->madhabName(), "zaydi");
}

TEST_F(TravelModeScreenModelTest, StartOverKeepsVerdictAndMadhab)
{
    const auto model = modelWithHome();
    // Comes first because choosing a madhab resets the chat too; the option chosen below is then
    // what startOver() has to clear.
    model->chooseMadhab("hanafi");
    repository->distance = 90;
    model->check();
    model->conversation()->chooseOption(0, 3);
    model->startOver();
    EXPECT_EQ(model->conversation()->rowCount(), 1);
    EXPECT_TRUE(model->hasVerdict());
    EXPECT_EQ(model->madhabName(), "Hanafi");
}

TEST_F(TravelModeScreenModelTest, FailuresAreToldAndKeepThePreviousVerdict)
{
    const auto model = modelWithHome();
    repository->distance = 100;
    model->check();

    // An empty distance is the repository's quiet failure: no position, no exception. It gets a
    // fixed hint in its own colour, while an exception shows its message in the error colour.
    repository->distance.reset();
    model->check();
    EXPECT_EQ(lastToast(), "Could not get location. Check GPS permissions.");
    EXPECT_EQ(toasts.back().color, QColor::fromRgba(0xFFF57F17));
    EXPECT_TRUE(model->hasVerdict());

    repository->failure = "location service crashed";
    model->check();
    EXPECT_EQ(lastToast(), "Error: location service crashed");
    EXPECT_EQ(toasts.back().color, QColor("#FF0000"));
    // The flag must be cleared on the exception path too, or later taps would be ignored.
    EXPECT_FALSE(model->checking());
    // The first check is the one that reached a verdict; failed ones are not logged.
    EXPECT_EQ(logged.size(), 1);
}

TEST_F(TravelModeScreenModelTest, CheckIgnoresTapsWhileChecking)
{
    const auto model = modelWithHome();
    repository->distance = 85;
    repository->holdBack = true;
    // Returns while the measurement waits at the gate, so the next two taps arrive with a check
    // under way.
    model->check();
    EXPECT_TRUE(model->checking());
    model->check();
    model->check();
    EXPECT_EQ(repository->measurements, 1);

    repository->release.raise();
    // Runs the event loop until the resumed check has finished, with the test failing on a timeout
    // instead of hanging.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->checking(); }));
    EXPECT_TRUE(model->hasVerdict());
    EXPECT_EQ(logged, QList<bool>{true});
}

} // namespace
