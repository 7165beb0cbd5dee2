/*
 * Runs the view models of the intro, gender, summary and splash screens against the recorded
 * services of the fixture. Each test drives a model as its screen would, steps the fake time where
 * the model waits, lets pending coroutines finish, and then compares the stored step and choices
 * with the pages, dialogs and snack bars recorded. The stored step ties the screens together:
 * leaving the intro writes 2, the gender choice 4 and the end of the summary 6. Failed writes are
 * tried too, since a model must then stay usable or go on without them.
 */
#include "onboarding_fixture.h"

#include <QQuickItem>

#include "data/repositories/prayer_times_repository.h"
#include "ui/features/onboarding/view_models/gender_step_model.h"
#include "ui/features/onboarding/view_models/onboarding_intro_model.h"
#include "ui/features/onboarding/view_models/onboarding_summary_model.h"
#include "ui/features/onboarding/view_models/splash_model.h"

using namespace std::chrono_literals;
using Placement = OnboardingServices::Placement;

namespace {

class IntroModelTest : public OnboardingTest {};
class GenderModelTest : public OnboardingTest {};
class SplashModelTest : public OnboardingTest {};

class SummaryModelTest : public OnboardingTest {
protected:
    std::unique_ptr<OnboardingSummaryModel> openSummary()
    {
        // The model gets its prayer times from this coroutine instead of the network. The request
        // is noted before the possible throw, so a failed fetch is recorded too, and the exception
        // reaches the model when it awaits the task.
        auto model = std::make_unique<OnboardingSummaryModel>(
            services(), [this](QString city, QString country, QDate date) -> QCoro::Task<PrayerDayMap> {
                fetched << QStringLiteral("%1|%2|%3").arg(city, country, date.toString(Qt::ISODate));
                if (fetchFails)
                    throw std::runtime_error("offline");
                PrayerDayMap day;
                // The time is placed on the date that was asked for, so the line shown for it is
                // 4:52 AM whatever the day.
                day.insert(QStringLiteral("fajr"), date.toString(Qt::ISODate) + QStringLiteral("T04:52"));
                co_return day;
            });
        // Loading starts when the model is built; without this the callers would read it half
        // loaded.
        settle();
        return model;
    }
    // Flattens each row to "label=value", so that one list comparison checks the texts, their
    // order and that no row is extra.
    static QStringList labels(const OnboardingSummaryModel &model)
    {
        QStringList result;
        for (const QVariant &row : model.rows())
            result << row.toMap().value("label").toString() + "=" + row.toMap().value("value").toString();
        return result;
    }

    QStringList fetched;
    bool fetchFails = false;
};

} // namespace

TEST_F(IntroModelTest, LabelsSkyAndLayoutFollowThePage)
{
    OnboardingIntroModel model(services());
    const QStringList labels = {"Begin the journey", "Continue", "Continue", "Continue", "Set up my prayers"};
    for (int page = 0; page < 5; ++page) {
        model.setPage(page);
        EXPECT_EQ(model.buttonLabel(), labels[page]) << page;
        // Five pages cover the first half of the journey, from 0 to 4 × 0.125 = 0.5. The later
        // screens carry the sky on from there.
        EXPECT_DOUBLE_EQ(model.skyProgress(), page * 0.125) << page;
    }
    // 700 is the first height that is not compact, so the two calls stand on either side of the
    // limit.
    model.setScreenHeight(699);
    EXPECT_TRUE(model.compact());
    model.setScreenHeight(700);
    EXPECT_FALSE(model.compact());
    ASSERT_EQ(OnboardingIntroModel::groups().size(), 4);
    EXPECT_EQ(OnboardingIntroModel::groups()[3].toMap()["rows"].toList()[2].toMap()["title"], "Cycle Tracking");
}

