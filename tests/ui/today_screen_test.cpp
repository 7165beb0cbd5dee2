/*
 * Shows the Today page at a fixed moment and checks its texts, its layout at several window and
 * text sizes, its keyboard focus and its messages when a day cannot be had. The fixture supplies
 * the model, and show() puts the page's presenter on the same clock, so times and countdown are
 * exact. A failed assertion in show() ends only show(), which is why the tests look at
 * HasFatalFailure() before they touch the page. Preferences and fetch errors are set before
 * show(), or followed by another load.
 */
#include <QFontMetricsF>
#include <QAccessible>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "../unit/prayer/scoped_time_zone.h"
#include "backend/backend_errors.h"
#include "checkout_path.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "desktop_view_assets.h"
#include "keyboard_focus.h"
#include "next_frame.h"
#include "providers/desktop_theme_provider.h"
#include "quick_view_harness.h"
#include "recording_desktop_dialogs.h"
#include "task_wait.h"
#include "text_sizes.h"
#include "today_model_fixture.h"
#include "ui/core/desktop_type.h"
#include "ui/core/high_latitude_note.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/view_models/today_presenter.h"

namespace {

// On a Friday the midday prayer is shown as Jummah, which several expectations below rely on.
const QDate kFriday(2026, 3, 6);

class TodayScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The root providers, the assets and the clock setting are in place before show() loads a
        // page that reads them.
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        // With false the times come in the 12-hour form the tests expect, such as 1:05 PM.
        runTask(DesktopClock::set(false));
    }
    void TearDown() override
    {
        // The text scale is shared by the whole process, so a test that enlarged it must not pass
        // it on to the next.
        DesktopTextScale::instance().setTextScale(1.0);
        RootProviders::setCurrent(nullptr);
    }

    // The page over the fixture's model at that moment, its presenter on the same clock.
    void show(QDateTime now, QSize size)
    {
        // The order counts: the model must exist before it is handed to the page, and the
        // presenter can only be found, and given the fixture's clock, once the page is loaded.
        fixture.start(now);
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/TodayScreenProbe.qml")),
                                 {{"viewModel", QVariant::fromValue<QObject *>(fixture.model.get())}}, size))
            << harness.errors().join('\n').toStdString();
        presenter = harness.rootItem()->findChild<TodayPresenter *>("todayPresenter");
        ASSERT_NE(presenter, nullptr);
        presenter->setClock(&fixture.time);
        EXPECT_TRUE(waitForNextFrame(harness.window()));
    }
    QQuickItem *find(const char *name) { return QuickViewHarness::itemBelow(harness.rootItem(), QString::fromLatin1(name)); }
    QString text(const char *name)
    {
        // A missing item is recorded as a failure and read as an empty text, so the test can go
        // on.
        QQuickItem *item = find(name);
        EXPECT_NE(item, nullptr) << name;
        return item ? item->property("text").toString() : QString();
    }
    // The countdown as its figures show it, one delegate each.
    QString countdown()
    {
        QQuickItem *row = find("countdownText");
        EXPECT_NE(row, nullptr);
        QString shown;
        for (QQuickItem *figure : row ? row->childItems() : QList<QQuickItem *>())
            shown += figure->property("glyph").toString();
        return shown;
    }
    bool shown(const char *name)
    {
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }
    QStringList shots(const QString &name)
    {
        // Saves the page once in the light and once in the dark theme, hence the two files the
        // tests count.
        return harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
    }

    // The order of these members matters. The zone is set before the fixture is built and restored
    // after it is gone, and the harness, declared after the model and the providers, is destroyed
    // before them, so the page does not outlive what it shows.
    ScopedTimeZone zone{"Asia/Colombo"};
    TodayModelFixture fixture;
    RootProviders providers;
    QuickViewHarness harness;
    TodayPresenter *presenter = nullptr;
};

} // namespace

TEST_F(TodayScreenTest, AsrOnAFridayInAWideWindow)
{
    show(QDateTime(kFriday, QTime(15, 43)), {1280, 820});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(text("todayDate"), "Friday, 6 March 2026");
    // Asr is at 3:16 PM, and from there to 15:43 are 27 minutes.
    EXPECT_EQ(text("statusText"), "Asr now · began 27m ago");
    EXPECT_TRUE(shown("liveDot"));
    EXPECT_EQ(text("nextName"), "Maghrib");
    EXPECT_TRUE(shown("nextArabicName"));
    // Maghrib is at 5:48 PM: 17:48 less 15:43 leaves two hours and five minutes.
    EXPECT_EQ(countdown(), "02:05:00");
    EXPECT_EQ(text("progressStart"), "Asr 3:16");
    EXPECT_TRUE(shown("infoRow"));
    EXPECT_TRUE(shown("infoCard2"));
    // A window this high shows the whole page, so there is nothing to scroll.
    EXPECT_FALSE(find("todayScroller")->property("interactive").toBool());
    EXPECT_EQ(find("prayerCard1")->property("accessibleLabel").toString(), "Jummah at 1:05 PM");
    EXPECT_EQ(shots("today-asr-friday-1280").size(), 2);
}

