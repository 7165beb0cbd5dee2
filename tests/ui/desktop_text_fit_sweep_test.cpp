// Every main desktop screen at every text size the Preferences offer, in the
// main window's smallest size, the size it opens at and a common laptop
// screen: each text shows whole (or elided with its full text on hover) and
// none is drawn over another.

#include <QTest>
#include <gtest/gtest.h>

#include "../unit/places/place_test_support.h"
#include "../unit/prayer/scoped_time_zone.h"
#include "checkout_path.h"
#include "desktop_view_assets.h"
#include "next_frame.h"
#include "providers/desktop_theme_provider.h"
#include "quick_view_harness.h"
#include "recording_desktop_dialogs.h"
#include "stub_city_services.h"
#include "text_fit_check.h"
#include "today_model_fixture.h"
#include "ui/core/desktop_type.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/services/calendar_day_sources.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/services/today_prayer_source.h"
#include "ui/features/desktop/view_models/desktop_app.h"
#include "ui/features/desktop/view_models/desktop_calendar_model.h"
#include "ui/features/desktop/view_models/onboarding_model.h"
#include "ui/features/desktop/view_models/preferences_appearance_group_model.h"
#include "ui/features/desktop/view_models/shell_model.h"
#include "ui/features/desktop/view_models/support_model.h"
#include "ui/features/desktop/view_models/today_presenter.h"
#include "ui/features/places/view_models/city_selection_model.h"
#include "ui/features/places/view_models/method_selection_model.h"

