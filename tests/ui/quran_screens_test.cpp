/*
 * Drives the Quran home, the session summary and the Quran kit's components through their QML, and
 * checks what they show, where taps lead and what a page answers when it closes. The screen tests
 * register services, open a page in the phone navigator, and wait for it to rest before looking at
 * items by object name. The reading repository is shared between test and screens, so a test can
 * hold its load and release it later. The kit tests load one QML file without a navigator. A last
 * sweep takes the same pages through the offered text sizes.
 */
#include <QCoroSignal>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "data/repositories/quran/quran_reading_local_storage.h"
#include "checkout_path.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/quran_audio_player.h"
#include "domain/models/quran/quran_session_summary.h"
#include "library_screen_test.h"
#include "phone_at_rest.h"
#include "phone_screen_test.h"
#include "quran_view_test.h"
#include "quran/fake_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "text_sizes.h"
#include "ui/core/app_theme.h"
#include "ui/core/color_math.h"
#include "ui/core/kit_text_scale.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "utils/edition.h"
#include "utils/timer_driver.h"

namespace {

// Holds a reading record's load until the test opens it.
class Gate : public QObject {
    Q_OBJECT
signals:
    // A signal is not remembered: it wakes only the loads already waiting at the gate, so it must
    // be emitted after the load has started.
    void opened();
};

// Behaves as its base class unless gated is set; then a load stops before it touches the base
// class at all. The flag and the gate are public so that a test can set the one and emit the
// other.
class GatedReadingRepository : public QuranReadingRepository {
public:
    GatedReadingRepository(std::shared_ptr<QuranReadingLocalStorage> storage)
        : QuranReadingRepository(std::move(storage), SystemClock::instance())
    {
    }

    QCoro::Task<QuranReadingProgress> load() override
    {
        // The flag is read once, as the load starts. Clearing it later does not free a load that
        // already waits; only the signal does. It also stays set after the signal, so another load
        // would need another emission.
        if (gated)
            co_await qCoro(&gate, &Gate::opened);
        // The base load begins only here, past the gate, so the caller gets its usual outcome, a
        // failure included, merely later.
        QCoro::Task<QuranReadingProgress> loading = QuranReadingRepository::load();
        const QuranReadingProgress progress = co_await std::move(loading);
        co_return progress;
    }

    bool gated = false;
    Gate gate;
};

// The Quran screens over the fixture pack and a record of their own.
class QuranScreensTest : public LibraryScreenTest {
protected:
    void registerServices() override
    {
        // The home's bookmarks button opens the library's bookmarks.
        registerLibraryServices();
        // The factory runs when a screen first asks for the repository and reaches the fixture
        // through this, so the test object must still be alive then.
        sl.registerLazySingleton<QuranRepository>([this]() { return std::make_shared<QuranRepository>(fixture.pack); });
        // Hands out the test's own object, not a new one: the gate a test opens must belong to the
        // repository the home is loading from.
        sl.registerLazySingleton<QuranReadingRepository>([this]() { return reading; });
        // The reader the home opens plays through a player of its own.
        sl.registerFactory<QuranAudioPlayer>(
            []() { return std::make_shared<QuranAudioPlayer>(std::make_shared<FakeAudioBackend>()); });
    }