TEST_F(TodayScreenTest, AsrOnAFridayInASmallWindow)
{
    show(QDateTime(kFriday, QTime(15, 43)), {900, 640});
    if (HasFatalFailure())
        return;
    // Too low for the information cards, and a hero under 700 wide keeps the Arabic name out.
    EXPECT_FALSE(shown("infoRow"));
    EXPECT_LT(find("todayHero")->width(), 900);
    EXPECT_EQ(countdown(), "02:05:00");
    EXPECT_EQ(shots("today-asr-friday-900").size(), 2);

    // Made lower with the page already up, so the scroller has to turn interactive on a resize and
    // not just on loading.
    EXPECT_TRUE(resizeAndWait(harness.window(), {900, 599}));
    EXPECT_TRUE(find("todayScroller")->property("interactive").toBool());
}

TEST_F(TodayScreenTest, TheRefreshButtonAndThePrayerCardsByKeyboard)
{
    using namespace keyboard_focus;
    // Low enough that the page scrolls: the focus brings each card into view.
    show(QDateTime(kFriday, QTime(15, 43)), {900, 560});
    if (HasFatalFailure())
        return;
    QQuickWindow *window = harness.window();
    window->requestActivate();
    // Key presses move the focus only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The name a screen reader gets, or an empty one when the item has no accessible interface.
    auto spoken = [](QQuickItem *item) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
        return node ? node->text(QAccessible::Name) : QString();
    };

    pressKey(window, Qt::Key_Tab);
    EXPECT_EQ(nameOf(focused(window)), "refreshPress");
    EXPECT_EQ(spoken(focused(window)), "Refresh prayer times");
    EXPECT_TRUE(ringShown(focused(window)));
    // Tab, then the arrows, along the cards; the arrows stop at the row's ends.
    const struct {
        Qt::Key key;
        int card;
    } walk[] = {{Qt::Key_Tab, 0}, {Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Tab, 3},
                {Qt::Key_Right, 4}, {Qt::Key_Right, 4}, {Qt::Key_Left, 3}};
    // Left on card 0 and Right on card 4 leave the focus where it is. Tab goes from card 2 to card
    // 3, so the row is not a single tab stop. The walk ends on card 3, Maghrib, which the lines
    // after it count on.
    for (const auto &step : walk) {
        pressKey(window, step.key);
        QQuickItem *item = focused(window);
        ASSERT_NE(item, nullptr);
        // The focus lies on an item inside the card, so it is the parent that carries the card's
        // name.
        EXPECT_EQ(nameOf(item->parentItem()), QStringLiteral("prayerCard%1").arg(step.card));
        EXPECT_TRUE(ringShown(item)) << step.card;
        EXPECT_TRUE(inView(item)) << step.card;
    }
    EXPECT_EQ(spoken(focused(window)), "Maghrib at 5:48 PM, next prayer");
    EXPECT_EQ(shots("today-focus-900").size(), 2);

    // Back to the refresh button, whose Return reloads the day.
    for (int i = 0; i < 4; ++i)
        pressKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
    // From card 3, four steps back pass cards 2, 1 and 0 and end on the button.
    EXPECT_EQ(nameOf(focused(window)), "refreshPress");
    EXPECT_TRUE(inView(focused(window)));
    // A fetch that does not come back holds the loading state, which could otherwise be over
    // before it is looked at.
    fixture.fetchHangs = true;
    pressKey(window, Qt::Key_Return);
    EXPECT_TRUE(fixture.model->loading());
    EXPECT_FALSE(presenter->refreshEnabled());
}

TEST_F(TodayScreenTest, NeedsCityAndTryAgain)
{
    // Removed before the model starts, so its first load already lacks a city.
    fixture.preferences->remove("user_city");
    show(QDateTime(kFriday, QTime(10, 0)), {1000, 700});
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(shown("todayMessage"));
    EXPECT_FALSE(shown("todayScroller"));
    EXPECT_EQ(text("todayMessageText"), "Choose your city in Preferences.");
    EXPECT_EQ(shots("today-needs-city").size(), 2);

    // Once the city is there, "Try again" loads the day: the spinner while
    // it comes (the message gone), then the day (the spinner gone).
    fixture.preferences->setString("user_city", "Colombo");
    // Keeps the spinner up long enough to be seen.
    fixture.fetchHangs = true;
    harness.click(find("tryAgainButton"));
    QTRY_VERIFY(shown("todaySpinner"));
    EXPECT_FALSE(shown("todayMessage"));
    fixture.fetchHangs = false;
    // Loads once more, now that the fetch no longer hangs.
    fixture.model->load();
    QTRY_VERIFY(shown("todayScroller"));
    EXPECT_FALSE(shown("todaySpinner"));
    // At ten on a Friday morning the next prayer is the midday one.
    EXPECT_EQ(text("nextName"), "Jummah");
}

