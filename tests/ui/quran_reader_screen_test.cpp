#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/mushaf_page_drawings.h"
#include "data/services/quran/quran_audio_player.h"
#include "data/services/quran/quran_font_loader.h"
#include "phone_screen_test.h"
#include "quran_view_test.h"
#include "quran/fake_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "quran/scripted_quran_repository.h"
#include "ui/core/kit_text_scale.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "ui/features/quran_reader/view_models/quran_focus_view_model.h"
#include "ui/features/quran_reader/view_models/translation_reader_model.h"
#include "utils/edition.h"

namespace {

// The reader over the fixture pack, a record of its own and a silent player.
class QuranReaderScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        sl.registerLazySingleton<QuranRepository>(
            [this]() { return std::make_shared<ScriptedQuranRepository>(fixture.pack); });
        sl.registerLazySingleton<QuranReadingRepository>([this]() { return reading; });
        sl.registerFactory<QuranAudioPlayer>([this]() {
            backend = std::make_shared<FakeAudioBackend>();
            return std::make_shared<QuranAudioPlayer>(backend);
        });
        // The mushaf the reader opens sets its pages without fonts from a host.
        sl.registerLazySingleton<QuranFontLoader>([]() { return std::make_shared<QuranFontLoader>(); });
        sl.registerLazySingleton<MushafPageDrawings>([]() { return std::make_shared<MushafPageDrawings>(QuranSources{}); });
    }

    void openReader(int chapter, int ayah)
    {
        const QVariantMap args{{QStringLiteral("surahName"), QStringLiteral("Al-Fatihah")},
                               {QStringLiteral("chapter"), chapter},
                               {QStringLiteral("ayah"), ayah}};
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(QStringLiteral("QuranTranslationScreen"), args, PageTransitions::Instant)));
        settle();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !reader()->loading(); }));
        QTest::qWait(100);
    }
    TranslationReaderModel *reader() const
    {
        return nav().currentPage()->property("model").value<TranslationReaderModel *>();
    }
    bool clickOn(const QString &name)
    {
        QQuickItem *target = item(name);
        if (!target)
            return false;
        harness.click(target);
        QTest::qWait(150);
        return true;
    }

    // Anywhere in the window's items, the sheets, dialogs and repeated rows included.
    QQuickItem *anywhere(const QString &name) const
    {
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    bool tap(const QString &name)
    {
        QQuickItem *target = anywhere(name);
        if (!target)
            return false;
        harness.click(target);
        settle(250);
        return true;
    }

    InstalledQuranFixture fixture;
    std::shared_ptr<FakeAudioBackend> backend;
    std::shared_ptr<QuranReadingRepository> reading =
        std::make_shared<QuranReadingRepository>(std::make_shared<QuranReadingLocalStorage>(), SystemClock::instance());
};

TEST_F(QuranReaderScreenTest, TheReaderShowsTheAyahInFocusAndMovesOnToTheNext)
{
    fixture.ready();
    openReader(1, 2);
    ASSERT_TRUE(shown(QStringLiteral("quranFocusView")));
    EXPECT_FALSE(shown(QStringLiteral("quranReaderSpinner")));
    EXPECT_EQ(text(QStringLiteral("quranAyahLine")), QStringLiteral("AYAH 2 / 7"));
    EXPECT_TRUE(shown(QStringLiteral("quranTranslationText")));
    EXPECT_TRUE(shown(QStringLiteral("quranExploreWords")));
    EXPECT_FALSE(shown(QStringLiteral("quranFocusStatus")));
    EXPECT_EQ(item(QStringLiteral("quranAyahCard"))->property("color").value<QColor>(), QColor(0xF0, 0xF4, 0xF4));
    EXPECT_FALSE(item(QStringLiteral("quranFocusPage"))->property("interactive").toBool());
    shots(QStringLiteral("quran-reader-ayah"));

    QQuickItem *scroll = item(QStringLiteral("quranFocusAyahScroll"));
    scroll->setProperty("contentY", 30);
    ASSERT_TRUE(clickOn(QStringLiteral("quranReadNext")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return text(QStringLiteral("quranAyahLine")) == QStringLiteral("AYAH 3 / 7"); }));
    EXPECT_EQ(scroll->property("contentY").toReal(), 0) << "the next ayah starts at its top";

    ASSERT_TRUE(clickOn(QStringLiteral("quranReaderModeMushaf")));
    settle();
    EXPECT_EQ(nav().currentRoute(), QStringLiteral("MushafScreen"));
    nav().back();
    settle(100);
    EXPECT_EQ(nav().currentRoute(), QStringLiteral("QuranTranslationScreen"));
    EXPECT_FALSE(reader()->state().away);
    EXPECT_EQ(text(QStringLiteral("quranAyahLine")), QStringLiteral("AYAH 3 / 7"));
}