    // Waits for the rows to be placed, not for the model to finish loading. Tests that need the
    // content call waitLoaded() next; the loading test looks at the page before that.
    void openHome()
    {
        open(QStringLiteral("QuranSurahListScreen"));
        waitForRowsPlaced(harness.window());
    }
    void openSummary(const QuranSessionSummary &summary)
    {
        // The task yields a page's result, so it is stored instead of awaited: this helper has to
        // return while the page is still open.
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(QStringLiteral("QuranSessionCompleteScreen"),
                          {{QStringLiteral("summary"), QVariant::fromValue(summary)}}, PageTransitions::Instant)));
        settle();
    }
    // Looked up anew on each call, so it follows the navigator: after a push or a back it is
    // another page's model, and null for a page that has none.
    QObject *model() const { return nav().currentPage()->property("model").value<QObject *>(); }
    // Searches from the window's content item, not from the current page, so dialogs are found
    // too. Null when nothing bears the name, which is how a test tells that a list row was not
    // made.
    QQuickItem *item(const QString &name) const
    {
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    // False for a hidden item and for a missing one alike. isVisible() takes hidden ancestors into
    // account, but not opacity.
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // A failed ASSERT leaves only this helper; the calling test goes on after the recorded
    // failure. The wait at the end lets a page change or a dialog settle before the next lookup.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        EXPECT_TRUE(waitForPhoneAtRest(harness.window())) << name.toStdString();
    }
    // The flag also drops when a load fails, so this returns on the error page as well; callers
    // check for the list or the retry button themselves.
    void waitLoaded() const
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !model()->property("loading").toBool(); }));
        waitForRowsPlaced(harness.window());
    }
    // Replaces the whole text at once, with no key events and without giving the field focus. The
    // test about focus sends real keys instead.
    void type(const QString &field, const QString &text)
    {
        QQuickItem *input = item(field);
        ASSERT_NE(input, nullptr) << field.toStdString();
        input->setProperty("text", text);
        waitForRowsPlaced(harness.window());
    }

    InstalledQuranFixture fixture;
    std::shared_ptr<GatedReadingRepository> reading =
        std::make_shared<GatedReadingRepository>(std::make_shared<QuranReadingLocalStorage>());
};

// A page's result can itself be empty, so the outer optional tells "still open" from "closed
// without an answer". It is written when the page closes, so the target of the pointer must live
// at least as long as the returned task.
QCoro::Task<> keepAnswer(QCoro::Task<PhoneNavigator::Result> task, std::optional<PhoneNavigator::Result> *answer)
{
    const PhoneNavigator::Result result = co_await std::move(task);
    *answer = result;
}

TEST_F(QuranScreensTest, WhileLoadingOnlyTheSpinnerShowsAndTheBookmarksButtonWorks)
{
    fixture.ready();
    // Set before the home opens, because the load reads the flag as it starts.
    reading->gated = true;
    openHome();
    EXPECT_TRUE(shown(QStringLiteral("quranHomeSpinner")));
    EXPECT_FALSE(shown(QStringLiteral("quranHomeList")));
    EXPECT_FALSE(shown(QStringLiteral("quranHomeRetry")));
    shots(QStringLiteral("quran-home-loading"));

    click(QStringLiteral("quranBookmarksButton"));
    settle();
    EXPECT_EQ(nav().currentRoute(), QStringLiteral("BookmarksScreen"));
    nav().back();
    settle();
    // By now the home has been covered by another page and uncovered again with its load still
    // held. This lets the load finish, and the list takes the spinner's place.
    emit reading->gate.opened();
    waitLoaded();
    EXPECT_TRUE(shown(QStringLiteral("quranHomeList")));
}

TEST_F(QuranScreensTest, AFailedLoadOffersTheRetryThatLoadsAgain)
{
    // The fixture is not ready yet, so the first load fails. It is made ready only after the error
    // has been checked, and the retry then succeeds on the same page.
    openHome();
    waitLoaded();
    ASSERT_TRUE(shown(QStringLiteral("quranHomeRetry")));
    EXPECT_EQ(model()->property("error").toString(), QStringLiteral("Could not load the Quran. Please retry."));
    EXPECT_FALSE(shown(QStringLiteral("quranHomeList")));
    shots(QStringLiteral("quran-home-error"));

    fixture.ready();
    click(QStringLiteral("quranHomeRetry"));
    // The list is awaited before waitLoaded(), since just after the tap the loading flag may still
    // have its old, lowered value and that wait could end too early.
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranHomeList")); }));
    waitLoaded();
    EXPECT_TRUE(shown(QStringLiteral("quranHomeList")));
    EXPECT_FALSE(shown(QStringLiteral("quranHomeRetry")));
}

