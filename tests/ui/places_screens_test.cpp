/*
 * Drives the pages for choosing a city and a prayer calculation method, and the detected location
 * prompt, offscreen with simulated clicks and keys. A test builds a model over canned data, loads
 * a page bare, inside a dialog or inside the phone journey, then checks three things: what is
 * shown, what the page answers through closeDialog or the dialog's task, and what was written to
 * the preferences. The fixture points process-wide pointers (shared preferences, current
 * providers, service locator) at its own members, so they must be set before a page loads and
 * cleared before those members go. Searches wait on a fake clock that the test moves by hand.
 */
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

#include "../unit/places/place_test_support.h"
#include "checkout_path.h"
#include "keyboard_focus.h"
#include "data/services/user_profile_service.h"
#include "desktop_view_assets.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "providers/desktop_theme_provider.h"
#include "quick_view_harness.h"
#include "stub_city_services.h"
#include "task_wait.h"
#include "ui/core/desktop_type.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/services/desktop_dialogs.h"
#include "ui/features/places/view_models/city_selection_model.h"
#include "ui/features/places/view_models/method_selection_model.h"
#include "utils/service_locator.h"
#include "widgets/app_dialog.h"

namespace {

// Whether the signal came, at once or within a few seconds.
bool arrived(QSignalSpy &spy) { return !spy.isEmpty() || spy.wait(5000); }

// One comparison row. Rows differ in method, name and Fajr; the other four times are the same in
// each, so Fajr is the one time that tells two methods apart.
PrayerDayMap day(int method, const QString &name, const QString &fajr)
{
    return PrayerDayMap{{"fajr", fajr},
                        {"dhuhr", "2026-03-01T12:31"},
                        {"asr", "2026-03-01T15:52"},
                        {"maghrib", "2026-03-01T18:33"},
                        {"isha", "2026-03-01T19:50"},
                        {"method", method},
                        {"method_name", name}};
}

// The place screens over fake services, in the desktop theme, offscreen.
class PlacesScreensTest : public testing::Test {
protected:
    // The engine gets its assets here, ahead of any load, and the store sits in a temporary
    // folder, so a test starts with no city or method saved.
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
    }
    // Runs while the members still exist, so the global pointers are dropped before the providers
    // and the store they point to are destroyed. Resetting the locator also drops the profile
    // service that the journey tests register.
    void TearDown() override
    {
        sl.reset();
        RootProviders::setCurrent(nullptr);
        Preferences::setShared(nullptr);
    }

    // A failed ASSERT leaves this helper but not the test that called it, which is why callers
    // look at HasFatalFailure() before they touch the page.
    void load(const char *page, const QVariantMap &properties, QSize size)
    {
        ASSERT_TRUE(harness.load(QUrl(QStringLiteral("qrc:/Miqvera/ui/features/places/views/") + page), properties, size))
            << harness.errors().join('\n').toStdString();
    }
    // A missing item is recorded as a failure and comes back null. To poll for something that may
    // not exist yet, use findInTree instead: this would log a failure on every try before the item
    // appears.
    QQuickItem *item(const QString &name) const
    {
        // From the window's content, which also holds the popups' overlay.
        QQuickItem *found = QuickViewHarness::findInTree(harness.window()->contentItem(), name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Goes through item(), so a false answer without a failure means the item exists but is
    // hidden. Expecting false for an item that was never created fails the test.
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // opaque: the page fills its box with the palette's base colour.
    void shots(const QString &name, bool opaque = true)
    {
        // The size check must be fatal, as files[1] is read next. That second file is the dark
        // shot, so its pixel near the corner is compared with the dark palette's base.
        const QStringList files = harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
        ASSERT_EQ(files.size(), 2);
        if (opaque) {
            EXPECT_EQ(QImage(files[1]).pixelColor(3, 3), providers.themeProvider()->desktopPaletteFor(true).base);
        }
    }

    // A city model over a small catalog: two countries, and three French cities listed out of
    // alphabetical order, so that the screen's order (Abbeville, Lyon, Marseille) shows the
    // sorting at work. The fixture keeps ownership; the pointer stays good until the test's end,
    // even after another page is loaded.
    CitySelectionModel *cityModel(bool unreadableCountries = false)
    {
        auto catalog = std::make_shared<FakeCatalog>(geoTables(
            R"([{"name":"Marseille","countryCode":"FR","stateCode":"PAC","latitude":"43.3","longitude":"5.4"},
                {"name":"Abbeville","countryCode":"FR","stateCode":"HDF","latitude":"50.1","longitude":"1.8"},
                {"name":"Lyon","countryCode":"FR","stateCode":"ARA","latitude":"45.7","longitude":"4.8"}])",
            R"([{"name":"France","isoCode":"FR"},{"name":"Sri Lanka","isoCode":"LK"}])",
            R"([{"name":"Provence-Alpes-Côte d'Azur","countryCode":"FR","isoCode":"PAC"},
                {"name":"Hauts-de-France","countryCode":"FR","isoCode":"HDF"},
                {"name":"Auvergne-Rhône-Alpes","countryCode":"FR","isoCode":"ARA"}])"));
        // Set before the model is given the catalog, so that its first read of the countries
        // already fails.
        catalog->failCountries = unreadableCountries;
        auto model = std::make_unique<CitySelectionModel>(stubCityServices(catalog, &time));
        model->setIsFromSettings(true);
        models.push_back(std::move(model));
        return static_cast<CitySelectionModel *>(models.back().get());
    }

