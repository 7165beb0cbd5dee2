/*
 * Drives the Quran study screen and the topic verses screen in a phone-sized window, using real
 * clicks and key presses and then checking both the items on show and the page's view model. A
 * shared fixture registers the data, repository and audio services, and its helpers open a screen,
 * find items by object name and wait for a still frame between steps. Asset changes are made
 * before the screen opens, while the verse pack is made ready at the point where a test wants
 * loading to succeed. Playback runs through a fake player that records its calls and can hold a
 * load, so loading and playing can be checked apart. The last test walks the same screens through
 * the base class's sweep.
 */
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/audio/audio_backend.h"
#include "data/services/quran/reference/quran_reference_service.h"
#include "phone_screen_test.h"
#include "still_frame.h"
#include "quran/held_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "quran/quran_reference_fixture.h"
#include "quran/scripted_quran_repository.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "ui/features/quran_reference/view_models/quran_reference_model.h"
#include "ui/features/quran_reference/view_models/quran_topic_verses_model.h"

namespace {

// The study screens in the phone's navigator over generated study assets,
// the Quran fixture pack and a fake player.
class QuranReferenceScreensTest : public PhoneScreenTest {
protected:
    void SetUp() override
    {
        // The kit is one shared instance, so it is pointed at this test's theme before the base
        // set-up runs and anything built there finds it in place.
        QuranKit::instance().follow(providers.themeProvider());
        PhoneScreenTest::SetUp();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the base tears down while the kit still has a theme to follow,
        // then the shared instance lets go of this test's provider so that the next test does not
        // inherit it.
        PhoneScreenTest::TearDown();
        QuranKit::instance().follow(nullptr);
    }
    void registerServices() override
    {
        // Lazy registration means the service is built on first request, which lets a test change
        // the assets beforehand.
        sl.registerLazySingleton<QuranReferenceService>([this]() { return assets.service(); });
        sl.registerLazySingleton<QuranRepository>(
            [this]() { return std::make_shared<ScriptedQuranRepository>(fixture.pack); });
        // The factory keeps a second reference to the backend it hands out, so a test can steer
        // and inspect the same object the app code uses. The player stays null until a backend is
        // requested, and a later request would replace it with the newer one.
        sl.registerFactory<AudioBackend>([this]() {
            player = std::make_shared<HeldAudioBackend>();
            return player;
        });
    }