TEST_F(QuranScreensTest, TheHomeListsEachTabThroughOneSearchField)
{
    fixture.ready();
    openHome();
    waitLoaded();
    EXPECT_TRUE(shown(QStringLiteral("quranSurahRow1")));
    EXPECT_FALSE(shown(QStringLiteral("quranEmptyNotice")));
    EXPECT_TRUE(item(QStringLiteral("quranHomeList"))->property("atYBeginning").toBool())
        << "the list opens at its top, the daily card in full";
    shots(QStringLiteral("quran-home-surahs"));

    // The search text stays when the tab changes. Surah 2 runs from juz 1 into juz 3, so rows 1 to
    // 3 match and row 4 is not made at all.
    type(QStringLiteral("quranSearchField"), QStringLiteral("baqarah"));
    click(QStringLiteral("quranTabJuz"));
    EXPECT_EQ(model()->property("tab").toInt(), 1);
    EXPECT_TRUE(shown(QStringLiteral("quranJuzRow1")));
    EXPECT_TRUE(shown(QStringLiteral("quranJuzRow3")));
    EXPECT_EQ(item(QStringLiteral("quranJuzRow4")), nullptr);
    shots(QStringLiteral("quran-home-juz-baqarah"));

    type(QStringLiteral("quranSearchField"), QString());
    click(QStringLiteral("quranTabPage"));
    EXPECT_TRUE(shown(QStringLiteral("quranPageRow1")));
    shots(QStringLiteral("quran-home-pages"));

    type(QStringLiteral("quranSearchField"), QStringLiteral("zzz"));
    EXPECT_TRUE(shown(QStringLiteral("quranEmptyNotice")));
    shots(QStringLiteral("quran-home-empty"));

    // A tap on a row opens the reader there.
    type(QStringLiteral("quranSearchField"), QStringLiteral("2:300"));
    // Surah 2 has 286 ayahs, so 2:300 names no verse; the surah's row must still be listed and
    // still open the reader.
    click(QStringLiteral("quranTabSurah"));
    click(QStringLiteral("quranSurahRow2"));
    settle();
    EXPECT_EQ(nav().currentRoute(), QStringLiteral("QuranTranslationScreen"));
}

// The rows change with every key typed into the search; the field keeps the
// keys (and on a phone its keyboard) all the same.
TEST_F(QuranScreensTest, TheSearchKeepsItsFocusWhileItsRowsChange)
{
    fixture.ready();
    openHome();
    waitLoaded();
    click(QStringLiteral("quranSearchField"));
    // The pointer is taken once and used to the end, so the field has to be the same item
    // throughout and not one rebuilt along with the rows.
    QQuickItem *field = item(QStringLiteral("quranSearchField"));
    ASSERT_TRUE(field->hasActiveFocus());
    // These are real key events sent to the window, so each lands wherever the focus is. If the
    // focus moved after a key, the rest of 18:54 would be missing from the field's text at the
    // end.
    for (const QChar key : QStringLiteral("18:54")) {
        QTest::keyClick(harness.window(), key.toLatin1());
        waitForRowsPlaced(harness.window());
        EXPECT_TRUE(field->hasActiveFocus()) << "after " << key.toLatin1();
    }
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("18:54"));
    EXPECT_TRUE(shown(QStringLiteral("quranSurahRow18")));
}

TEST_F(QuranScreensTest, TheGoalDialogStaysOpenUntilAGoalFromOneToAHundredIsSaved)
{
    fixture.ready();
    openHome();
    waitLoaded();
    click(QStringLiteral("quranGoalRow"));
    ASSERT_EQ(nav().openModals(), 1);
    EXPECT_EQ(item(QStringLiteral("quranGoalField"))->property("text").toString(), QStringLiteral("10"));
    shots(QStringLiteral("quran-goal-dialog"));

    // The values just outside both ends of the range, then an empty field and a text that is no
    // number. Each save must leave the one dialog open, so the next value goes into the same
    // field.
    for (const QString &text : {QStringLiteral("0"), QStringLiteral("101"), QString(), QStringLiteral("abc")}) {
        type(QStringLiteral("quranGoalField"), text);
        click(QStringLiteral("quranGoalSave"));
        EXPECT_EQ(nav().openModals(), 1) << text.toStdString();
    }
    type(QStringLiteral("quranGoalField"), QStringLiteral("25"));
    click(QStringLiteral("quranGoalSave"));
    EXPECT_EQ(nav().openModals(), 0);
    // The dialog can be gone before the home shows the new goal, so the line is polled instead of
    // read once.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return item(QStringLiteral("quranGoalLine"))->property("text").toString() == QStringLiteral("of 25 ayahs");
    }));
}