TEST_F(QuranReaderScreenTest, TheErrorViewReloadsTheSurah)
{
    openReader(1, 1);
    ASSERT_TRUE(shown(QStringLiteral("quranReaderRetry")));
    EXPECT_FALSE(shown(QStringLiteral("quranFocusView")));
    EXPECT_EQ(text(QStringLiteral("quranReaderRetryLabel")), QStringLiteral("Could not load this surah. Tap to retry."));
    shots(QStringLiteral("quran-reader-error"));

    fixture.ready();
    ASSERT_TRUE(clickOn(QStringLiteral("quranReaderRetry")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranFocusView")); }));
}

TEST_F(QuranReaderScreenTest, TheReadingLayoutLeavesOutTheTranslationAndWordStudy)
{
    fixture.ready();
    preferences.setBool(QStringLiteral("quran_reading_mode"), false);
    preferences.setBool(QStringLiteral("quran_wbw_enabled"), false);
    openReader(1, 1);
    EXPECT_FALSE(shown(QStringLiteral("quranTranslationLabel")));
    EXPECT_FALSE(shown(QStringLiteral("quranTranslationText")));
    EXPECT_FALSE(shown(QStringLiteral("quranExploreWords")));
    EXPECT_FALSE(item(QStringLiteral("quranPreviousAyah"))->property("hasAction").toBool())
        << "nothing comes before the first ayah of the Quran";
    shots(QStringLiteral("quran-reader-translation-off"));
}

TEST_F(QuranReaderScreenTest, ALowWindowScrollsEverythingAsOneColumn)
{
    fixture.ready();
    openReader(1, 1);
    QQuickItem *root = harness.rootItem();
    root->setHeight(520);
    harness.window()->resize(390, 520);
    QTest::qWait(100);
    QQuickItem *page = item(QStringLiteral("quranFocusPage"));
    EXPECT_TRUE(page->property("interactive").toBool());
    EXPECT_GT(page->property("contentHeight").toReal(), page->height());
    EXPECT_EQ(item(QStringLiteral("quranFocusAyahScroll"))->height(), 380);
    const QStringList files = harness.saveThemeShots(QStringLiteral("quran-reader-low-window"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    EXPECT_EQ(files.size(), 2);
}

TEST_F(QuranReaderScreenTest, TheOptionsThePickerTheGoalAndTheReciterSheet)
{
    fixture.ready();
    openReader(1, 2);
    ASSERT_TRUE(tap(QStringLiteral("quranReaderSettings")));
    ASSERT_TRUE(anywhere(QStringLiteral("quranReadingOptionsSheet")));
    shots(QStringLiteral("quran-reader-options"));
    ASSERT_TRUE(tap(QStringLiteral("quranModeSegmentReading")));
    EXPECT_FALSE(shown(QStringLiteral("quranTranslationText")));
    EXPECT_EQ(anywhere(QStringLiteral("quranModeSegmentReading"))->property("selected").toBool(), true);
    ASSERT_TRUE(tap(QStringLiteral("quranModeSegmentTranslation")));

    ASSERT_TRUE(tap(QStringLiteral("quranTranslationButton")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !anywhere(QStringLiteral("quranReadingOptionsSheet")); }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return anywhere(QStringLiteral("quranTranslationPickerSheet")); }));
    QQuickItem *picker = anywhere(QStringLiteral("quranTranslationPickerSheet"));
    EXPECT_LE(picker->height(), 844 * 0.85);
    EXPECT_EQ(anywhere(QStringLiteral("quranTranslationCount"))->property("text").toString(),
              QStringLiteral("19 available"));
    EXPECT_EQ(anywhere(QStringLiteral("quranTranslationSearch"))->property("placeholderText").toString(),
              QStringLiteral("Search language or translator..."));
    shots(QStringLiteral("quran-reader-translation-picker"));
    anywhere(QStringLiteral("quranTranslationSearch"))->setProperty("text", QStringLiteral("eng"));
    QTest::qWait(100);
    // The English rows, and Bengali, whose name holds the letters too.
    EXPECT_EQ(anywhere(QStringLiteral("quranTranslationList"))->property("count").toInt(), 6);
    EXPECT_EQ(anywhere(QStringLiteral("quranTranslationCount"))->property("text").toString(),
              QStringLiteral("19 available"));
    shots(QStringLiteral("quran-reader-translation-picker-eng"));
    // The translation in use: nothing to fetch, nothing changes.
    ASSERT_TRUE(tap(QStringLiteral("quranTranslationRow_131")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !anywhere(QStringLiteral("quranTranslationPickerSheet")); }));
    EXPECT_FALSE(reader()->loading());
    EXPECT_EQ(reader()->state().verse().verseKey, QStringLiteral("1:2")) << "a tap on a sheet moved the page under it";

    ASSERT_TRUE(tap(QStringLiteral("quranDailyGoalFlag")));
    ASSERT_TRUE(anywhere(QStringLiteral("quranGoalDialog")));
    shots(QStringLiteral("quran-reader-goal-dialog"));
    for (const QString &typed : {QStringLiteral("0"), QStringLiteral("101"), QStringLiteral("many")}) {
        anywhere(QStringLiteral("quranGoalField"))->setProperty("text", typed);
        ASSERT_TRUE(tap(QStringLiteral("quranGoalSave")));
        EXPECT_TRUE(anywhere(QStringLiteral("quranGoalDialog"))) << typed.toStdString();
    }
    anywhere(QStringLiteral("quranGoalField"))->setProperty("text", QStringLiteral("25"));
    ASSERT_TRUE(tap(QStringLiteral("quranGoalSave")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !anywhere(QStringLiteral("quranGoalDialog")); }));
    EXPECT_TRUE(QTest::qWaitFor([this] { return reader()->reading().dailyGoal() == 25; }));

    reader()->focus()->chooseReciter();
    settle(250);
    ASSERT_TRUE(anywhere(QStringLiteral("quranReaderReciterSheet")));
    for (const auto &[id, marked] : {std::pair(7, true), std::pair(9, false)}) {
        QQuickItem *row = anywhere(QStringLiteral("quranReciterRow_%1").arg(id));
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(QuickViewHarness::itemBelow(row, QStringLiteral("quranReciterSelected"))->isVisible(), marked) << id;
    }
    shots(QStringLiteral("quran-reader-reciter-sheet"));
    // The row over "Finish session": the tap stays with the sheet.
    ASSERT_TRUE(tap(QStringLiteral("quranReciterRow_9")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !anywhere(QStringLiteral("quranReaderReciterSheet")); }));
    ASSERT_TRUE(reader()) << "the page under the sheet took the tap";
    EXPECT_TRUE(QTest::qWaitFor([this] {
        const std::optional<Reciter> &chosen = reader()->state().selectedReciter;
        return chosen && chosen->id == 9;
    }));
}