    // Three methods to compare in Makkah; the day cache is never cleared.
    static MethodSelectionServices makkahMethods()
    {
        // Starts from the default services and replaces two. The comparison ignores its arguments
        // and gives methods 2, 3, 4 in that order; for Saudi Arabia the screen shows them as 4, 2,
        // 3, so card 0 is method 4 and card 2 is method 3.
        MethodSelectionServices services = MethodSelectionServices::defaults();
        services.fetchComparison = [](QString, QString, QDate) -> QCoro::Task<QList<PrayerDayMap>> {
            co_return QList<PrayerDayMap>{day(2, "Islamic Society of North America (ISNA)", "2026-03-01T05:20"),
                                          day(3, "Muslim World League (MWL)", "2026-03-01T05:07"),
                                          day(4, "Umm al-Qura, Makkah", "2026-03-01T05:12")};
        };
        services.clearDayCache = [](QString) -> QCoro::Task<> { co_return; };
        return services;
    }

    // The method screen opened from settings for Makkah and started; null
    // when the screen did not load.
    MethodSelectionModel *openMakkahMethodScreen(const MethodSelectionServices &services)
    {
        // Owned by the fixture before the page binds to it. A later push_back may move the
        // vector's pointers, but the models themselves stay put, so references to them hold.
        models.push_back(std::make_unique<MethodSelectionModel>(services));
        auto &model = static_cast<MethodSelectionModel &>(*models.back());
        load("MethodSelectionScreen.qml",
             {{"model", QVariant::fromValue<QObject *>(&model)}, {"city", "Makkah"}, {"country", "Saudi Arabia"}},
             {700, 650});
        if (HasFatalFailure())
            return nullptr;
        // The page has its own city and country properties; the model needs them as well, and
        // before start(), which sets off the comparison for that place.
        model.setCity("Makkah");
        model.setCountry("Saudi Arabia");
        model.setIsFromSettings(true);
        model.start();
        return &model;
    }

    // The phone journey around a city page that starts it, shown at its first
    // step; answers the journey's stack, or null after a failure.
    QObject *openJourney(CitySelectionModel *model)
    {
        // Undoes what cityModel() sets, since here the page is a step of the journey and not a
        // dialog opened from settings.
        model->setIsFromSettings(false);
        if (!harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/JourneyHost.qml")),
                          {{"cityModel", QVariant::fromValue<QObject *>(model)}}, {390, 844})) {
            // ASSERT macros need a function that returns void, so failures here are added by hand
            // and null tells the caller to stop.
            ADD_FAILURE() << harness.errors().join('\n').toStdString();
            return nullptr;
        }
        QObject *stack = harness.find("phoneStack");
        if (!stack) {
            ADD_FAILURE() << "no phoneStack";
            return nullptr;
        }
        // Tests count steps from this depth: a pick that goes forward makes it 2, while a step
        // that is swapped for another leaves it at 1.
        if (!QTest::qWaitFor([stack] { return stack->property("depth").toInt() == 1; })) {
            ADD_FAILURE() << "the journey did not settle on its first step";
            return nullptr;
        }
        return stack;
    }

    // Members are destroyed from the last to the first, so the order matters: the view goes before
    // the models and providers it uses, and the store closes before its folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    RootProviders providers;
    // Models outlive the view that binds to them.
    std::vector<std::unique_ptr<QObject>> models;
    QuickViewHarness harness;
    // The clock handed to the city models; a test advances it rather than waiting out the search
    // pause.
    FakeTime time;
};

} // namespace