TEST_F(TodayScreenTest, ATextSizeChangeReachesEveryTextAtOnce)
{
    show(QDateTime(kFriday, QTime(15, 43)), {1280, 820});
    if (HasFatalFailure())
        return;
    const auto before = textSizesBelow(harness.rootItem());
    // Without this, a search that found no texts would let the loop below pass with nothing
    // compared.
    ASSERT_GT(before.size(), 30);
    // No frame is awaited after this: the sizes have to follow within the call itself.
    DesktopTextScale::instance().setTextScale(1.25);
    for (const auto &[text, size] : before) {
        ASSERT_TRUE(text);
        // The next prayer's name is sized by the hero's height, which the taller cards take from.
        if (text->objectName() == "nextName" || text->objectName() == "nextArabicName")
            continue;
        EXPECT_NEAR(textPixelSize(text), size * 1.25, 0.01)
            << text->objectName().toStdString() << " " << text->property("text").toString().toStdString();
    }
    EXPECT_EQ(shots("today-asr-friday-1280-largest-text").size(), 2);
}

TEST_F(TodayScreenTest, PrayerCardsFitTheirTextAtEveryTextSize)
{
    show(QDateTime(kFriday, QTime(15, 43)), {1280, 820});
    if (HasFatalFailure())
        return;
    // The order is used below: indexes 3 and 4, the time and the meridiem, are the one pair that
    // is not held apart.
    const char *parts[] = {"cardTopRow", "cardName", "cardArabic", "cardTime", "cardMeridiem"};
    for (const double scale : {1.0, 1.125, 1.25, 1.5}) {
        DesktopTextScale::instance().setTextScale(scale);
        // The cards are laid out anew for the scale before they are measured.
        EXPECT_TRUE(waitForNextFrame(harness.window()));
        for (int i = 0; i < 5; ++i) {
            QQuickItem *card = find(qPrintable(QStringLiteral("prayerCard%1").arg(i)));
            ASSERT_TRUE(card);
            const std::string where = "card " + std::to_string(i) + " at " + std::to_string(scale);
            // The Arabic line holds the face's whole height, not only its nominal size.
            QQuickItem *arabic = QuickViewHarness::itemBelow(card, "cardArabic");
            ASSERT_TRUE(arabic);
            const QFontMetricsF face(arabic->property("font").value<QFont>());
            // The hundredth of a pixel allows for rounding.
            EXPECT_GE(arabic->height() + 0.01, face.ascent() + face.descent()) << where;

            QList<QRectF> rects;
            for (const char *part : parts) {
                QQuickItem *item = QuickViewHarness::itemBelow(card, part);
                ASSERT_TRUE(item) << part;
                // Mapped into the card's coordinates, so that parts with different parents can be
                // compared with each other and with the card's bounds.
                rects << item->mapRectToItem(card, QRectF(0, 0, item->width(), item->height()));
                EXPECT_TRUE(QRectF(0, 0, card->width(), card->height()).contains(rects.constLast()))
                    << where << " " << part;
            }
            // The meridiem shares the time's line; every other pair stands apart.
            for (qsizetype a = 0; a < rects.size(); ++a)
                for (qsizetype b = a + 1; b < rects.size(); ++b)
                    if (!(a == 3 && b == 4)) {
                        // Five parts make ten pairs, of which nine are checked here.
                        EXPECT_FALSE(rects[a].intersects(rects[b])) << where << " " << parts[a] << " " << parts[b];
                    }
        }
    }
}

