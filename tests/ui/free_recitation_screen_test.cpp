#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/quran_audio_player.h"
#include "phone_screen_test.h"
#include "quran/fake_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "quran/scripted_quran_repository.h"
#include "ui/features/free_recitation/view_models/free_recitation_model.h"

namespace {

// Free recitation in the phone's navigator over the fixture pack, a
// scripted recitation service, a record of its own and a silent player.
class FreeRecitationScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        sl.registerLazySingleton<QuranRepository>([this]() { return quran; });
        sl.registerLazySingleton<QuranReadingRepository>([this]() { return reading; });
        sl.registerFactory<QuranAudioPlayer>([this]() { return std::make_shared<QuranAudioPlayer>(backend); });
    }

    void openSurah(int chapter, const QString &name)
    {
        const QVariantMap args{{QStringLiteral("surahName"), name},
                               {QStringLiteral("chapter"), chapter},
                               {QStringLiteral("ayah"), 1}};
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(QStringLiteral("QuranFreeRecitationScreen"), args, PageTransitions::Instant)));
        settle();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !model()->loading(); }));
        QTest::qWait(100);
    }
    FreeRecitationModel *model() const
    {
        return nav().currentPage()->property("model").value<FreeRecitationModel *>();
    }
    // Anywhere in the window's items, the sheets and the list's cards included.
    QQuickItem *anywhere(const QString &name) const
    {
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    void tap(const QString &name)
    {
        QQuickItem *target = anywhere(name);
        ASSERT_TRUE(target) << name.toStdString();
        harness.click(target);
        settle(350);
    }

    InstalledQuranFixture fixture;
    std::shared_ptr<ScriptedQuranRepository> quran = std::make_shared<ScriptedQuranRepository>(fixture.pack);
    std::shared_ptr<QuranReadingRepository> reading =
        std::make_shared<QuranReadingRepository>(std::make_shared<QuranReadingLocalStorage>(), SystemClock::instance());
    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
};

TEST_F(FreeRecitationScreenTest, TheRecitedCardIsHighlightedWithItsWordsRightToLeft)
{
    fixture.ready();
    openSurah(1, QStringLiteral("Al-Fatihah"));
    ASSERT_TRUE(shown(QStringLiteral("freeRecitationList")));
    EXPECT_FALSE(shown(QStringLiteral("freeRecitationSpinner")));
    EXPECT_EQ(text(QStringLiteral("quranHeaderSubtitle")), QStringLiteral("Free recitation · No goal or streak"));
    EXPECT_EQ(text(QStringLiteral("freeRecitationReciterName")), QStringLiteral("Mishary Alafasy"));

    QQuickItem *second = item(QStringLiteral("freeRecitationCard_1:2"));
    ASSERT_TRUE(second);
    const QColor idle = second->property("color").value<QColor>();
    harness.click(QuickViewHarness::itemBelow(second, QStringLiteral("freeRecitationPlayAyah")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return model()->playing(); }));
    QTest::qWait(400);
    EXPECT_EQ(model()->activeVerseKey(), QStringLiteral("1:2"));
    EXPECT_NE(second->property("color").value<QColor>(), idle) << "the recited card is tinted";
    EXPECT_TRUE(backend->calls.contains(QStringLiteral("seek 1000")));

    QQuickItem *words = QuickViewHarness::itemBelow(second, QStringLiteral("freeRecitationWords"));
    const QList<QQuickItem *> columns = words->childItems();
    ASSERT_GE(columns.size(), 3);
    EXPECT_GT(columns.at(0)->x(), columns.at(1)->x()) << "the first word is at the right";
    EXPECT_TRUE(shown(QStringLiteral("freeRecitationMeaning")));
    shots(QStringLiteral("free-recitation-playing"));
}

TEST_F(FreeRecitationScreenTest, TheReciterSheetGroupsTheRecitersAndSwitchesToTheChosenOne)
{
    fixture.ready();
    quran->reciters << ScriptedQuranRepository::reciter(10002, QStringLiteral("Chapter reciter"));
    quran->reciters.last().audioFolder = QStringLiteral("chapters/");
    quran->reciters.last().style = QStringLiteral("Murattal");
    openSurah(112, QStringLiteral("Al-Ikhlas"));
    tap(QStringLiteral("freeRecitationReciterButton"));
    ASSERT_EQ(nav().openModals(), 1);
    ASSERT_TRUE(anywhere(QStringLiteral("freeRecitationReciterSheet")));
    EXPECT_TRUE(anywhere(QStringLiteral("freeRecitationReciterSelected"))->isVisible());
    shots(QStringLiteral("free-recitation-reciters"));

    tap(QStringLiteral("freeRecitationReciter_9"));
    EXPECT_EQ(nav().openModals(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return text(QStringLiteral("freeRecitationReciterName")) == "Abdul Basit"; }));
    EXPECT_EQ(preferences.getInt(QStringLiteral("quran_selected_reciter_id")).value_or(0), 9);
}

TEST_F(FreeRecitationScreenTest, TheSettingsSheetHidesTheMeaningsOnTheCardsBehind)
{
    fixture.ready();
    openSurah(1, QStringLiteral("Al-Fatihah"));
    ASSERT_TRUE(shown(QStringLiteral("freeRecitationMeaning")));
    tap(QStringLiteral("freeRecitationSettingsButton"));
    ASSERT_EQ(nav().openModals(), 1);
    EXPECT_EQ(anywhere(QStringLiteral("freeRecitationSizeLabel"))->property("text").toString(), QStringLiteral("31"));
    shots(QStringLiteral("free-recitation-settings"));

    tap(QStringLiteral("freeRecitationMeaningsSwitch"));
    EXPECT_FALSE(model()->showWordMeanings());
    EXPECT_FALSE(shown(QStringLiteral("freeRecitationMeaning")));
    EXPECT_EQ(nav().openModals(), 1) << "the sheet stays open";
}

TEST_F(FreeRecitationScreenTest, TheErrorViewLoadsTheSurahAgain)
{
    openSurah(112, QStringLiteral("Al-Ikhlas"));
    ASSERT_TRUE(shown(QStringLiteral("freeRecitationRetry")));
    EXPECT_FALSE(shown(QStringLiteral("freeRecitationList")));
    EXPECT_FALSE(shown(QStringLiteral("freeRecitationPlayBar")));
    EXPECT_EQ(text(QStringLiteral("freeRecitationRetryLabel")), QStringLiteral("Could not open this surah. Please retry."));
    shots(QStringLiteral("free-recitation-error"));

    fixture.ready();
    tap(QStringLiteral("freeRecitationRetry"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("freeRecitationList")); }));
    EXPECT_TRUE(shown(QStringLiteral("freeRecitationPlayBar")));
}

} // namespace