TEST_F(QuranScreensTest, TheChooserOffersEverySurahAndOpensFreeRecitation)
{
    fixture.ready();
    openHome();
    waitLoaded();
    // The search narrows the home only; the chooser must still count all 114 surahs. The count is
    // read from the list itself, because a list view builds row items only near what is in view.
    type(QStringLiteral("quranSearchField"), QStringLiteral("kahf"));
    click(QStringLiteral("quranFreeRecitationTile"));
    ASSERT_EQ(nav().openModals(), 1);
    EXPECT_EQ(item(QStringLiteral("quranChooserList"))->property("count").toInt(), 114);
    shots(QStringLiteral("quran-chooser"));

    click(QStringLiteral("quranChooserRow1"));
    EXPECT_TRUE(QTest::qWaitFor([] { return nav().currentRoute() == QStringLiteral("QuranFreeRecitationScreen"); }));
    settle();
    EXPECT_EQ(nav().openModals(), 0);
    EXPECT_EQ(nav().currentRoute(), QStringLiteral("QuranFreeRecitationScreen"));
}

// Builds a session with today ayahs of surah 18 entered for its day. summaryOf(10, 9, false) lists
// 18:1 to 18:9, leaves goalReached false since 9 is less than 10, and sets no position;
// summaryOf(10, 10, true) reaches the goal and stands at ayah 10. With withPlace, today must be at
// least 1, because it also serves as the position's ayah.
QuranSessionSummary summaryOf(int goal, int today, bool withPlace)
{
    QuranSessionSummary summary;
    summary.ayahsRead = 6;
    summary.seconds = 754;
    summary.endedAt = QDateTime(QDate(2026, 3, 3), QTime(20, 15));
    summary.progress.dailyGoal = goal;
    QuranReadingDay day;
    for (int ayah = 1; ayah <= today; ++ayah)
        day.ayahs.append(QStringLiteral("18:%1").arg(ayah));
    day.goalReached = today >= goal;
    // This key names the same day as endedAt, and the two have to change together. The day before
    // is entered as well, with no ayahs.
    summary.progress.days.insert(QStringLiteral("2026-03-03"), day);
    summary.progress.days.insert(QStringLiteral("2026-03-02"), QuranReadingDay{{}, 0, true});
    if (withPlace)
        summary.progress.position = QuranReadingPosition{18, today, 293, QStringLiteral("Al-Kahf")};
    return summary;
}

TEST_F(QuranScreensTest, TheSummaryAnswersTrueToGoBackFalseToKeepReadingAndNothingOnSystemBack)
{
    // The summary is pushed on top of this page, so each case has a page to go back to.
    open(QStringLiteral("QuranTranslationScreen"));
    const struct {
        const char *button; // null: the system back
        // Empty means that the page closes without an answer, which is not the same as answering
        // false.
        std::optional<QVariant> answer;
    } cases[] = {{"quranBackToQuran", QVariant(true)},
                 {"quranKeepReading", QVariant(false)},
                 {"quranHeaderBack", QVariant(false)},
                 {nullptr, std::nullopt}};
    bool first = true;
    for (const auto &row : cases) {
        // Declared before watching and so destroyed after it: the pointer given to keepAnswer
        // stays good for as long as the task lives.
        std::optional<PhoneNavigator::Result> answer;
        // The first round shows a reached goal, 10 of 10 with a place; the later ones show 9 of 10
        // without one. first is cleared only after the checks below have used it too.
        const QVariantMap args{{QStringLiteral("summary"), QVariant::fromValue(summaryOf(10, first ? 10 : 9, first))}};
        QCoro::Task<> watching = keepAnswer(nav().push(QStringLiteral("QuranSessionCompleteScreen"), args), &answer);
        settle();
        if (first) {
            EXPECT_EQ(item(QStringLiteral("quranSessionHeroPill"))->property("label").toString(),
                      QStringLiteral("DAILY GOAL REACHED"));
            shots(QStringLiteral("quran-session-reached"));
        } else if (row.button && QByteArray(row.button) == "quranKeepReading") {
            EXPECT_EQ(item(QStringLiteral("quranSessionCardPill"))->property("label").toString(),
                      QStringLiteral("In progress"));
            shots(QStringLiteral("quran-session-in-progress"));
        }
        first = false;
        if (row.button)
            click(QString::fromUtf8(row.button));
        else
            nav().back();
        settle();
        // The answer comes through the event loop, maybe after the page has gone, so it is waited
        // for. The ASSERT keeps the next line from reading an empty optional.
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); })) << (row.button ? row.button : "back");
        EXPECT_EQ(*answer, row.answer) << (row.button ? row.button : "back");
    }
}