// A country list that cannot be read says so where the countries would be.
TEST_F(PlacesScreensTest, CityScreenSaysWhenTheCountryListCannotBeRead)
{
    auto model = cityModel(true);
    load("CitySelectionScreen.qml", {{"model", QVariant::fromValue<QObject *>(model)}}, {640, 620});
    if (HasFatalFailure())
        return;
    // The same item carries the plain prompt when no country is chosen yet, so the text has to be
    // compared, not just the item's presence.
    QTRY_COMPARE(item("cityNoCountry")->property("text").toString(),
                 QStringLiteral("The list of countries cannot be read. Reinstall Miqvera to restore it."));
    EXPECT_TRUE(shown("cityNoCountry"));
    shots("city-selection-unreadable-countries");
    // The text scale belongs to the whole process and would leak into later tests. A failed ASSERT
    // inside shots() leaves just that helper, so the line that puts 1.0 back still runs.
    DesktopTextScale::instance().setTextScale(1.25);
    shots("city-selection-unreadable-countries-largest-text");
    DesktopTextScale::instance().setTextScale(1.0);
}

// Three rounds, each with a new model and a fresh load: Enter in the search field, a click on a
// row, and the close button. The store is shared between them, so the second pick must overwrite
// the first.
TEST_F(PlacesScreensTest, CityScreenPicksARowByClickOrEnterAndClosesWithTrue)
{
    auto model = cityModel();
    load("CitySelectionScreen.qml", {{"model", QVariant::fromValue<QObject *>(model)}}, {640, 620});
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(shown("cityNoCountry"));
    EXPECT_FALSE(shown("citySearchField"));
    shots("city-selection-empty");

    // The picker narrows the countries as the user types; Enter takes the first.
    item("countryField")->forceActiveFocus();
    for (const char letter : {'f', 'r', 'a'})
        QTest::keyClick(harness.window(), letter);
    // Of France and Sri Lanka, "fra" matches the first alone. The model has narrowed by the time
    // the key events return; the popup list may take longer, so it is polled.
    EXPECT_EQ(model->countries()->rowCount(), 1);
    QTRY_VERIFY(shown("countryList"));
    shots("city-selection-countries");
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_EQ(model->chosenCountry(), "France");
    EXPECT_EQ(item("countryField")->property("text"), "France");
    EXPECT_TRUE(shown("citySearchField"));
    EXPECT_EQ(item("citySearchField")->property("placeholderText"), "Search cities");
    EXPECT_TRUE(shown("placeList"));
    shots("city-selection-france");

    // Made before the key press so that the signal cannot be missed. It watches this root item,
    // which is why each later load gets a spy of its own.
    QSignalSpy closed(harness.rootItem(), SIGNAL(closeDialog(QVariant)));
    QQuickItem *field = item("citySearchField");
    field->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Return);
    // The answer may come during the key press or after it, and a bare wait() would miss one that
    // had already come. Fatal, because closed[0] needs an entry.
    ASSERT_TRUE(arrived(closed));
    EXPECT_EQ(closed[0][0], QVariant(true));
    // Abbeville is second in the catalog but first by name, and Enter takes the first row shown.
    EXPECT_EQ(preferences->getString("user_city"), "Abbeville");

    // A click on a row.
    auto again = cityModel();
    load("CitySelectionScreen.qml", {{"model", QVariant::fromValue<QObject *>(again)}}, {640, 620});
    again->setCountryQuery("fra");
    // The index counts within the narrowed list, so the query has to be set first: after "fra",
    // row 0 is France.
    again->chooseCountry(0);
    QSignalSpy closedAgain(harness.rootItem(), SIGNAL(closeDialog(QVariant)));
    // Rows by name are Abbeville 0, Lyon 1, Marseille 2. The list may not have made the row yet,
    // so it is looked for until it is there.
    QTRY_VERIFY(QuickViewHarness::findInTree(harness.rootItem(), "placeRow2") != nullptr);
    harness.click(item("placeRow2"));
    ASSERT_TRUE(arrived(closedAgain));
    EXPECT_EQ(preferences->getString("user_city"), "Marseille");

    // Sri Lanka's places and the close button.
    auto lanka = cityModel();
    load("CitySelectionScreen.qml", {{"model", QVariant::fromValue<QObject *>(lanka)}}, {640, 620});
    lanka->setCountryQuery("Sri");
    lanka->chooseCountry(0);
    EXPECT_EQ(item("citySearchField")->property("placeholderText"), "Search districts");
    shots("city-selection-sri-lanka");
    QSignalSpy dismissed(harness.rootItem(), SIGNAL(closeDialog(QVariant)));
    harness.click(item("cityCloseButton"));
    ASSERT_EQ(dismissed.size(), 1);
    // An invalid variant means closed without an answer, which is not the same as an answer of
    // false.
    EXPECT_FALSE(dismissed[0][0].isValid());
}

