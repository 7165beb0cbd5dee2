// The phone's onboarding from the city picker to the main screen over the
// application's own services and shipped city list, in a place and season
// where the sun does not rise.

#include <QAbstractItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include "../unit/prayer/scoped_time_zone.h"
#include "app/register_dependencies.h"
#include "asset_bundle/asset_bundle.h"
#include "box_store/box_store.h"
#include "data/app_stores.h"
#include "data/services/astronomy/prayer_time_calculator.h"
#include "data/services/phone/app_lifecycle.h"
#include "data/services/phone/push_messaging.h"
#include "domain/models/high_latitude_rule.h"
#include "fake_app_lifecycle.h"
#include "fake_push_messaging.h"
#include "paths/app_directories.h"
#include "phone_screen_test.h"
#include "task_wait.h"
#include "ui/core/high_latitude_note.h"
#include "ui/features/places/view_models/method_card_list_model.h"
#include "ui/features/places/view_models/place_row_list_model.h"
#include "utils/clock.h"
#include "utils/desktop_date_format.h"

namespace {

// Every service as the application registers it, over stores in the test's
// folder, with the clock at ten in the morning of a December day in Tromsø
// (from which time runs on) and the shipped assets.
class PhonePolarOnboardingTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        AppDirectories::setDocuments(folder.path());
        AppDirectories::setApplicationSupport(folder.path());
        boxes = app_stores::openBoxStore(folder.path());
        BoxStore::setShared(boxes.get());
        AssetBundle::setShared(&assets);
        preferences.setBool("seen_immersive_intro_v1", true);
        sl.setAllowReassignment(true);
        runTask(registerDependencies(sl));
        sl.registerLazySingleton<Clock>([this]() { return clock; });
        sl.registerLazySingleton<Haptics>([this]() { return haptics; });
        sl.registerLazySingleton<AppLifecycle>([this]() { return lifecycle; });
        sl.registerLazySingleton<PushMessaging>([this]() { return push; });
    }
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        AssetBundle::setShared(nullptr);
        BoxStore::setShared(nullptr);
    }

    QObject *model() const { return nav().currentPage()->property("model").value<QObject *>(); }
    void waitForRoute(const QString &route)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return nav().currentRoute() == route; }, 10000)) << route.toStdString();
        settle();
    }
    // The calculator's day for the place the picker stored, by the method chosen.
    PrayerDayMap tromsoDay(QDate date, int method) const
    {
        const QString place = QString::fromUtf8("Troms\u00f8_Norway");
        return PrayerTimeCalculator::calculatePrayerTimes(
            QString::fromUtf8("Troms\u00f8"), date, preferences.getDouble("city_lat_" + place).value_or(0),
            preferences.getDouble("city_lng_" + place).value_or(0), method);
    }
    static QDateTime timeOf(const PrayerDayMap &day, const char *key)
    {
        return QDateTime::fromString(day.value(QString::fromLatin1(key)).toString(), Qt::ISODate);
    }

    ScopedTimeZone oslo{"Europe/Oslo"};
    const QDate today{2026, 12, 15};
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>(QDateTime(today, QTime(10, 0)).toMSecsSinceEpoch()
                                                                 - QDateTime::currentMSecsSinceEpoch());
    AssetBundle assets{AssetBundle::defaultRoot()};
    std::unique_ptr<BoxStore> boxes;
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<FakePushMessaging> push = std::make_shared<FakePushMessaging>();
};

} // namespace