TEST_F(IntroModelTest, TheButtonPagesOnUntilTheLastPageThenLeaves)
{
    OnboardingIntroModel model(services());
    QList<int> turns;
    // The model only asks for a page turn by signal, and the view reports the page back through
    // setPage(). The test records the request without answering it and sets the page itself
    // further down.
    QObject::connect(&model, &OnboardingIntroModel::turnTo, [&](int page) { turns << page; });
    model.next();
    EXPECT_EQ(turns, QList<int>{1});
    EXPECT_TRUE(went.empty());
    EXPECT_EQ(profile->getOnboardingStep(), 0);

    // Swiped to the last page: the button leaves as it would after paging.
    model.setPage(4);
    model.next();
    // The list is unchanged, so on the last page the button asks for no further turn. It stores
    // step 2 and pushes the permissions page instead.
    EXPECT_EQ(turns, QList<int>{1});
    EXPECT_EQ(profile->getOnboardingStep(), 2);
    ASSERT_EQ(routes(), QStringList{"PermissionScreen"});
    EXPECT_EQ(went[0].transition, PageTransitions::JourneyStep);
    EXPECT_EQ(went[0].placement, Placement::Push);
}

TEST_F(IntroModelTest, SkipOnTheWelcomePageWritesTheStepAndOpensPermissions)
{
    OnboardingIntroModel model(services());
    model.skip();
    EXPECT_EQ(profile->getOnboardingStep(), 2);
    EXPECT_EQ(routes(), QStringList{"PermissionScreen"});
}

TEST_F(GenderModelTest, EachChoiceStoresItsAnswerAndOpensTheCityPicker)
{
    // One row is a choice, what the cycle prompt returns, and the state before and after. An empty
    // answer means that the prompt closed without one, which is not the same as an answer of
    // false.
    struct Case {
        const char *key;
        std::optional<bool> answer; // to the cycle prompt
        bool cycleBefore;
        bool prompted;
        bool cycleAfter;
    };
    const Case cases[] = {
        {"male", std::nullopt, false, false, false},
        {"female", true, false, true, true},
        {"female", false, false, true, false},
        {"female", false, true, true, true}, // "Not now" leaves an earlier choice
        {"female", std::nullopt, false, true, false}, // closed without an answer
    };
    for (const Case &c : cases) {
        // The cases share one fixture, so the traces of the previous one are cleared first. The
        // earlier cycle setting is written after the clear, which could otherwise wipe it.
        preferences.clear();
        went.clear();
        dialogs.clear();
        profile->setCycleTrackingEnabled(c.cycleBefore);
        // false has to be wrapped in a QVariant, so that "Not now" arrives as an answer that is
        // present and holds false, while no answer stays an empty optional.
        dialogAnswer = c.answer ? OnboardingServices::Answer(QVariant(*c.answer)) : std::nullopt;
        GenderStepModel model(services());
        model.choose(c.key);
        // The choice is held for 300 ms on the fake timers, so without this step the model would
        // not have finished when the checks run.
        time.advance(300ms);
        settle();
        const std::string name = std::string(c.key) + " " + (c.answer ? (*c.answer ? "enable" : "not now") : "none");
        EXPECT_EQ(profile->getGender(), QString(c.key)) << name;
        EXPECT_EQ(profile->isCycleTrackingEnabled(), c.cycleAfter) << name;
        EXPECT_EQ(profile->getOnboardingStep(), 4) << name;
        // A fatal check, because the lines below index the first dialog and would read past the
        // end of an empty vector.
        ASSERT_EQ(dialogs.size(), c.prompted ? 1u : 0u) << name;
        if (c.prompted) {
            EXPECT_EQ(dialogs[0].route, "CycleTrackingPromptDialog");
            EXPECT_FALSE(dialogs[0].options.barrierDismissible);
            EXPECT_NEAR(dialogs[0].options.barrierColor.alphaF(), 0.55, 0.01);
        }
        ASSERT_EQ(routes(), QStringList{"CitySelectionScreen"}) << name;
        EXPECT_EQ(went[0].args.value("isFromSettings"), QVariant(false));
        EXPECT_FALSE(model.saving()) << name;
    }
}