TEST_F(PlacesScreensTest, TheCountryMenuSaysWhenNothingMatchesAndEscapeClosesOnlyIt)
{
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/PlainHost.qml")), {}, {800, 720}))
        << harness.errors().join('\n').toStdString();
    auto model = cityModel();
    // The task stands for the open dialog and is kept until the end, where runTask reads how it
    // was closed.
    auto showing = AppDialog::show(harness.rootItem(), "CitySelectionScreen", QSize(640, 620),
                                   {{"isFromSettings", true}, {"model", QVariant::fromValue<QObject *>(model)}});
    QQuickItem *overlay = harness.window()->contentItem();
    QTRY_VERIFY(QuickViewHarness::findInTree(overlay, "countryField") != nullptr);
    // Popups are QObjects but not items, so a walk of the item tree cannot find them; they are
    // looked up by object name among the children.
    QObject *dialog = overlay->findChild<QObject *>("pageDialog");
    QObject *menu = overlay->findChild<QObject *>("countryMenu");
    ASSERT_TRUE(dialog && menu);
    // True once the opening transition is over, so the keys that follow reach a dialog that is
    // fully open.
    QTRY_VERIFY(dialog->property("opened").toBool());

    item("countryField")->forceActiveFocus();
    for (const char letter : {'q', 'x'})
        QTest::keyClick(harness.window(), letter);
    QTRY_VERIFY(menu->property("opened").toBool());
    EXPECT_TRUE(shown("countryNoMatches"));
    // The corner check is off because the shot takes in the whole 800 by 720 window, not just the
    // 640 by 620 page.
    shots("city-selection-no-country-matches", false);

    // Escape closes the menu; the dialog and the typed text stay.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_FALSE(menu->property("opened").toBool());
    EXPECT_TRUE(dialog->property("opened").toBool());
    EXPECT_EQ(item("countryField")->property("text"), "qx");

    // A spelling that matches again drops the message.
    QTest::keyClick(harness.window(), Qt::Key_Backspace);
    // Two Backspaces empty "qx"; the "f" that follows matches France and brings the list back.
    QTest::keyClick(harness.window(), Qt::Key_Backspace);
    QTest::keyClick(harness.window(), 'f');
    EXPECT_TRUE(menu->property("opened").toBool());
    EXPECT_FALSE(shown("countryNoMatches"));

    // With the menu closed, Escape closes the dialog without a place.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    // The first Escape is used up by the open menu; this second one reaches the dialog.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_EQ(runTask(std::move(showing)), std::nullopt);
    EXPECT_FALSE(preferences->containsKey("user_city"));
}