namespace {

// A Wednesday in Ramadan: the longest weekday, the white days and Friday's
// Jummah in the calendar's month.
const QDate kWednesday(2026, 3, 4);

// The first four are sections of the shell, the two onboarding ones the same screen before and
// after a city is chosen, and the last four are dialogs loaded on their own. show() switches over
// these without a default, so a new value needs a case there as well as a row in sweepCases().
enum class Screen { Today, Calendar, Support, Preferences, Onboarding, OnboardingSetup, Milestone, Method, Detected, City };

struct SweepCase {
    Screen screen;
    // Holds only string literals, so the pointer stays valid for the whole run. The test's name
    // and the shots' file names are both built from it together with the size, so that pair has to
    // be unique.
    const char *name;
    // The window, or for a dialog the size the dialog host gives it.
    QSize size;
};

// GoogleTest finds this by the type's namespace, so it has to stay beside SweepCase. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const SweepCase &sweep, std::ostream *out)
{
    *out << sweep.name << " " << sweep.size.width() << "x" << sweep.size.height();
}

// Each main screen in the main window's smallest size, its first size and a
// laptop screen; each dialog in its own.
std::vector<SweepCase> sweepCases()
{
    const std::pair<Screen, const char *> screens[] = {
        {Screen::Today, "today"},           {Screen::Calendar, "calendar"},
        {Screen::Support, "support"},       {Screen::Preferences, "preferences"},
        {Screen::Onboarding, "onboarding"}, {Screen::OnboardingSetup, "onboarding-setup"},
    };
    std::vector<SweepCase> cases;
    // Six screens in three window sizes give 18 cases; with the four dialogs below the sweep has
    // 22.
    for (const auto &[screen, name] : screens)
        for (const QSize window : {QSize(940, 700), QSize(1100, 760), QSize(1280, 800)})
            cases.push_back({screen, name, window});
    cases.push_back({Screen::Milestone, "milestone-dialog", {560, 620}});
    cases.push_back({Screen::City, "city-dialog", {640, 620}});
    cases.push_back({Screen::Method, "method-dialog", {700, 650}});
    cases.push_back({Screen::Detected, "detected-location-dialog", {480, 300}});
    return cases;
}

// Only the method and Fajr differ between the compared days. The other times are fixed on
// kWednesday's date, so `fajr` has to come as a full date and time of that day too.
PrayerDayMap sweepMethodDay(int method, const QString &name, const QString &fajr)
{
    return PrayerDayMap{{"fajr", fajr},         {"dhuhr", "2026-03-04T11:52"}, {"asr", "2026-03-04T15:14"},
                        {"maghrib", "2026-03-04T17:44"}, {"isha", "2026-03-04T19:02"}, {"method", method},
                        {"method_name", name}};
}

// The calendar's days: the same times every day.
class SweepPrayerDays : public PrayerDaySource {
public:
    // Whatever the two strings are, the answer depends on the date alone. Nothing is awaited, so
    // the day is ready as soon as the call returns and no network is touched.
    QCoro::Task<PrayerDayMap> fetchDay(QString, QString, QDate date) override
    {
        // The ISO form is what the times are glued to: 4 March 2026 gives "2026-03-04", and so
        // "2026-03-04T04:41" for Fajr.
        const QString day = date.toString(Qt::ISODate);
        co_return PrayerDayMap{{"fajr", day + "T04:41"},  {"sunrise", day + "T05:58"}, {"dhuhr", day + "T11:52"},
                               {"asr", day + "T15:14"},   {"maghrib", day + "T17:44"}, {"isha", day + "T19:02"}};
    }
};

// Today's prayers as the calendar gets them. The Today section does not read this; it shows the
// fixture's model.
class SweepToday : public TodayPrayerSource {
public:
    QList<PrayerSlot> prayerSlots() const override
    {
        QList<PrayerSlot> day;
        // The first pair is spelled out so that the list's type can be deduced; the braced ones
        // after it convert to that type. Each prayer falls at 45 minutes past its hour, so Fajr is
        // at 04:45.
        for (const auto &[name, hour] : {std::pair{"Fajr", 4}, {"Dhuhr", 11}, {"Asr", 15}, {"Maghrib", 17}, {"Isha", 19}})
            day.append({QString::fromLatin1(name), QDateTime(kWednesday, QTime(hour, 45)), false});
        return day;
    }
    // Fixed, whatever the clock says, so the same prayer is current in each run.
    std::optional<QString> currentPrayer() const override { return QStringLiteral("Dhuhr"); }
};

// A task that is already finished when it is returned, for the services whose work has no bearing
// on how the text fits.
QCoro::Task<> nothingToDo() { co_return; }

// Loads one screen per test with its services replaced by fixed answers. Several of those are set
// process-wide and point into this object, so SetUp installs them before a view is loaded and
// TearDown withdraws them before the members are destroyed.
class DesktopTextFitSweep : public testing::TestWithParam<SweepCase> {
protected:
    void SetUp() override
    {
        // The same providers are used later to switch the theme for the shots, so a screen has to
        // find these and not others.
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        runTask(DesktopClock::set(false));
        fixture.preferences->setString("user_city", "Doha");
        fixture.preferences->setString("user_country", "Qatar");

        // The shell is given no calendar model by the test, so the page's services go in through a
        // static setter. They hold plain pointers to `fixture.time` and `today`, which is why
        // TearDown has to clear them.
        DesktopCalendarModel::Services calendar;
        calendar.hijri = std::make_shared<HijriCacheCalendarSource>();
        calendar.prayerDays = std::make_shared<SweepPrayerDays>();
        calendar.clock = &fixture.time;
        calendar.timers = &fixture.time;
        calendar.today = &today;
        DesktopCalendarModel::setPageServices(calendar);
        // Both tasks answer true at once, so the page meets no failure and nothing outside the
        // test is opened.
        SupportModel::setDefaultDependencies(SupportModel::Dependencies{
            []() -> QCoro::Task<bool> { co_return true; },
            [](QUrl) -> QCoro::Task<bool> { co_return true; },
            QUrl("https://maker.example/support"),
        });
    }
    void TearDown() override
    {
        // The sweep leaves the scale at the last size it tried; without this the next test in the
        // process would load its screen at that size.
        DesktopTextScale::instance().setTextScale(1.0);
        SupportModel::setDefaultDependencies(std::nullopt);
        DesktopCalendarModel::setPageServices(std::nullopt);
        RootProviders::setCurrent(nullptr);
    }