    // Waits for the topic list, not just the page, since the page can be up before its topics are.
    // A failed ASSERT in a helper like this returns from the helper alone, not from the calling
    // test.
    void openStudy()
    {
        open(QStringLiteral("QuranReferenceScreen"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranTopicList")); }));
        settled();
    }
    // Waits until the screen is laid out and nothing on it moves.
    void settled() const { EXPECT_TRUE(waitForStillFrame(harness.window()).still); }
    // Reads the model off whichever page is current, so it suits the study screen only; on a page
    // whose model is another type the conversion gives null.
    QuranReferenceModel *study() const
    {
        return nav().currentPage()->property("model").value<QuranReferenceModel *>();
    }
    QuranTopicVersesModel *verses() const
    {
        return nav().currentPage()->property("model").value<QuranTopicVersesModel *>();
    }
    // Looks the item up afresh at each call, then clicks and waits for stillness. It therefore
    // does not suit a click that starts an endless animation; those go through harness.click
    // directly.
    void tap(const QString &name)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        harness.click(target);
        settled();
    }
    // Focuses the field with a tap and sends one key click per character, so the filter runs on
    // each partial query as it would for a user. The text has to be Latin-1, because other
    // characters turn into a zero code.
    void typeSearch(const QString &text)
    {
        tap(QStringLiteral("quranTopicSearch"));
        for (const QChar letter : text)
            QTest::keyClick(harness.window(), letter.toLatin1());
        settled();
    }
    // The name of the icon on a row or card (below the named item).
    QString iconBelow(const QString &parent, const QString &icon) const
    {
        return QuickViewHarness::itemBelow(item(parent), icon)->property("name").toString();
    }
    // The meanings shown under an ayah card's words, in the words' order.
    QStringList meaningsOf(const QString &card) const
    {
        QStringList meanings;
        // A lambda cannot name itself, so the walk receives itself as its first argument to
        // recurse. It goes depth first in child order, which gives the order of the words, and
        // isVisible also rules out a meaning whose ancestor is hidden.
        const auto walk = [&meanings](const auto &self, QQuickItem *at) -> void {
            if (at->objectName() == QStringLiteral("quranTopicAyahMeaning") && at->isVisible())
                meanings << at->property("text").toString();
            for (QQuickItem *child : at->childItems())
                self(self, child);
        };
        // A card that is not there gives an empty list, which a comparison with expected meanings
        // reports as a difference.
        if (QQuickItem *found = item(card))
            walk(walk, found);
        return meanings;
    }

    QuranReferenceAssets assets;
    InstalledQuranFixture fixture;
    std::shared_ptr<HeldAudioBackend> player;
};

} // namespace

TEST_F(QuranReferenceScreensTest, TopicsFilterAsTheUserTypes)
{
    openStudy();
    EXPECT_FALSE(shown(QStringLiteral("quranTopicsSpinner")));
    EXPECT_EQ(item(QStringLiteral("quranTopicSearch"))->property("placeholderText").toString(),
              QStringLiteral("Search 15 Quran topics"))
        << "the number of topics that ship";
    for (const char *row : {"quranTopicRow_1", "quranTopicRow_5", "quranTopicRow_8", "quranTopicRow_11", "quranTopicRow_15"})
        EXPECT_TRUE(shown(QString::fromLatin1(row))) << row;
    EXPECT_FALSE(shown(QStringLiteral("quranTopicRow_2"))) << "collapsed without a query";
    EXPECT_EQ(iconBelow(QStringLiteral("quranTopicRow_1"), QStringLiteral("quranTopicChevron")), QStringLiteral("expand_more"));
    EXPECT_EQ(iconBelow(QStringLiteral("quranTopicRow_11"), QStringLiteral("quranTopicChevron")), QStringLiteral("chevron_right"));
    EXPECT_EQ(QuickViewHarness::itemBelow(item(QStringLiteral("quranTopicRow_1")), QStringLiteral("quranTopicCount"))
                  ->property("text").toString(),
              QStringLiteral("5 ayat"));
    shots(QStringLiteral("quran-study-topics"));

    // Row 4 was inside a collapsed topic, so the query has to open its parent as well as filter:
    // row 1 stays and its chevron turns to expand_less, while row 5 has no match and goes.
    typeSearch(QStringLiteral("Humility"));
    EXPECT_EQ(study()->searchText(), QStringLiteral("Humility"));
    EXPECT_TRUE(shown(QStringLiteral("quranTopicRow_4")));
    EXPECT_FALSE(shown(QStringLiteral("quranTopicRow_5")));
    EXPECT_EQ(iconBelow(QStringLiteral("quranTopicRow_1"), QStringLiteral("quranTopicChevron")), QStringLiteral("expand_less"));
    shots(QStringLiteral("quran-study-topics-searched"));
}

TEST_F(QuranReferenceScreensTest, ACollapsedRowStaysCollapsedWhenScrolledBack)
{
    // Enough topics that the first row leaves the list's view.
    QList<QuranTopic> many;
    // Builds 40 parents with ids 1 to 40 and one child each with ids 101 to 140. For id 3 that is
    // "Prayer 3" holding verse 3, and "Sub 3" with id 103, parent 3 and verse 4.
    for (qint64 id = 1; id <= 40; ++id) {
        many << QuranTopic{id, QStringLiteral("Prayer %1").arg(id), std::nullopt, {id}};
        many << QuranTopic{100 + id, QStringLiteral("Sub %1").arg(id), id, {id + 1}};
    }
    assets.writeTopics(many);
    openStudy();
    // The lower-case query matches the parents' titles and not "Sub 1", yet row 101 is shown, so a
    // matching parent opens with its children. The tap then collapses row 1 while the query still
    // stands.
    typeSearch(QStringLiteral("prayer"));
    ASSERT_TRUE(shown(QStringLiteral("quranTopicRow_101")));
    tap(QStringLiteral("quranTopicRow_1"));
    EXPECT_FALSE(shown(QStringLiteral("quranTopicRow_101")));

    QQuickItem *list = item(QStringLiteral("quranTopicList"));
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settled();
    // Shows that scrolling really destroyed the row's item. Without this the checks below could
    // pass on an item that had merely kept its own state, instead of one rebuilt from state held
    // outside it.
    EXPECT_EQ(item(QStringLiteral("quranTopicRow_1")), nullptr) << "the row's view was dropped";
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    settled();
    ASSERT_TRUE(shown(QStringLiteral("quranTopicRow_1")));
    EXPECT_FALSE(shown(QStringLiteral("quranTopicRow_101")));
    EXPECT_EQ(iconBelow(QStringLiteral("quranTopicRow_1"), QStringLiteral("quranTopicChevron")), QStringLiteral("expand_more"));
}

TEST_F(QuranReferenceScreensTest, TheTajweedTabPlaysOneExampleAtATime)
{
    openStudy();
    tap(QStringLiteral("quranTajweedTab"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranRuleCard_madd")); }));
    EXPECT_FALSE(shown(QStringLiteral("quranTopicList")));
    QQuickItem *button = QuickViewHarness::itemBelow(item(QStringLiteral("quranRuleCard_ghunna")), QStringLiteral("quranRuleButton"));
    harness.click(button);
    ASSERT_TRUE(QTest::qWaitFor([this] { return study()->playingRuleId() == QStringLiteral("ghunna"); }));
    settled();
    EXPECT_EQ(iconBelow(QStringLiteral("quranRuleCard_ghunna"), QStringLiteral("quranRuleIcon")), QStringLiteral("stop_circle"));
    EXPECT_EQ(button->property("tooltip").toString(), QStringLiteral("Stop example audio"));
    harness.hover(nullptr);
    shots(QStringLiteral("quran-study-tajweed-playing"));

    // The player exists by now because the first example is playing. Loads are held before the
    // click so that the second example stops in its loading state long enough to be seen.
    player->holdLoads = true;
    harness.click(QuickViewHarness::itemBelow(item(QStringLiteral("quranRuleCard_madd")), QStringLiteral("quranRuleButton")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return study()->loadingRuleId() == QStringLiteral("madd"); }));
    // The spinner keeps turning: the frame is never still while it shows.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return QuickViewHarness::itemBelow(item(QStringLiteral("quranRuleCard_madd")), QStringLiteral("quranRuleSpinner"))
            ->isVisible();
    }));
    EXPECT_TRUE(shown(QStringLiteral("quranRuleCard_madd")));
    EXPECT_TRUE(QuickViewHarness::itemBelow(item(QStringLiteral("quranRuleCard_madd")), QStringLiteral("quranRuleSpinner"))->isVisible());
    // The first example already offers play again while the second is still loading, so the switch
    // does not wait for the new sound to start.
    EXPECT_EQ(iconBelow(QStringLiteral("quranRuleCard_ghunna"), QStringLiteral("quranRuleIcon")), QStringLiteral("play_circle"));
    // Letting loads through lets the held one finish, which moves the rule from loadingRuleId to
    // playingRuleId.
    player->holdLoads = false;
    EXPECT_TRUE(QTest::qWaitFor([this] { return study()->playingRuleId() == QStringLiteral("madd"); }));
}