TEST_F(PlacesScreensTest, TheCityDialogByKeyboardAlone)
{
    using namespace keyboard_focus;
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/PlainHost.qml")), {}, {800, 720}))
        << harness.errors().join('\n').toStdString();
    QQuickWindow *window = harness.window();
    // Items get active focus only in an active window, so without this the focus checks below
    // would have nothing to find.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto model = cityModel();
    auto showing = AppDialog::show(harness.rootItem(), "CitySelectionScreen", QSize(640, 620),
                                   {{"isFromSettings", true}, {"model", QVariant::fromValue<QObject *>(model)}});
    QObject *dialog = window->contentItem()->findChild<QObject *>("pageDialog");
    ASSERT_NE(dialog, nullptr);
    QTRY_VERIFY(dialog->property("opened").toBool());

    pressKey(window, Qt::Key_Tab);
    EXPECT_EQ(nameOf(focused(window)), "cityCloseButton");
    EXPECT_TRUE(ringShown(focused(window)));
    pressKey(window, Qt::Key_Tab);
    EXPECT_EQ(nameOf(focused(window)), "countryField");
    for (const char letter : {'f', 'r'})
        QTest::keyClick(window, letter);
    // Down walks the menu, Return takes the country and goes on to the places.
    pressKey(window, Qt::Key_Down);
    pressKey(window, Qt::Key_Return);
    EXPECT_EQ(model->chosenCountry(), "France");
    EXPECT_EQ(nameOf(focused(window)), "citySearchField");
    // The list gives its focus to the row walked to.
    pressKey(window, Qt::Key_Down);
    EXPECT_EQ(nameOf(focused(window)), "placeRow0");
    EXPECT_TRUE(ringShown(focused(window)));
    pressKey(window, Qt::Key_Down);
    // Kept so that its label can be read after focus has moved away and come back.
    QQuickItem *row = focused(window);
    ASSERT_EQ(nameOf(row), "placeRow1");
    EXPECT_TRUE(ringShown(row));
    EXPECT_TRUE(inView(row));
    EXPECT_FALSE(ringShown(item("placeRow0")));
    shots("city-selection-focus", false);
    // Tab stays inside the dialog: past the list it comes back to the close button.
    pressKey(window, Qt::Key_Tab);
    EXPECT_EQ(nameOf(focused(window)), "cityCloseButton");
    // Shift+Tab arrives as Backtab with Shift held. Focus returns to the row last walked to, not
    // to the first one.
    pressKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(nameOf(focused(window)), "placeRow1");
    // Read before Return, since the row may go away with the dialog. Comparing with the label ties
    // the saved city to what the user saw.
    const QString walkedTo = row->property("label").toString();
    EXPECT_FALSE(walkedTo.isEmpty());
    pressKey(window, Qt::Key_Return);
    EXPECT_EQ(runTask(std::move(showing)), std::optional<QVariant>(true));
    EXPECT_EQ(preferences->getString("user_city"), walkedTo);
}

TEST_F(PlacesScreensTest, MethodScreenSelectsACardAndUsesIt)
{
    MethodSelectionServices services = makkahMethods();
    // Stored as 3 beforehand, so the 4 found at the end can only come from the pick.
    preferences->setInt(MethodSelectionModel::kPreferenceKey, 3);
    MethodSelectionModel *opened = openMakkahMethodScreen(services);
    if (!opened)
        return;
    MethodSelectionModel &model = *opened;
    EXPECT_TRUE(shown("methodList"));
    EXPECT_TRUE(shown("useMethodButton"));
    EXPECT_EQ(item("methodSubtitle")->property("text"), "Choose the calculation method recommended in Makkah.");
    shots("method-selection");

    QSignalSpy closed(harness.rootItem(), SIGNAL(closeDialog(QVariant)));
    QTRY_VERIFY(QuickViewHarness::findInTree(harness.rootItem(), "methodCard2") != nullptr);
    // Saudi Arabia's own method, Umm al-Qura, leads the list.
    EXPECT_TRUE(shown("recommendedLabel"));
    harness.click(item("methodCard0"));
    EXPECT_EQ(model.selectedMethod(), 4);
    harness.click(item("useMethodButton"));
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0], QVariant(true));
    EXPECT_EQ(preferences->getInt(MethodSelectionModel::kPreferenceKey), 4);

    // The failure view.
    services.fetchComparison = [](QString, QString, QDate) -> QCoro::Task<QList<PrayerDayMap>> {
        // The co_return after the throw is never reached, but it makes this lambda a coroutine.
        // Without it the exception would leave the call itself instead of travelling in the task.
        throw std::runtime_error("no coordinates");
        co_return QList<PrayerDayMap>{};
    };
    models.push_back(std::make_unique<MethodSelectionModel>(services));
    auto &failing = static_cast<MethodSelectionModel &>(*models.back());
    load("MethodSelectionScreen.qml",
         {{"model", QVariant::fromValue<QObject *>(&failing)}, {"city", "Atlantis"}, {"country", "Nowhere"}},
         {700, 650});
    // The stub throws without suspending, so the failure view is expected as soon as start()
    // returns, with no polling.
    failing.setCity("Atlantis");
    failing.start();
    EXPECT_TRUE(shown("methodFailure"));
    EXPECT_TRUE(shown("useMethodButtonDisabled"));
    shots("method-selection-failure");
}