    // The shell on that section, Today over the fixture's day just before Dhuhr.
    void showShell(int section, QSize window)
    {
        fixture.start(QDateTime(kWednesday, QTime(11, 20)));
        ShellModel::Services s;
        // No update is found, so the shell has no release to announce.
        s.checkForUpdate = []() -> QCoro::Task<std::optional<WindowsRelease>> { co_return std::nullopt; };
        s.restoreWidgets = nothingToDo;
        // Agrees with kWednesday, which is 15 Ramadan 1447. Given as a constant, the text on
        // screen is the same on whatever day the test runs.
        s.hijriInfo = []() { return std::optional<HijriDateInfo>(HijriDateInfo{15, 9, 1447, "Ramadan"}); };
        s.currentDate = []() { return kWednesday; };
        s.dialogs = std::make_shared<RecordingDesktopDialogs>();
        shell = std::make_unique<ShellModel>(std::move(s));
        // A failed ASSERT leaves only this helper, not the test, so the test body checks for a
        // fatal failure after show().
        ASSERT_TRUE(harness.load(QUrl("qrc:/Miqvera/ui/features/desktop/views/shell/DesktopShell.qml"),
                                 {{"model", QVariant::fromValue<QObject *>(shell.get())}}, window))
            << harness.errors().join('\n').toStdString();
        // Today needs no selecting: it is the section the shell opens on.
        if (section != ShellModel::Today)
            shell->select(section);
        QQuickItem *stack = harness.find("sectionStack");
        ASSERT_TRUE(stack);
        // Past the cross-fade: the page alone in the stack and all there.
        ASSERT_TRUE(QTest::qWaitFor([stack] {
            // During a change of section both pages are in the stack, and the text of one lies
            // over the other. Measured then, the overlap check would report texts that a user sees
            // together only for a moment.
            auto *shown = qvariant_cast<QQuickItem *>(stack->property("current"));
            return shown && shown->opacity() == 1.0 && stack->childItems().size() == 1 &&
                   !qvariant_cast<QQuickItem *>(stack->property("leaving"));
        }));
        // Read again rather than kept from the wait, as the lambda's own pointer is gone by now.
        auto *page = qvariant_cast<QQuickItem *>(stack->property("current"));
        ASSERT_TRUE(page);
        if (section == ShellModel::Today) {
            // The page gets the fixture's model in place of its own, and the presenter the
            // fixture's clock, so that what depends on the time of day does not follow the real
            // clock.
            page->setProperty("viewModel", QVariant::fromValue<QObject *>(fixture.model.get()));
            auto *presenter = page->findChild<TodayPresenter *>("todayPresenter");
            ASSERT_TRUE(presenter);
            presenter->setClock(&fixture.time);
        }
    }

    void showOnboarding(bool setup, QSize window)
    {
        OnboardingModel::Services s;
        auto dialogs = std::make_shared<RecordingDesktopDialogs>();
        dialogs->cityAnswer = true;
        s.dialogs = dialogs;
        s.loadToday = nothingToDo;
        s.todayCity = []() { return QStringLiteral("Doha"); };
        s.requestLocationPermission = []() -> QCoro::Task<bool> { co_return true; };
        onboarding = std::make_unique<OnboardingModel>(std::move(s));
        ASSERT_TRUE(harness.load(QUrl("qrc:/Miqvera/ui/features/desktop/views/onboarding/DesktopOnboardingScreen.qml"),
                                 {{"model", QVariant::fromValue<QObject *>(onboarding.get())}}, window))
            << harness.errors().join('\n').toStdString();
        // The second stage is reached as a user would reach it, through the button. The model
        // moves on asynchronously, hence the wait before anything is measured.
        if (setup) {
            harness.click(harness.find("chooseCityButton"));
            ASSERT_TRUE(QTest::qWaitFor([this]() { return onboarding->setupStage(); }));
        }
        EXPECT_TRUE(waitForNextFrame(harness.window()));
    }

