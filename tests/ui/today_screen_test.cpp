#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "../unit/prayer/scoped_time_zone.h"
#include "app/root_providers.h"
#include "desktop_view_assets.h"
#include "providers/desktop_theme_provider.h"
#include "quick_view_harness.h"
#include "task_wait.h"
#include "today_model_fixture.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/view_models/today_presenter.h"

namespace {

const QDate kFriday(2026, 3, 6);

class TodayScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        RootProviders::setCurrent(&providers);
        useDesktopAssets(*harness.window()->engine());
        runTask(DesktopClock::set(false));
    }
    void TearDown() override { RootProviders::setCurrent(nullptr); }

    // The page over the fixture's model at that moment, its presenter on the same clock.
    void show(QDateTime now, QSize size)
    {
        fixture.start(now);
        ASSERT_TRUE(harness.load(QUrl::fromLocalFile(QStringLiteral(UI_TEST_DATA "/TodayScreenProbe.qml")),
                                 {{"viewModel", QVariant::fromValue<QObject *>(fixture.model.get())}}, size))
            << harness.errors().join('\n').toStdString();
        presenter = harness.rootItem()->findChild<TodayPresenter *>("todayPresenter");
        ASSERT_NE(presenter, nullptr);
        presenter->setClock(&fixture.time);
        QTest::qWait(50);
    }
    QQuickItem *find(const char *name) { return QuickViewHarness::itemBelow(harness.rootItem(), QString::fromLatin1(name)); }
    QString text(const char *name)
    {
        QQuickItem *item = find(name);
        EXPECT_NE(item, nullptr) << name;
        return item ? item->property("text").toString() : QString();
    }
    bool shown(const char *name)
    {
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }
    QStringList shots(const QString &name)
    {
        return harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
    }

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
    EXPECT_EQ(text("statusText"), "Asr now · began 27m ago");
    EXPECT_TRUE(shown("liveDot"));
    EXPECT_EQ(text("nextName"), "Maghrib");
    EXPECT_TRUE(shown("nextArabicName"));
    EXPECT_EQ(text("countdownText"), "02:05:00");
    EXPECT_EQ(text("progressStart"), "Asr 3:16");
    EXPECT_TRUE(shown("infoRow"));
    EXPECT_TRUE(shown("infoCard2"));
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
    EXPECT_EQ(text("countdownText"), "02:05:00");
    EXPECT_EQ(shots("today-asr-friday-900").size(), 2);

    harness.window()->resize(900, 599);
    QTest::qWait(50);
    EXPECT_TRUE(find("todayScroller")->property("interactive").toBool());
}

TEST_F(TodayScreenTest, NeedsCityAndTryAgain)
{
    fixture.preferences->remove("user_city");
    show(QDateTime(kFriday, QTime(10, 0)), {1000, 700});
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(shown("todayMessage"));
    EXPECT_FALSE(shown("todayScroller"));
    EXPECT_EQ(text("todayMessageText"), "Choose your city in Preferences.");
    EXPECT_EQ(shots("today-needs-city").size(), 2);

    // Once the city is there, "Try again" loads the day.
    fixture.preferences->setString("user_city", "Colombo");
    harness.click(find("tryAgainButton"));
    QTRY_VERIFY(shown("todayScroller"));
    EXPECT_EQ(text("nextName"), "Jummah");
}