TEST_F(PlacesScreensTest, MethodScreenByKeyboard)
{
    using namespace keyboard_focus;
    MethodSelectionModel *opened = openMakkahMethodScreen(makkahMethods());
    if (!opened)
        return;
    MethodSelectionModel &model = *opened;
    QTRY_VERIFY(QuickViewHarness::findInTree(harness.rootItem(), "methodCard2") != nullptr);
    QQuickWindow *window = harness.window();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QSignalSpy closed(harness.rootItem(), SIGNAL(closeDialog(QVariant)));

    // Tab reaches the list, which gives its focus to the first method.
    for (int i = 0; i < 5 && !nameOf(focused(window)).startsWith("methodCard"); ++i)
        pressKey(window, Qt::Key_Tab);
    // The loop gives up after five Tabs, so this also catches a list that Tab never reaches.
    ASSERT_EQ(nameOf(focused(window)), "methodCard0");
    // Looks up the focused item anew on each call, so it follows the focus from card to card. The
    // ring is a child found by name within the card.
    const auto cardRing = [&window]() {
        QQuickItem *ring = QuickViewHarness::itemBelow(focused(window), QStringLiteral("focusRing"));
        return ring && ring->isVisible();
    };
    EXPECT_TRUE(cardRing());
    pressKey(window, Qt::Key_Down);
    pressKey(window, Qt::Key_Down);
    EXPECT_EQ(nameOf(focused(window)), "methodCard2");
    EXPECT_TRUE(cardRing());
    // What a screen reader is told must match the method's name on the card.
    EXPECT_EQ(spokenName(focused(window)), focused(window)->property("name").toString());
    shots("method-selection-focus");
    // Moving with Down shifts the focus; Space is what picks the card.
    pressKey(window, Qt::Key_Space);
    // The third card, after Saudi Arabia's own that leads: the Muslim World League's.
    EXPECT_EQ(model.selectedMethod(), 3);
    pressKey(window, Qt::Key_Tab);
    EXPECT_EQ(nameOf(focused(window)), "useMethodButton");
    EXPECT_TRUE(ringShown(focused(window)));
    pressKey(window, Qt::Key_Return);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0], QVariant(true));
    EXPECT_EQ(preferences->getInt(MethodSelectionModel::kPreferenceKey), 3);
}

TEST_F(PlacesScreensTest, DetectedLocationDialogAnswersWithItsButtons)
{
    // The page is loaded again for each button, because one answer ends it. Both answers are valid
    // variants, so keeping the current place reads as false and not as a dismissal.
    for (const auto &[button, answer] : {std::pair{"useLocationButton", true}, std::pair{"keepCurrentButton", false}}) {
        load("DetectedLocationDialog.qml", {{"city", "Colombo District"}, {"country", "Sri Lanka"}}, {480, 300});
        if (HasFatalFailure())
            return;
        EXPECT_EQ(item("detectedPlace")->property("text"), "Colombo District, Sri Lanka");
        QSignalSpy closed(harness.rootItem(), SIGNAL(closeDialog(QVariant)));
        harness.click(item(button));
        ASSERT_EQ(closed.size(), 1);
        EXPECT_EQ(closed[0][0], QVariant(answer));
    }
    shots("detected-location", false);
}