    void showMethodDialog(QSize size)
    {
        MethodSelectionServices services = MethodSelectionServices::defaults();
        // Three methods with long names, answered from memory. The names are what strains the
        // cards' width; the services not replaced here keep their defaults.
        services.fetchComparison = [](QString, QString, QDate) -> QCoro::Task<QList<PrayerDayMap>> {
            co_return QList<PrayerDayMap>{
                sweepMethodDay(2, "Islamic Society of North America (ISNA)", "2026-03-04T04:20"),
                sweepMethodDay(3, "Muslim World League (MWL)", "2026-03-04T04:07"),
                sweepMethodDay(4, "Umm al-Qura, Makkah", "2026-03-04T04:12")};
        };
        services.clearDayCache = [](QString) -> QCoro::Task<> { co_return; };
        method = std::make_unique<MethodSelectionModel>(services);
        ASSERT_TRUE(harness.load(QUrl("qrc:/Miqvera/ui/features/places/views/MethodSelectionScreen.qml"),
                                 {{"model", QVariant::fromValue<QObject *>(method.get())},
                                  {"city", "Doha"},
                                  {"country", "Qatar"}},
                                 size))
            << harness.errors().join('\n').toStdString();
        // The view's own city and country properties above do not stand in for these: the model is
        // told separately, and before start(), which sets off the comparison.
        method->setCity("Doha");
        method->setCountry("Qatar");
        method->setIsFromSettings(true);
        method->start();
        // Until the comparison has arrived the body is something other than the cards, and the
        // sweep would measure the wrong texts.
        ASSERT_TRUE(QTest::qWaitFor([this] { return method->body() == MethodSelectionModel::Cards; }));
        EXPECT_TRUE(waitForNextFrame(harness.window()));
    }

    // France chosen: its cities under their regions' long names.
    void showCityDialog(QSize size)
    {
        // The tables are tied together by their codes: both cities point at FR and PAC, and PAC
        // carries the long region name this case is about. A code changed in one table has to be
        // changed in the others.
        auto catalog = std::make_shared<FakeCatalog>(geoTables(
            R"([{"name":"Marseille","countryCode":"FR","stateCode":"PAC","latitude":"43.3","longitude":"5.4"},
                {"name":"Saint-Rémy-de-Provence","countryCode":"FR","stateCode":"PAC","latitude":"43.8","longitude":"4.8"}])",
            R"([{"name":"France","isoCode":"FR"}])",
            R"([{"name":"Provence-Alpes-Côte d'Azur","countryCode":"FR","isoCode":"PAC"}])"));
        city = std::make_unique<CitySelectionModel>(stubCityServices(catalog, &fixture.time));
        city->setIsFromSettings(true);
        load(QUrl("qrc:/Miqvera/ui/features/places/views/CitySelectionScreen.qml"),
             {{"model", QVariant::fromValue<QObject *>(city.get())}}, size);
        // The catalogue has a single country, so row 0 of the narrowed list is France. With more
        // countries added, the query has to keep it first.
        city->setCountryQuery("France");
        city->chooseCountry(0);
        ASSERT_TRUE(QTest::qWaitFor([this] { return city->body() == CitySelectionModel::Rows; }));
        EXPECT_TRUE(waitForNextFrame(harness.window()));
    }

    // Returns void like the other helpers, so show() can return its call directly. A failure ends
    // this function only.
    void load(const QUrl &url, const QVariantMap &properties, QSize size)
    {
        ASSERT_TRUE(harness.load(url, properties, size)) << harness.errors().join('\n').toStdString();
    }

    void show(Screen screen, QSize window)
    {
        switch (screen) {
        case Screen::Today: return showShell(ShellModel::Today, window);
        case Screen::Calendar: return showShell(ShellModel::HijriCalendar, window);
        case Screen::Support: return showShell(ShellModel::Support, window);
        case Screen::Preferences: return showShell(ShellModel::Settings, window);
        case Screen::Onboarding: return showOnboarding(false, window);
        case Screen::OnboardingSetup: return showOnboarding(true, window);
        case Screen::Milestone:
            // Loaded from a probe file in the checkout's test data, not from the application's
            // resources. A count of 1000 days gives the dialog a four-digit number to fit.
            return load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/MilestoneDialogProbe.qml")), {{"days", 1000}},
                        window);
        case Screen::Method: return showMethodDialog(window);
        case Screen::City: return showCityDialog(window);
        case Screen::Detected:
            return load(QUrl("qrc:/Miqvera/ui/features/places/views/DetectedLocationDialog.qml"),
                        {{"city", "Colombo District"}, {"country", "Sri Lanka"}}, window);
        }
    }