TEST_F(TodayScreenTest, TheSunKeepsOffTheHerosTexts)
{
    show(QDateTime(kFriday, QTime(15, 43)), {1048, 820});
    if (HasFatalFailure())
        return;
    // The pages of windows 1280 and 940 wide, beside the sidebar.
    for (const QSize size : {QSize(1048, 820), QSize(708, 700), QSize(708, 620)}) {
        // The sidebar takes 232: 1280 less 232 is 1048, and 940 less 232 is 708.
        EXPECT_TRUE(resizeAndWait(harness.window(), size));
        QQuickItem *hero = find("todayHero");
        const QRectF orb = hero->property("orbRect").toRectF();
        // An empty rectangle intersects nothing, so without this the checks below would pass even
        // with no sun there.
        ASSERT_FALSE(orb.isEmpty());
        for (const char *name : {"statusPill", "nextEyebrow", "nextName", "nextArabicName", "beginsText",
                                 "countdownPanel", "heroFacts"}) {
            QQuickItem *item = find(name);
            ASSERT_TRUE(item) << name;
            // The Arabic name, for one, is left out of a narrow hero, and a hidden item covers
            // nothing.
            if (!item->isVisible())
                continue;
            // What the text covers: a text its line, the facts their flow.
            const QRectF covered = item->inherits("QQuickText")
                                       ? QRectF(0, 0, std::min(item->width(), item->implicitWidth()), item->height())
                                   : item->inherits("QQuickFlow") ? item->childrenRect()
                                                                  : QRectF(0, 0, item->width(), item->height());
            // A text item 400 wide whose line needs 150 counts as 150 from its left edge, so its
            // empty rest may lie under the sun. The sun's rectangle is taken in the hero's
            // coordinates, hence the mapping.
            const QRectF rect = item->mapRectToItem(hero, covered);
            EXPECT_FALSE(orb.intersects(rect)) << size.width() << " " << name;
        }
    }
    EXPECT_EQ(shots("today-asr-friday-708").size(), 2);
}

TEST_F(TodayScreenTest, DaysThatCannotBeHadSayWhatToDo)
{
    // No times at the place: the method selection beside "Try again".
    fixture.preferences->setString("user_city", QString::fromUtf8("Troms\u00f8"));
    fixture.preferences->setString("user_country", "Norway");
    // Set before show(), so the very first load fails with it.
    fixture.fetchError = std::make_exception_ptr(PrayerTimeError("polar night"));
    show(QDateTime(QDate(2026, 12, 15), QTime(10, 0)), {1000, 700});
    if (HasFatalFailure())
        return;
    auto dialogs = std::make_shared<RecordingDesktopDialogs>();
    // The presenter exists only once the page is loaded, and the recorder has to be in place
    // before the button is clicked.
    presenter->setDialogs(dialogs);
    EXPECT_TRUE(shown("todayMessage"));
    EXPECT_TRUE(text("todayMessageText").startsWith("Your calculation method can\u2019t give prayer times for Troms"));
    EXPECT_TRUE(shown("changeMethodButton"));
    EXPECT_TRUE(shown("tryAgainButton"));
    EXPECT_EQ(shots("today-no-times-for-place").size(), 2);
    harness.click(find("changeMethodButton"));
    QTRY_COMPARE(dialogs->count("method"), 1);

    // A Sri Lanka place offline: its times need a connection; no method to change.
    fixture.preferences->setString("user_city", "Nallur");
    fixture.preferences->setString("user_country", "Sri Lanka");
    // Another kind of error at another place: this one asks for a connection, where the one above
    // offered a change of method.
    fixture.fetchError = std::make_exception_ptr(BackendNetworkError("connection refused"));
    // The page is already up, so the new place and error take effect with a reload.
    fixture.reload();
    // The button's going shows that the new message has replaced the old one, so the lines after
    // it can read the page without waiting.
    QTRY_VERIFY(!shown("changeMethodButton"));
    EXPECT_TRUE(text("todayMessageText").contains("need a connection"));
    EXPECT_TRUE(shown("tryAgainButton"));
    EXPECT_EQ(shots("today-needs-connection").size(), 2);
}

// Tromsø in the polar night: the day's times, and one line under the date
// saying which rule gave them.
TEST_F(TodayScreenTest, APolarNightDaySaysItsTimesFollowTheNearestLatitude)
{
    // Laid over the fixture's Colombo zone for this test's body, since the place and its times are
    // Norwegian.
    ScopedTimeZone oslo("Europe/Oslo");
    fixture.preferences->setString("user_city", QString::fromUtf8("Troms\u00f8"));
    fixture.preferences->setString("user_country", "Norway");
    // The day is worked out by the real calculator for a latitude of 69.6496, where the sun stays
    // down in mid-December, so the rule under test does apply. It is set before show(), which
    // starts the model.
    fixture.dayOf = [](QDate date) {
        return PrayerTimeCalculator::calculatePrayerTimes(QString::fromUtf8("Troms\u00f8"), date, 69.6496, 18.957, 3);
    };
    show(QDateTime(QDate(2026, 12, 15), QTime(10, 30)), {1280, 820});
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(shown("todayHero"));
    EXPECT_TRUE(shown("todayRuleNote"));
    // Compared with the shared note for that rule, so a change in its wording does not break the
    // test but a note for another rule does.
    EXPECT_EQ(text("todayRuleNote"), highLatitudeNote(kNearestLatitudeRule));
    EXPECT_EQ(shots("today-polar-night-1280").size(), 2);
    DesktopTextScale::instance().setTextScale(1.25);
    EXPECT_TRUE(waitForNextFrame(harness.window()));
    EXPECT_EQ(shots("today-polar-night-1280-largest-text").size(), 2);
}