// The kit alone.
class QuranKitViewsTest : public QuranViewTest {
protected:
    QQuickItem *item(const char *name) const { return harness.find(QString::fromUtf8(name)); }
};

TEST_F(QuranKitViewsTest, TheComponentsIgnoreWhatTheyCannotDoAndReportEveryTap)
{
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/QuranKitProbe.qml")), {}, {390, 600}))
        << harness.errors().join('\n').toStdString();
    QObject *root = harness.rootItem();

    QQuickItem *idle = item("idleButton");
    EXPECT_DOUBLE_EQ(QuickViewHarness::itemBelow(idle, QStringLiteral("quranIconButtonIcon"))->opacity(), 0.4);
    // Takes the pointer off the button first, so the tooltip seen further down is brought up by
    // the later hover and is not left over.
    harness.hover(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([idle] { return !idle->property("tooltipShown").toBool(); }));
    harness.click(idle);
    harness.hover(idle);
    EXPECT_TRUE(QTest::qWaitFor([idle] { return idle->property("tooltipShown").toBool(); })) << "faded, yet it tells";
    EXPECT_DOUBLE_EQ(QuickViewHarness::itemBelow(item("activeButton"), QStringLiteral("quranIconButtonIcon"))->opacity(),
                     1.0);
    harness.click(item("activeButton"));
    EXPECT_EQ(root->property("activeTaps").toInt(), 1);

    // The press is swallowed and the spinner stands in for the label. Both items stay in the tree,
    // so each can be asked whether it is visible.
    QQuickItem *loading = item("loadingButton");
    harness.click(loading);
    EXPECT_EQ(root->property("loadingPresses").toInt(), 0);
    EXPECT_TRUE(QuickViewHarness::itemBelow(loading, QStringLiteral("quranButtonSpinner"))->isVisible());
    EXPECT_FALSE(QuickViewHarness::itemBelow(loading, QStringLiteral("quranButtonLabel"))->isVisible());

    QQuickItem *player = item("busyPlayer");
    EXPECT_TRUE(QuickViewHarness::itemBelow(player, QStringLiteral("quranMiniPlayerSpinner"))->isVisible());
    EXPECT_FALSE(QuickViewHarness::itemBelow(player, QStringLiteral("quranMiniPlayerPause"))->isVisible());
    EXPECT_FALSE(QuickViewHarness::itemBelow(player, QStringLiteral("quranMiniPlayerPlay"))->isVisible());

    // Mushaf is reported as true and verse as false. The probe keeps the reports in tap order, so
    // a swallowed tap would leave the list short.
    harness.click(QuickViewHarness::itemBelow(item("modeTabs"), QStringLiteral("modeTabsMushaf")));
    harness.click(QuickViewHarness::itemBelow(item("modeTabs"), QStringLiteral("modeTabsVerse")));
    EXPECT_EQ(root->property("modeChanges").toList(), (QVariantList{true, false})) << "the current one too";
}

TEST_F(QuranKitViewsTest, QuranTextIsScaledOnceByItsOwnFactor)
{
    ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/QuranKitProbe.qml")), {}, {390, 600}))
        << harness.errors().join('\n').toStdString();
    providers.themeProvider()->setFontScale(1.0);
    EXPECT_DOUBLE_EQ(textPixelSize(item("kitText")), 17.5);
    EXPECT_DOUBLE_EQ(textPixelSize(item("quranText")), 17.5) << "1.25 times 14, not 1.25 times 1.25 times 14";
    // At 0.8 the factor is 0.8 times 1.25, which is 1, so the text has its plain 14 pixels. A
    // factor of 1 looks the same applied once or twice; double scaling shows in the check at 1.0,
    // where it would give 21.875.
    providers.themeProvider()->setFontScale(0.8);
    EXPECT_DOUBLE_EQ(textPixelSize(item("quranText")), 14);
}