TEST_F(PlacesScreensTest, ThePhoneJourneyGoesOnToTheMethodPageThenTheSummary)
{
    // The summary reads the choices back through the profile.
    sl.registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
    // A French city leads to the method page, while a Sri Lankan place goes straight to the
    // summary. The store carries over, so the second round must replace Lyon with Nallur.
    for (const auto &[country, place, nextPage] :
         {std::tuple{"France", "Lyon", "methodSelectionScreen"}, std::tuple{"Sri Lanka", "Nallur", "onboardingSummaryScreen"}}) {
        SCOPED_TRACE(country);
        auto model = cityModel();
        QObject *stack = openJourney(model);
        ASSERT_NE(stack, nullptr);
        model->setCountryQuery(country);
        model->chooseCountry(0);
        model->search(place);
        // The typed search runs once this pause has passed on the fake clock. Picking sooner could
        // take the first place of the whole country, such as Abbeville instead of Lyon.
        time.advance(CitySelectionModel::kSearchPause);
        model->pickFirst();
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        EXPECT_TRUE(QuickViewHarness::findInTree(harness.rootItem(), nextPage) != nullptr);
        EXPECT_EQ(preferences->getString("user_city"), place);
    }
}

TEST_F(PlacesScreensTest, TheCloseButtonOfAResumedJourneyStepGoesBackToTheGenderStep)
{
    sl.registerLazySingleton<UserProfileService>([]() { return std::make_shared<UserProfileService>(); });
    auto model = cityModel();
    QObject *stack = openJourney(model);
    ASSERT_NE(stack, nullptr);
    // Polled through findInTree, as the button may not be there yet and item() would record a
    // failure for each miss.
    QTRY_VERIFY(QuickViewHarness::findInTree(harness.rootItem(), "cityCloseButton"));
    harness.click(QuickViewHarness::findInTree(harness.rootItem(), "cityCloseButton"));
    QTRY_VERIFY(QuickViewHarness::findInTree(harness.rootItem(), "genderSelectionScreen") != nullptr);
    // During the transition both pages can exist, so the old one is waited out. With the depth
    // still 1, the gender step has taken the city step's place and was not stacked on it.
    QTRY_VERIFY(QuickViewHarness::findInTree(harness.rootItem(), "citySelectionScreen") == nullptr);
    EXPECT_EQ(stack->property("depth").toInt(), 1);
    EXPECT_FALSE(preferences->containsKey("user_city"));
}

TEST_F(PlacesScreensTest, TheDialogHostTakesThePagesAnswers)
{
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/PlainHost.qml")), {}, {800, 720}))
        << harness.errors().join('\n').toStdString();
    // Runs the same pages through the class that turns their closeDialog values into typed
    // results, over a plain host item.
    AppDesktopDialogs dialogs(harness.rootItem());

    for (const auto &[button, answer] : {std::pair{"useLocationButton", true}, std::pair{"keepCurrentButton", false}}) {
        auto confirming = dialogs.confirmDetectedLocation({"Colombo District", "Sri Lanka", 6.9, 79.8});
        // Searched from the window's content and not from the root item, because dialogs are drawn
        // in the overlay beside it.
        QTRY_VERIFY(QuickViewHarness::findInTree(harness.window()->contentItem(), button) != nullptr);
        harness.click(item(button));
        EXPECT_EQ(runTask(std::move(confirming)), answer) << button;
    }

    // The method page's close button gives no answer.
    auto choosing = dialogs.showCalculationMethodDialog("Makkah", "Saudi Arabia");
    QTRY_VERIFY(QuickViewHarness::findInTree(harness.window()->contentItem(), "methodCloseButton") != nullptr);
    harness.click(item("methodCloseButton"));
    // Closing without a choice gives an empty optional, and no method may be stored along the way.
    EXPECT_EQ(runTask(std::move(choosing)), std::nullopt);
    EXPECT_FALSE(preferences->containsKey(MethodSelectionModel::kPreferenceKey));
}