TEST_F(GenderModelTest, TheSpinnerWaitsAMomentAndASecondTapIsIgnored)
{
    GenderStepModel model(services());
    QList<bool> saving;
    // Samples saving() at each change signal, so the list shows the order of states and not just
    // the last one.
    QObject::connect(&model, &GenderStepModel::changed, [&]() { saving << model.saving(); });
    model.choose("male");
    EXPECT_EQ(model.selected(), "male");
    // 299 ms and then 1 ms pin the moment at which the spinner appears: at 299 no true has been
    // recorded, and the last millisecond brings it.
    time.advance(299ms);
    EXPECT_FALSE(saving.contains(true));
    // A second tap while the first choice is on its way changes nothing.
    model.choose("female");
    EXPECT_EQ(model.selected(), "male");
    time.advance(1ms);
    settle();
    // One false comes before the spinner, then true while it shows, then false at the end. The
    // ignored second tap adds no entry of its own.
    EXPECT_EQ(saving, (QList<bool>{false, true, false}));
    EXPECT_EQ(profile->getGender(), "male");
    EXPECT_EQ(routes(), QStringList{"CitySelectionScreen"});
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(GenderModelTest, AFailedWriteShowsTheErrorAndStaysOnTheStep)
{
    GenderStepModel model(services());
    // Set before the choice, so the first write throws and its text, "disk full", ends up in the
    // snack bar. The stored step stays 0 and no page opens, but the chosen card stays selected.
    profile->failWrites = true;
    model.choose("female");
    time.advance(300ms);
    settle();
    ASSERT_EQ(snacks.size(), 1u);
    EXPECT_EQ(snacks[0].message, "Error saving selection: disk full");
    EXPECT_EQ(snacks[0].color, QColor(0xFFC62828u));
    EXPECT_EQ(model.selected(), "female");
    EXPECT_FALSE(model.saving());
    EXPECT_TRUE(went.empty());
    EXPECT_EQ(profile->getOnboardingStep(), 0);

    // The cards take taps again.
    profile->failWrites = false;
    // The same model is used again, which shows that the failure released the guard that ignores
    // second taps.
    model.choose("male");
    time.advance(300ms);
    settle();
    EXPECT_EQ(routes(), QStringList{"CitySelectionScreen"});
}

TEST_F(SummaryModelTest, TheRowsReadBackTheChoices)
{
    // An empty optional leaves its key out of the store, so the cases tell a choice never made
    // from one made.
    struct Case {
        const char *name;
        std::optional<QString> city, country, gender;
        std::optional<int> method;
        bool cycle;
        QStringList rows;
        QString greeting;
    };
    // Together the cases fix when a row appears: the method only if one is stored, cycle tracking
    // only for "female", where false still gives a "Disabled" row. With no gender stored the
    // greeting is the one for a brother, and a city without a country counts as no location.
    const Case cases[] = {
        {"brother in Sri Lanka", "Colombo District", "Sri Lanka", "male", std::nullopt, false,
         {"Location=Colombo District, Sri Lanka"}, "Welcome, brother. Everything is ready."},
        {"sister in Sri Lanka", "Colombo District", "Sri Lanka", "female", std::nullopt, true,
         {"Location=Colombo District, Sri Lanka", "Cycle tracking=Enabled"}, "Welcome, sister. Everything is ready."},
        {"sister with a method", "London", "United Kingdom", "female", 2, false,
         {"Location=London, United Kingdom", "Calculation method=" + PrayerTimesRepository::getCalculationMethodName(2),
          "Cycle tracking=Disabled"},
         "Welcome, sister. Everything is ready."},
        {"no country", "London", std::nullopt, std::nullopt, std::nullopt, false, {"Location=Not set"},
         "Welcome, brother. Everything is ready."},
    };
    for (const Case &c : cases) {
        preferences.clear();
        fetched.clear();
        if (c.city)
            preferences.setString("user_city", *c.city);
        if (c.country)
            preferences.setString("user_country", *c.country);
        if (c.gender)
            profile->setGender(*c.gender);
        if (c.method)
            preferences.setInt("prayer_calculation_method", *c.method);
        profile->setCycleTrackingEnabled(c.cycle);
        auto model = openSummary();
        EXPECT_FALSE(model->loading()) << c.name;
        EXPECT_EQ(labels(*model), c.rows) << c.name;
        EXPECT_EQ(model->greeting(), c.greeting) << c.name;
        // Prayer times are asked for only when both city and country are known, so the case
        // without a country must record no request.
        EXPECT_EQ(fetched.isEmpty(), !(c.city && c.country)) << c.name;
    }
}

TEST_F(SummaryModelTest, TomorrowsFajrIsTheNextCalendarDaysAndAFailureHidesIt)
{
    preferences.setString("user_city", "London");
    preferences.setString("user_country", "United Kingdom");
    // The evening before the clocks go forward: 24 hours on is already the
    // day after tomorrow's first hour.
    time = FakeTime(QDateTime(QDate(2026, 3, 28), QTime(23, 30), QTimeZone("Europe/London")));
    auto model = openSummary();
    // The next calendar day is wanted. Adding 24 hours to 23:30 on the 28th would give 00:30 on
    // the 30th, as the night of the change is an hour short, and the 29th would be skipped.
    EXPECT_EQ(fetched, QStringList{"London|United Kingdom|2026-03-29"});
    // The time holds its AM/PM by a no-break space: a narrow card never
    // leaves "AM" alone on the next line.
    EXPECT_EQ(model->fajrLine(), QString::fromUtf8("Tomorrow · 4:52\u00A0AM"));

    // The fetch happens while a summary opens, so a second model is needed to meet the failure. It
    // ends its loading with an empty line and shows no snack bar, since the screen is usable
    // without the card.
    fetchFails = true;
    auto offline = openSummary();
    EXPECT_FALSE(offline->loading());
    EXPECT_EQ(offline->fajrLine(), "");
    EXPECT_TRUE(snacks.empty());
}

TEST_F(SummaryModelTest, RevealPartsFadeInTheirOwnIntervals)
{
    using M = OnboardingSummaryModel;
    EXPECT_DOUBLE_EQ(M::revealOpacity(M::Greeting, 0), 0);
    EXPECT_DOUBLE_EQ(M::revealOpacity(M::Greeting, 0.4), 1);
    EXPECT_DOUBLE_EQ(M::revealOpacity(M::Choices, 0.25), 0);
    // 0.475 is the middle of an interval from 0.25 to 0.7. A linear fade would give exactly 0.5
    // here, so a greater value proves the easing.
    EXPECT_GT(M::revealOpacity(M::Choices, 0.475), 0.5); // eased out: past half at mid-interval
    EXPECT_DOUBLE_EQ(M::revealOpacity(M::FajrCard, 0.5), 0);
    EXPECT_DOUBLE_EQ(M::revealOpacity(M::Basmala, 0.6), 0);
    EXPECT_DOUBLE_EQ(M::revealOpacity(M::Basmala, 1), 1);
}

TEST_F(SummaryModelTest, BeginEndsTheOnboardingOnceAndClearsTheStack)
{
    auto model = openSummary();
    model->begin();
    model->begin();
    // Writes are counted because the stored step would read 6 after two of them as well.
    EXPECT_EQ(profile->stepWrites, 1);
    EXPECT_EQ(profile->getOnboardingStep(), 6);
    EXPECT_EQ(preferences.getBool("is_first_launch"), false);
    ASSERT_EQ(routes(), QStringList{"SplashScreen"});
    EXPECT_EQ(went[0].transition, PageTransitions::FadeScale);
    EXPECT_EQ(went[0].placement, Placement::Reset);
    // starting() stays true after success, which keeps the button out of use while the splash
    // takes over. Only a failure gives it back.
    EXPECT_TRUE(model->starting());
}

TEST_F(SummaryModelTest, AFailedBeginGivesTheButtonBack)
{
    auto model = openSummary();
    // Turned on after the summary has loaded, so only the write made by begin() fails. The checks
    // follow without settle(), as begin() deals with the failure before it returns.
    profile->failWrites = true;
    model->begin();
    EXPECT_FALSE(model->starting());
    EXPECT_TRUE(went.empty());
    ASSERT_EQ(snacks.size(), 1u);
    EXPECT_EQ(snacks[0].message, "Could not finish setting up: disk full");
    EXPECT_EQ(snacks[0].color, QColor(0xFFC62828u));
    EXPECT_EQ(log.count(QString::fromUtf8("❌ Could not finish setting up")), 1);

    profile->failWrites = false;
    // A retry on the same model must get through, so the guard against a second begin() may not
    // outlast a failure.
    model->begin();
    EXPECT_EQ(routes(), QStringList{"SplashScreen"});
}

TEST_F(SplashModelTest, AfterTwoSecondsTheMomentIsStoredThenMainReplacesTheSplash)
{
    SplashModel model(services());
    // The two seconds run from the model's construction. One millisecond short of them nothing is
    // stored or opened, and the next one brings both.
    time.advance(1999ms);
    EXPECT_FALSE(preferences.containsKey("last_splash_date"));
    EXPECT_TRUE(went.empty());
    time.advance(1ms);
    // The fake clock has not moved since the timer fired, so the stored value must match it to the
    // millisecond.
    EXPECT_EQ(preferences.getInt("last_splash_date"), time.now().toMSecsSinceEpoch());
    ASSERT_EQ(routes(), QStringList{"MainScreen"});
    EXPECT_EQ(went[0].transition, PageTransitions::ZoomFade);
    EXPECT_EQ(went[0].placement, Placement::Replace);
}

TEST_F(SplashModelTest, ASplashGoneEarlyStoresAndOpensNothing)
{
    auto model = std::make_unique<SplashModel>(services());
    time.advance(1500ms);
    model.reset();
    // 1500 + 1000 ms passes the two-second mark, so a timer that survived its model would show up
    // here.
    time.advance(1000ms);
    EXPECT_FALSE(preferences.containsKey("last_splash_date"));
    EXPECT_TRUE(went.empty());
}

TEST_F(SplashModelTest, AFailedWriteIsLoggedAndMainOpensAnyway)
{
    OnboardingServices broken = services();
    // Without a store the moment cannot be written. The model must log this once and still open
    // the main page, or the user would be stuck on the splash.
    broken.preferences = nullptr;
    SplashModel model(broken);
    time.advance(2s);
    EXPECT_EQ(log.count(QString::fromUtf8("⚠️ Could not store last_splash_date")), 1);
    EXPECT_EQ(routes(), QStringList{"MainScreen"});
}

TEST_F(SplashModelTest, ASplashUnderAnotherPageGivesNoPlaceAway)
{
    OnboardingServices covered = services();
    // The two answers describe a splash that is still in the stack but has another page above it.
    // Opening the main page now would replace the wrong one.
    covered.holds = [](QQuickItem *) { return true; };
    covered.onTop = [](QQuickItem *) { return false; };
    // Declared before the model, so the item outlives the model that points to it.
    QQuickItem page;
    SplashModel model(covered);
    model.setView(&page);
    time.advance(2s);
    // Being covered holds back only the navigation; the moment is stored all the same.
    EXPECT_TRUE(preferences.containsKey("last_splash_date"));
    EXPECT_TRUE(went.empty());
}