TEST_F(QuranKitViewsTest, TheGalleryShowsEveryComponentInBothBrightnesses)
{
    ASSERT_TRUE(harness.load(QUrl(QStringLiteral("qrc:/Miqvera/ui/features/quran/views/kit/QuranKitGallery.qml")), {},
                             {390, 844}))
        << harness.errors().join('\n').toStdString();
    // The callback sets the brightness before each picture is taken. The light picture's path
    // comes first and the dark one's second, and the two images below rely on that order.
    const QStringList shots = harness.saveThemeShots(QStringLiteral("quran-kit"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    ASSERT_EQ(shots.size(), 2);
    const QImage light(shots[0]);
    const QImage dark(shots[1]);
    // This pixel near the corner stands for the bare page, so the gallery has to keep its
    // components clear of it.
    EXPECT_EQ(light.pixelColor(2, 2), providers.themeProvider()->colorsFor(false).background);
    EXPECT_EQ(dark.pixelColor(2, 2), providers.themeProvider()->colorsFor(true).background);
}

// The labels the kit draws on the theme's primary fill (the button, the
// chosen segment, a filled pill) read at 4.5:1 in every theme and brightness,
// the night palettes' light primaries included.
TEST_F(QuranKitViewsTest, LabelsOnThePrimaryFillReadInEveryThemeAndBrightness)
{
    ASSERT_TRUE(harness.load(QUrl(QStringLiteral("qrc:/Miqvera/ui/features/quran/views/kit/QuranKitGallery.qml")), {},
                             {390, 844}))
        << harness.errors().join('\n').toStdString();
    QList<QQuickItem *> onPrimary;
    // Walks the visual tree through childItems(), which also holds items made by repeaters. Object
    // names can repeat in the gallery, so the text narrows them to one button and one pill. The
    // lambda calls itself, hence the std::function.
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
        const QString text = at->property("text").toString();
        if ((at->objectName() == QLatin1String("quranButtonLabel") && text == QLatin1String("Continue reading"))
            || (at->objectName() == QLatin1String("quranPillLabel") && text == QLatin1String("Complete")))
            onPrimary.append(at);
        for (QQuickItem *child : at->childItems())
            collect(child);
    };
    collect(harness.rootItem());
    // Without this the test could pass with nothing checked, for example after a label's text
    // changed in the gallery.
    ASSERT_EQ(onPrimary.size(), 2);
    ThemeProvider &theme = *providers.themeProvider();
    for (const AppTheme &colors : AppThemes::all()) {
        // Theme and brightness are both set before the fill and the inks are read, since the
        // labels' colours follow them. The same two label items serve for every theme.
        theme.setColorThemeById(colors.id);
        for (const bool dark : {false, true}) {
            theme.setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
            const QColor fill = theme.colors().primary;
            for (QQuickItem *label : onPrimary) {
                const QColor ink = label->property("color").value<QColor>();
                EXPECT_GE(ColorMath::contrast(ink, fill), ColorMath::kReadableContrast)
                    << colors.id.toStdString() << (dark ? " dark: " : " light: ")
                    << label->property("text").toString().toStdString() << " in " << ink.name().toStdString()
                    << " on " << fill.name().toStdString();
            }
        }
    }
}

} // namespace

#include "quran_screens_test.moc"

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(QuranScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    fixture.ready();
    // The steps build on each other in this order: the juz step only taps a tab on the home that
    // the step before it opened, while each summary step replaces the page.
    sweep({
        {"QuranSurahListScreen-surahs", [this] {
             openHome();
             waitLoaded();
         }},
        {"QuranSurahListScreen-juz", [this] { click(QStringLiteral("quranTabJuz")); }},
        {"QuranSessionCompleteScreen-reached", [this] { openSummary(summaryOf(10, 10, true)); }},
        {"QuranSessionCompleteScreen-in-progress", [this] { openSummary(summaryOf(10, 9, false)); }},
    });
}