TEST_F(QuranReaderScreenTest, ListeningToOneAyahOnRepeat)
{
    fixture.ready();
    openReader(1, 2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return reader()->state().audioFile.has_value(); }));
    ASSERT_TRUE(clickOn(QStringLiteral("quranRepeatAyah")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return reader()->focus()->playing(); }));
    EXPECT_TRUE(reader()->focus()->repeating());
    EXPECT_EQ(backend->calls.last(), QStringLiteral("play"));
    backend->reportPosition(1400);
    QTest::qWait(100);
    shots(QStringLiteral("quran-reader-listening-repeat"));
}

// The focus view alone, fed what a reader would pass.
class QuranFocusViewTest : public QuranViewTest {
protected:
    bool loadProbe(QuranFocusViewModel &model)
    {
        return harness.load(QUrl::fromLocalFile(QStringLiteral(UI_TEST_DATA "/QuranFocusProbe.qml")),
                            {{QStringLiteral("focusModel"), QVariant::fromValue(&model)}}, {390, 844});
    }
    QQuickItem *probeItem(const QString &name) const { return QuickViewHarness::itemBelow(harness.rootItem(), name); }
    void probeShots(const QString &name)
    {
        const QStringList files = harness.saveThemeShots(name, [this](bool dark) {
            providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
        });
        EXPECT_EQ(files.size(), 2);
    }
    static QuranVerse longAyah(bool translated)
    {
        QuranVerse verse;
        verse.verseNumber = 282;
        verse.verseKey = QStringLiteral("2:282");
        const QStringList words = QStringLiteral("يَا أَيُّهَا الَّذِينَ آمَنُوا إِذَا تَدَايَنتُم بِدَيْنٍ إِلَىٰ أَجَلٍ مُّسَمًّى فَاكْتُبُوهُ "
                                                 "وَلْيَكْتُب بَّيْنَكُمْ كَاتِبٌ بِالْعَدْلِ")
                                      .split(QLatin1Char(' '));
        for (const QString &text : words) {
            QuranWord word;
            word.textQpcHafs = text;
            verse.words.append(word);
        }
        if (translated)
            verse.translation = QStringLiteral("O you who have believed, when you contract a debt for a specified term, "
                                               "write it down. And let a scribe write it between you in justice.");
        return verse;
    }
    static QuranFocusInputs inputs(bool translated)
    {
        QuranFocusInputs made;
        made.verse = longAyah(translated);
        made.verseCount = 286;
        made.todayCount = 14;
        made.dailyGoal = 10;
        made.surahName = QStringLiteral("Al-Baqarah");
        made.subtitle = QStringLiteral("The Cow · Juz 3");
        made.translationLabel = QStringLiteral("English · Sahih International");
        made.elapsedLabel = QStringLiteral("04:12");
        made.reciterName = TranslationReaderModel::kDefaultReciterName;
        made.fontScale = 1.25;
        return made;
    }
};