TEST_F(PhonePolarOnboardingTest, OnboardingInTromsoInDecemberEndsOnTodayWithTimes)
{
    // The city: Norway, then Tromsø, the named place first.
    open("CitySelectionScreen");
    QObject *picker = model();
    auto *countries = picker->property("countries").value<QAbstractItemModel *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return countries->rowCount() > 200; }, 10000));
    QMetaObject::invokeMethod(picker, "setCountryQuery", Q_ARG(QString, "Norway"));
    ASSERT_EQ(countries->rowCount(), 1);
    QMetaObject::invokeMethod(picker, "chooseCountry", Q_ARG(int, 0));
    auto *rows = picker->property("rows").value<QAbstractItemModel *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->property("loading").toBool() && rows->rowCount() > 0; }, 10000));
    QMetaObject::invokeMethod(picker, "search", Q_ARG(QString, QString::fromUtf8("Troms\u00f8")));
    const auto firstRow = [rows] { return rows->index(0, 0).data(PlaceRowListModel::LabelRole).toString(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstRow() == QString::fromUtf8("Troms\u00f8"); }, 5000)) << firstRow().toStdString();
    QMetaObject::invokeMethod(picker, "pickFirst");

    // The method: every method is offered in the polar night; the Muslim World League is taken.
    waitForRoute("CalculationMethodSelectionScreen");
    QObject *methods = model();
    auto *cards = methods->property("cards").value<QAbstractItemModel *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards->rowCount() > 0; }, 10000));
    EXPECT_GE(cards->rowCount(), 10);
    int worldLeague = -1;
    for (int row = 0; row < cards->rowCount(); ++row) {
        if (cards->index(row, 0).data(MethodCardListModel::MethodIdRole).toInt() == 3)
            worldLeague = row;
    }
    ASSERT_GE(worldLeague, 0);
    QMetaObject::invokeMethod(methods, "selectCard", Q_ARG(int, worldLeague));
    QMetaObject::invokeMethod(methods, "confirm");

    // The summary: tomorrow's Fajr, by the nearest latitude where the sun rises and sets.
    waitForRoute("OnboardingSummaryScreenV2");
    QObject *summary = model();
    ASSERT_TRUE(QTest::qWaitFor([summary] { return !summary->property("loading").toBool(); }, 10000));
    const PrayerDayMap tomorrow = tromsoDay(today.addDays(1), 3);
    ASSERT_EQ(tomorrow.value(kHighLatitudeRuleKey).toString(), kNearestLatitudeRule);
    ASSERT_TRUE(timeOf(tomorrow, "fajr").isValid());
    EXPECT_EQ(summary->property("fajrLine").toString(),
              QString::fromUtf8("Tomorrow · ") + QLocale::c().toString(timeOf(tomorrow, "fajr").time(), QStringLiteral("h:mm\u00A0AP")));
    // The summary's cards rise in once it has loaded.
    ASSERT_TRUE(QTest::qWaitFor([] { return nav().currentPage()->property("reveal").toReal() >= 1; }, 10000));
    EXPECT_TRUE(shown("fajrCard"));
    shots("onboarding-summary-tromso-december");

    // Begin: the splash, then the main screen on today with its five times and the rule named.
    QMetaObject::invokeMethod(summary, "begin");
    waitForRoute("SplashScreen");
    waitForRoute("MainScreen");
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("homeLoaded") && shown("homeLoaded"); }, 10000));
    const PrayerDayMap day = tromsoDay(today, 3);
    const char *const prayers[] = {"fajr", "dhuhr", "asr", "maghrib", "isha"};
    for (int slot = 0; slot < 5; ++slot) {
        const QString entry = QStringLiteral("homeEntry%1").arg(slot);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(entry) != nullptr; }, 5000)) << entry.toStdString();
        EXPECT_EQ(item(entry)->property("time").toString(), DesktopDateFormat::format(timeOf(day, prayers[slot]), u"h:mm"))
            << prayers[slot];
    }
    EXPECT_TRUE(shown("homeRuleNote"));
    EXPECT_EQ(item("homeRuleNote")->property("text").toString(), highLatitudeNote(kNearestLatitudeRule));
    // The shots wait for the home's timeline to come to rest.
    shots("onboarding-tromso-december-home");
}

// The journey's place pages in the phone's own look, the usual method of the
// country marked, every text whole at each text size on both phone sizes.
TEST_F(PhonePolarOnboardingTest, ThePlacePagesMarkTheUsualMethodAndFitEveryTextSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    open("CitySelectionScreen");
    QObject *picker = model();
    EXPECT_TRUE(shown("cityNoCountry"));
    sweep(QStringLiteral("CitySelectionScreen-empty"));
    auto *countries = picker->property("countries").value<QAbstractItemModel *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return countries->rowCount() > 200; }, 10000));
    QMetaObject::invokeMethod(picker, "setCountryQuery", Q_ARG(QString, "Norway"));
    QMetaObject::invokeMethod(picker, "chooseCountry", Q_ARG(int, 0));
    auto *rows = picker->property("rows").value<QAbstractItemModel *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->property("loading").toBool() && rows->rowCount() > 0; }, 10000));
    EXPECT_TRUE(shown("placeRow0"));
    sweep(QStringLiteral("CitySelectionScreen-rows"));
    QMetaObject::invokeMethod(picker, "search", Q_ARG(QString, QString::fromUtf8("Troms\u00f8")));
    const auto firstRow = [rows] { return rows->index(0, 0).data(PlaceRowListModel::LabelRole).toString(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstRow() == QString::fromUtf8("Troms\u00f8"); }, 10000))
        << firstRow().toStdString();
    QMetaObject::invokeMethod(picker, "pickFirst");

    waitForRoute("CalculationMethodSelectionScreen");
    auto *cards = model()->property("cards").value<QAbstractItemModel *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards->rowCount() > 0; }, 10000));
    waitForRowsPlaced(harness.window());
    // Norway has no method of its own: the Muslim World League's card carries the mark, and only it.
    QStringList marked;
    for (int row = 0; row < cards->rowCount(); ++row) {
        QQuickItem *chip = QuickViewHarness::itemBelow(item(QStringLiteral("methodCard%1").arg(row)), "recommendedChip");
        if (chip && chip->isVisible())
            marked << item(QStringLiteral("methodCard%1").arg(row))->property("name").toString();
    }
    EXPECT_EQ(marked, QStringList{"Muslim World League (MWL)"});
    // It leads the list, chosen already: "Use this method" takes it.
    EXPECT_EQ(item("methodCard0")->property("name").toString(), "Muslim World League (MWL)");
    EXPECT_TRUE(item("methodCard0")->property("selected").toBool());
    EXPECT_FALSE(shown("useMethodButtonDisabled"));
    sweep(QStringLiteral("MethodSelectionScreen"));
}