    // Declared first, so the zone is in force before the other members are built and is given back
    // after they are gone. The QDateTimes made from kWednesday are in local time and depend on it.
    ScopedTimeZone zone{"Asia/Qatar"};
    TodayModelFixture fixture;
    SweepToday today;
    RootProviders providers;
    // The models outlive the view that binds to them.
    std::unique_ptr<ShellModel> shell;
    std::unique_ptr<OnboardingModel> onboarding;
    std::unique_ptr<MethodSelectionModel> method;
    std::unique_ptr<CitySelectionModel> city;
    // Has to stay the last member: members are destroyed in reverse order, so the view goes while
    // the providers, the models and the fixture's clock still exist.
    QuickViewHarness harness;
};

// GoogleTest accepts only letters, digits and underscores in such a name, so hyphens are dropped:
// "onboarding-setup" at 940 by 700 becomes "onboardingsetup_940x700".
std::string sweepCaseName(const testing::TestParamInfo<SweepCase> &info)
{
    std::string name = info.param.name;
    std::erase(name, '-');
    const QSize size = info.param.size;
    return name + "_" + std::to_string(size.width()) + "x" + std::to_string(size.height());
}

} // namespace

// The screen is loaded once and the text size then changed under it, as it is when a user moves
// the setting. A size is therefore measured on a view that has already been laid out at the sizes
// before it.
TEST_P(DesktopTextFitSweep, EveryTextShowsWholeAtEveryTextSize)
{
    const SweepCase &screen = GetParam();
    const QSize window = screen.size;
    show(screen.screen, window);
    // Without a screen there is nothing to measure, and the checks below would only add noise to
    // the real failure.
    if (HasFatalFailure())
        return;
    // Taken by position, not by comparing, so the table has to run from the smallest size to the
    // largest.
    const double smallest = std::begin(kPreferencesTextSizes)[0];
    const double largest = std::end(kPreferencesTextSizes)[-1];
    for (const double fontScale : kPreferencesTextSizes) {
        DesktopTextScale::instance().setTextScale(DesktopApp::textScaleFor(1.0, fontScale));
        // The new scale reaches the texts at once but their layout only with the next frame;
        // measuring sooner would judge the old positions.
        EXPECT_TRUE(waitForNextFrame(harness.window()));
        // Names the case in messages and shots, for example "today-940x700-text100" at a scale of
        // 1. Rounding matters: 1.15 times 100 falls just short of 115 in a double and would be cut
        // to 114.
        const QString where = QStringLiteral("%1-%2x%3-text%4")
                                  .arg(QString::fromLatin1(screen.name))
                                  .arg(window.width())
                                  .arg(window.height())
                                  .arg(qRound(fontScale * 100));
        // Checked with EXPECT, so one run reports the problems of each size and does not stop at
        // the first.
        const QList<TextFitProblem> problems = textFitProblems(harness.rootItem());
        EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << ":\n"
                                        << describeTextFitProblems(problems).toStdString();
        // Comparing doubles for equality is sound here, since both limits are copies of elements
        // of the very table the loop walks.
        if (fontScale == smallest || fontScale == largest) {
            // The callback puts the view in the theme asked for and gives the window that
            // palette's base colour, so that see-through parts of the view are not shot over the
            // other theme's ground. One light and one dark shot make the two expected.
            const QStringList shots = harness.saveThemeShots("sweep-" + where, [this](bool dark) {
                providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
                harness.window()->setColor(providers.themeProvider()->desktopPaletteFor(dark).base);
            });
            EXPECT_EQ(shots.size(), 2) << where.toStdString();
            // The shots may size the window to the view.
            harness.window()->resize(window);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopScreens, DesktopTextFitSweep, testing::ValuesIn(sweepCases()), sweepCaseName);