TEST_F(QuranFocusViewTest, ALongAyahABusyReaderAndTheSessionMessage)
{
    QuranFocusViewModel model;
    int mushafCalls = 0;
    QuranFocusActions actions;
    actions.openMushaf = [&mushafCalls]() { ++mushafCalls; };
    actions.previous = []() {};
    actions.finishSession = []() {};
    QuranFocusInputs given = inputs(true);
    given.isBookmarked = true;
    model.update(given, actions);
    ASSERT_TRUE(loadProbe(model)) << harness.errors().join('\n').toStdString();
    QTest::qWait(100);
    EXPECT_EQ(probeItem(QStringLiteral("quranArabicText"))->property("font").value<QFont>().pixelSize(), 34);
    EXPECT_GE(probeItem(QStringLiteral("quranArabicBox"))->height(), 136);
    EXPECT_EQ(probeItem(QStringLiteral("quranFocusProgressBar"))->property("fill").toReal(), 1.0);
    QQuickItem *bookmark = probeItem(QStringLiteral("quranBookmarkAyah"));
    EXPECT_EQ(bookmark->property("tooltip").toString(), QStringLiteral("Edit bookmark"));
    EXPECT_EQ(bookmark->property("iconColor").value<QColor>(), providers.themeProvider()->colors().primary);
    probeShots(QStringLiteral("quran-focus-long-ayah"));

    harness.click(probeItem(QStringLiteral("quranReaderModeVerse")));
    harness.click(probeItem(QStringLiteral("quranReaderModeMushaf")));
    QTest::qWait(50);
    EXPECT_EQ(mushafCalls, 1);

    given = inputs(false);
    given.verse.words = given.verse.words.mid(0, 4);
    given.isBusy = true;
    given.statusMessage = QStringLiteral("Could not save this ayah. Please try again.");
    model.update(given, actions);
    QTest::qWait(100);
    EXPECT_EQ(probeItem(QStringLiteral("quranTranslationText"))->property("text").toString(),
              QStringLiteral("Translation is unavailable for this ayah."));
    EXPECT_TRUE(probeItem(QStringLiteral("quranFocusStatus"))->isVisible());
    EXPECT_FALSE(probeItem(QStringLiteral("quranPreviousAyah"))->property("hasAction").toBool());
    EXPECT_FALSE(probeItem(QStringLiteral("quranFinishSession"))->isEnabled());
    EXPECT_TRUE(probeItem(QStringLiteral("quranReadNext"))->property("loading").toBool());
    probeShots(QStringLiteral("quran-focus-busy-untranslated"));
}

} // namespace