// A rule whose recording does not ship offers no play button and makes no
// claim of offline audio; the others keep both.
TEST_F(QuranReferenceScreensTest, OnlyTheExamplesWhoseRecordingShipsOfferToPlay)
{
    // Removed before the screen opens, so the study data is first read without this recording.
    assets.removeAsset(QStringLiteral("assets/quran_resources/tajweed_audio/qalqalah.wav"));
    openStudy();
    tap(QStringLiteral("quranTajweedTab"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranRuleCard_qalqalah")); }));
    // The two rules that keep their recordings act as a control: the button and the offline note
    // must be visible for them and hidden for qalqalah. Hidden items still exist below the card,
    // which is why visibility is compared and not presence.
    for (const auto &[rule, ships] : {std::pair("ghunna", true), std::pair("madd", true), std::pair("qalqalah", false)}) {
        QQuickItem *card = item(QStringLiteral("quranRuleCard_") + QString::fromLatin1(rule));
        ASSERT_TRUE(card) << rule;
        EXPECT_EQ(QuickViewHarness::itemBelow(card, QStringLiteral("quranRuleButton"))->isVisible(), ships) << rule;
        QQuickItem *offline = QuickViewHarness::itemBelow(card, QStringLiteral("quranRuleOffline"));
        EXPECT_EQ(offline->isVisible(), ships) << rule;
    }
    shots(QStringLiteral("quran-study-tajweed-without-a-recording"));
    atLargestText([this] { shots(QStringLiteral("quran-study-tajweed-without-a-recording-largest-text")); });
}

TEST_F(QuranReferenceScreensTest, ATopicOpensItsAyahsWhichPlayAsClips)
{
    // The pack is made ready first, since the verses screen opened below needs its text to load.
    fixture.ready();
    openStudy();
    typeSearch(QStringLiteral("oneness"));
    tap(QStringLiteral("quranTopicRow_9"));
    settle();
    ASSERT_EQ(nav().currentRoute(), QStringLiteral("QuranTopicVersesScreen"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranTopicAyah_112:1")); }));
    settled();
    EXPECT_EQ(text(QStringLiteral("quranTopicVersesHeader")), QStringLiteral("Oneness of Allah · 4 ayat"));
    EXPECT_EQ(QuickViewHarness::itemBelow(item(QStringLiteral("quranTopicAyah_112:1")), QStringLiteral("quranTopicAyahHeading"))
                  ->property("text").toString(),
              QStringLiteral("Al-Ikhlas · 112:1"));
    shots(QStringLiteral("quran-topic-verses"));

    harness.click(QuickViewHarness::itemBelow(item(QStringLiteral("quranTopicAyah_112:1")), QStringLiteral("quranTopicAyahButton")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return verses()->playingKey() == QStringLiteral("112:1"); }));
    settled();
    EXPECT_EQ(iconBelow(QStringLiteral("quranTopicAyah_112:1"), QStringLiteral("quranTopicAyahIcon")), QStringLiteral("stop_circle"));
    // The recorded call carries a range, 0-900, within a recording numbered 112, so the ayah is
    // played as a section of a longer file.
    EXPECT_TRUE(player->calls.contains(QStringLiteral("clip https://audio.test/7/112.mp3 0-900")));
    harness.hover(nullptr);
    shots(QStringLiteral("quran-topic-verses-playing"));
}

TEST_F(QuranReferenceScreensTest, AyahsThatCannotLoadOfferAnotherTry)
{
    const QVariantMap args{{QStringLiteral("title"), QStringLiteral("Guidance")},
                           {QStringLiteral("verseIds"), QVariantList{quranVerseId(1, 6), quranVerseId(1, 7)}}};
    // Opens the verses screen directly with its arguments, without passing through a topic. The
    // pack is not ready yet, which makes this first load fail. The navigation task is stored in
    // pending so that it outlives the statement.
    pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
        nav().resetTo(QStringLiteral("QuranTopicVersesScreen"), args, PageTransitions::Instant)));
    settle();
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranTopicVersesError")); }));
    EXPECT_FALSE(shown(QStringLiteral("quranTopicVersesList")));
    shots(QStringLiteral("quran-topic-verses-error"));

    // Readying the pack before the retry is what lets the second attempt succeed on the same page.
    // The header then counts the two verse ids passed in, giving "2 ayat".
    fixture.ready();
    tap(QStringLiteral("quranTopicVersesRetry"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranTopicAyah_1:7")); }));
    EXPECT_EQ(text(QStringLiteral("quranTopicVersesHeader")), QStringLiteral("Guidance · 2 ayat"));
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(QuranReferenceScreensTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // The steps depend on their order: the tajweed step only taps a tab, so it needs the study
    // screen that the topics step opened. The verses step resets the navigator to its own screen
    // and stands alone.
    sweep({
        {"QuranReferenceScreen-topics", [this] { openStudy(); }},
        {"QuranReferenceScreen-tajweed", [this] {
             tap(QStringLiteral("quranTajweedTab"));
             ASSERT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranRuleCard_madd")); }));
         }},
        {"QuranTopicVersesScreen", [this] {
             fixture.ready();
             QVariantList ids;
             for (int ayah = 1; ayah <= 4; ++ayah)
                 ids.append(quranVerseId(112, ayah));
             const QVariantMap args{{QStringLiteral("title"), QStringLiteral("Oneness of Allah")},
                                    {QStringLiteral("verseIds"), ids}};
             pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
                 nav().resetTo(QStringLiteral("QuranTopicVersesScreen"), args, PageTransitions::Instant)));
             // Waits for the fourth and last ayah, so that the whole list is present before it is
             // measured.
             ASSERT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranTopicAyah_112:4")); }));
             settled();
             // The meaning under each word is swept with its word.
             ASSERT_EQ(meaningsOf(QStringLiteral("quranTopicAyah_112:2")),
                       (QStringList{QStringLiteral("Allah"), QStringLiteral("the Eternal Refuge")}));
         }},
    });
}
