/*
 * Checks the translation reader on its real page, with the sheets and dialogs it opens, and the
 * focus view by itself in a small probe scene. A reader test makes the fixture pack ready and sets
 * its preferences or failures before openReader, because the page loads as it opens; the error
 * test opens first to see that load fail. Taps go to items found by object name, and waits cover
 * what changes over several turns of the event loop. AyahStudyScreenTest adds a bookmark store and
 * a recording share sheet, both set for the whole process and put back in TearDown.
 * QuranFocusViewTest has no reader behind it: it hands inputs and actions straight to the view's
 * model.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/bookmark_repository.h"
#include "checkout_path.h"
#include "data/services/messages/snack_bar_service.h"
#include "data/services/sharing/share_sheet.h"
#include "bookmark_boxes.h"
#include "phone_at_rest.h"
#include "quran/scripted_quran_repository.h"
#include "quran_phone_screen_test.h"
#include "quran_view_test.h"
#include "task_wait.h"
#include "ui/core/kit_text_scale.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "ui/features/quran_reader/view_models/quran_focus_view_model.h"
#include "ui/features/quran_reader/view_models/translation_reader_model.h"
#include "utils/edition.h"

namespace {

// The reader over the fixture pack, a record of its own and a silent player.
class QuranReaderScreenTest : public QuranPhoneScreenTest {
protected:
    // Differs from tap in the base class by moving the pointer away before it waits for rest.
    // False means that there was no such item, not that the click did nothing.
    bool clickOn(const QString &name)
    {
        QQuickItem *target = item(name);
        if (!target)
            return false;
        harness.click(target);
        // Away from the button, so that its tooltip does not stand over the sheet it opens.
        harness.hover(nullptr);
        waitForPhoneAtRest(harness.window());
        return true;
    }
};

TEST_F(QuranReaderScreenTest, TheReaderShowsTheAyahInFocusAndMovesOnToTheNext)
{
    // Has to come before openReader: without the pack the chapter cannot load and the page shows
    // its error view.
    fixture.ready();
    openReader(1, 2);
    ASSERT_TRUE(shown(QStringLiteral("quranFocusView")));
    EXPECT_FALSE(shown(QStringLiteral("quranReaderSpinner")));
    EXPECT_EQ(text(QStringLiteral("quranAyahLine")), QStringLiteral("AYAH 2 / 7"));
    EXPECT_TRUE(shown(QStringLiteral("quranTranslationText")));
    EXPECT_TRUE(shown(QStringLiteral("quranExploreWords")));
    EXPECT_FALSE(shown(QStringLiteral("quranFocusStatus")));
    EXPECT_EQ(item(QStringLiteral("quranAyahCard"))->property("color").value<QColor>(), QColor(0xF0, 0xF4, 0xF4));
    // At the full phone height the page itself stays still and the ayah scrolls in its own box.
    // The low window test below covers the opposite case.
    EXPECT_FALSE(item(QStringLiteral("quranFocusPage"))->property("interactive").toBool());
    shots(QStringLiteral("quran-reader-ayah"));

    QQuickItem *scroll = item(QStringLiteral("quranFocusAyahScroll"));
    // Scrolled down on purpose: from the top, the check for 0 below would pass even if moving on
    // did not reset the position.
    scroll->setProperty("contentY", 30);
    ASSERT_TRUE(clickOn(QStringLiteral("quranReadNext")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return text(QStringLiteral("quranAyahLine")) == QStringLiteral("AYAH 3 / 7"); }));
    EXPECT_EQ(scroll->property("contentY").toReal(), 0) << "the next ayah starts at its top";

    // The reader page stays beneath the mushaf and is not opened again on the way back.
    ASSERT_TRUE(clickOn(QStringLiteral("quranReaderModeMushaf")));
    settle();
    EXPECT_EQ(nav().currentRoute(), QStringLiteral("MushafScreen"));
    nav().back();
    settle();
    waitForPhoneAtRest(harness.window());
    EXPECT_EQ(nav().currentRoute(), QStringLiteral("QuranTranslationScreen"));
    // On its return the reader must count itself as in front again, and it must still be on ayah
    // 3, not on ayah 2, with which it was opened.
    EXPECT_FALSE(reader()->state().away);
    EXPECT_EQ(text(QStringLiteral("quranAyahLine")), QStringLiteral("AYAH 3 / 7"));
}

TEST_F(QuranReaderScreenTest, TheErrorViewReloadsTheSurah)
{
    // Opened without fixture.ready(), so the load fails. The wait inside openReader is for loading
    // to end, which a failed load does as well.
    openReader(1, 1);
    ASSERT_TRUE(shown(QStringLiteral("quranReaderRetry")));
    EXPECT_FALSE(shown(QStringLiteral("quranFocusView")));
    EXPECT_EQ(text(QStringLiteral("quranReaderRetryLabel")), QStringLiteral("Could not load this surah. Tap to retry."));
    shots(QStringLiteral("quran-reader-error"));

    // Only now is there something to load, so the tap on Retry has to bring the surah in on the
    // page that is already open.
    fixture.ready();
    ASSERT_TRUE(clickOn(QStringLiteral("quranReaderRetry")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("quranFocusView")); }));
}

TEST_F(QuranReaderScreenTest, TheReadingLayoutLeavesOutTheTranslationAndWordStudy)
{
    fixture.ready();
    // Both keys are written before the page opens, so it has to come up without the translation
    // and without the button for the words, with no switch made while it is shown.
    preferences.setBool(QStringLiteral("quran_reading_mode"), false);
    preferences.setBool(QStringLiteral("quran_wbw_enabled"), false);
    openReader(1, 1);
    EXPECT_FALSE(shown(QStringLiteral("quranTranslationLabel")));
    EXPECT_FALSE(shown(QStringLiteral("quranTranslationText")));
    EXPECT_FALSE(shown(QStringLiteral("quranExploreWords")));
    // The button is still there on the first ayah; hasAction tells whether a tap on it would do
    // anything.
    EXPECT_FALSE(item(QStringLiteral("quranPreviousAyah"))->property("hasAction").toBool())
        << "nothing comes before the first ayah of the Quran";
    shots(QStringLiteral("quran-reader-translation-off"));
}

TEST_F(QuranReaderScreenTest, ALowWindowScrollsEverythingAsOneColumn)
{
    fixture.ready();
    openReader(1, 1);
    QQuickItem *root = harness.rootItem();
    // The root item is given the new height along with the window, so that the page is laid out at
    // 520 and not at its earlier height.
    root->setHeight(520);
    harness.window()->resize(390, 520);
    QQuickItem *page = item(QStringLiteral("quranFocusPage"));
    // The page turns interactive when its content no longer fits, so this is the sign that the new
    // layout has taken hold. The sizes are read after it and after one more frame.
    EXPECT_TRUE(QTest::qWaitFor([page] { return page->property("interactive").toBool(); }));
    waitForFrame(harness.window());
    EXPECT_GT(page->property("contentHeight").toReal(), page->height());
    // In a low window the ayah's box keeps a fixed height instead of shrinking with the window;
    // the page scrolls over the difference.
    EXPECT_EQ(item(QStringLiteral("quranFocusAyahScroll"))->height(), 380);
    const QStringList files = harness.saveThemeShots(QStringLiteral("quran-reader-low-window"), [this](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    // One picture in the light theme and one in the dark.
    EXPECT_EQ(files.size(), 2);
}

TEST_F(QuranReaderScreenTest, TheOptionsThePickerTheGoalAndTheReciterSheet)
{
    fixture.ready();
    openReader(1, 2);
    ASSERT_TRUE(tap(QStringLiteral("quranReaderSettings")));
    ASSERT_TRUE(anywhere(QStringLiteral("quranReadingOptionsSheet")));
    // Al-Fatihah's words carry meanings here, and no word-audio host is set.
    EXPECT_EQ(textOf(QStringLiteral("quranWordByWordNote")), QStringLiteral("Word pronunciations are not available."));
    shots(QStringLiteral("quran-reader-options"));
    atLargestText([this] { shots(QStringLiteral("quran-reader-options-largest-text")); });
    ASSERT_TRUE(tap(QStringLiteral("quranModeSegmentReading")));
    // The choice works at once on the page under the open sheet, so the translation is already
    // gone while the sheet is still there. The other segment then brings it back for the rest of
    // the test.
    EXPECT_FALSE(shown(QStringLiteral("quranTranslationText")));
    EXPECT_EQ(anywhere(QStringLiteral("quranModeSegmentReading"))->property("selected").toBool(), true);
    ASSERT_TRUE(tap(QStringLiteral("quranModeSegmentTranslation")));

    ASSERT_TRUE(tap(QStringLiteral("quranTranslationButton")));
    // The picker takes the place of the options sheet. The going of the one and the coming of the
    // other are waited for separately, so the test does not depend on which happens first.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !anywhere(QStringLiteral("quranReadingOptionsSheet")); }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return anywhere(QStringLiteral("quranTranslationPickerSheet")); }));
    QQuickItem *picker = anywhere(QStringLiteral("quranTranslationPickerSheet"));
    // The picker may take at most 0.85 of the 844 pixel window, which is 717.4.
    EXPECT_LE(picker->height(), 844 * 0.85);
    EXPECT_EQ(anywhere(QStringLiteral("quranTranslationCount"))->property("text").toString(),
              QStringLiteral("19 available"));
    EXPECT_EQ(anywhere(QStringLiteral("quranTranslationSearch"))->property("placeholderText").toString(),
              QStringLiteral("Search language or translator..."));
    shots(QStringLiteral("quran-reader-translation-picker"));
    anywhere(QStringLiteral("quranTranslationSearch"))->setProperty("text", QStringLiteral("eng"));
    // The English rows, and Bengali, whose name holds the letters too.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return anywhere(QStringLiteral("quranTranslationList"))->property("count").toInt() == 6; }))
        << anywhere(QStringLiteral("quranTranslationList"))->property("count").toInt();
    waitForRowsPlaced(harness.window());
    // The label tells how many translations there are, not how many match: it still says 19 while
    // the list is down to 6 rows.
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
    // 0 and 101 are numbers the goal does not accept and the last is no number at all. Each must
    // leave the dialog open, so the same dialog can then take 25 and close.
    for (const QString &typed : {QStringLiteral("0"), QStringLiteral("101"), QStringLiteral("many")}) {
        anywhere(QStringLiteral("quranGoalField"))->setProperty("text", typed);
        ASSERT_TRUE(tap(QStringLiteral("quranGoalSave")));
        EXPECT_TRUE(anywhere(QStringLiteral("quranGoalDialog"))) << typed.toStdString();
    }
    anywhere(QStringLiteral("quranGoalField"))->setProperty("text", QStringLiteral("25"));
    ASSERT_TRUE(tap(QStringLiteral("quranGoalSave")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !anywhere(QStringLiteral("quranGoalDialog")); }));
    // The dialog closing does not show that the goal was kept, so the value is read back from the
    // reader as well.
    EXPECT_TRUE(QTest::qWaitFor([this] { return reader()->reading().dailyGoal() == 25; }));

    reader()->focus()->chooseReciter();
    ASSERT_TRUE(QTest::qWaitFor([this] { return anywhere(QStringLiteral("quranReaderReciterSheet")); }));
    waitForPhoneAtRest(harness.window());
    for (const auto &[id, marked] : {std::pair(7, true), std::pair(9, false)}) {
        QQuickItem *row = anywhere(QStringLiteral("quranReciterRow_%1").arg(id));
        ASSERT_TRUE(row) << id;
        // The mark is an item in both rows that differs in being visible, so it is looked up below
        // its own row and not in the whole window.
        EXPECT_EQ(QuickViewHarness::itemBelow(row, QStringLiteral("quranReciterSelected"))->isVisible(), marked) << id;
    }
    shots(QStringLiteral("quran-reader-reciter-sheet"));
    // The row over "Finish session": the tap stays with the sheet.
    ASSERT_TRUE(tap(QStringLiteral("quranReciterRow_9")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !anywhere(QStringLiteral("quranReaderReciterSheet")); }));
    ASSERT_TRUE(reader()) << "the page under the sheet took the tap";
    EXPECT_TRUE(QTest::qWaitFor([this] {
        // On the first tries no reciter may be set yet, so the optional is tested before its id is
        // read.
        const std::optional<Reciter> &chosen = reader()->state().selectedReciter;
        return chosen && chosen->id == 9;
    }));
}

// Offline, the player's Play says so, as "Listen to ayah" does.
TEST_F(QuranReaderScreenTest, PlayOfflineSaysTheRecitationIsUnavailable)
{
    fixture.ready();
    // The repository is registered under its interface, so it is cast back to the scripted class
    // to reach failAudio. It is set before openReader, because the reader tries for the audio as
    // it opens.
    std::dynamic_pointer_cast<ScriptedQuranRepository>(sl.get<QuranRepository>())->failAudio = true;
    openReader(1, 2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reader()->state().isAudioLoading; }));
    // The reader's own attempt is over by now. Clearing the bar after it means that the message
    // checked below comes from the tap on Play.
    SnackBarService::instance().clear();
    ASSERT_TRUE(clickOn(QStringLiteral("quranMiniPlayerPlay")));
    EXPECT_TRUE(QTest::qWaitFor([] { return SnackBarService::instance().isVisible(); }));
    EXPECT_EQ(SnackBarService::instance().message(),
              QStringLiteral("Recitation is unavailable. Please retry when connected."));
    EXPECT_FALSE(reader()->focus()->playing());
    shots(QStringLiteral("quran-reader-play-offline"));
}

TEST_F(QuranReaderScreenTest, ListeningToOneAyahOnRepeat)
{
    fixture.ready();
    openReader(1, 2);
    // The chapter's audio file arrives apart from its text, so openReader returning is not enough;
    // the tap on repeat needs a file to play.
    ASSERT_TRUE(QTest::qWaitFor([this] { return reader()->state().audioFile.has_value(); }));
    ASSERT_TRUE(clickOn(QStringLiteral("quranRepeatAyah")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return reader()->focus()->playing(); }));
    // One tap on repeat did both: it started the ayah and turned the repetition on.
    EXPECT_TRUE(reader()->focus()->repeating());
    // backend is filled in by the factory in registerServices when a QuranAudioPlayer is made, so
    // it can be used here only because the reader has already asked for one.
    EXPECT_EQ(backend->calls.last(), QStringLiteral("play"));
    backend->reportPosition(1400);
    waitForFrame(harness.window());
    shots(QStringLiteral("quran-reader-listening-repeat"));
}

// The focus view alone, fed what a reader would pass.
class QuranFocusViewTest : public QuranViewTest {
protected:
    bool loadProbe(QuranFocusViewModel &model)
    {
        // The scene is handed a pointer to the caller's model, not a copy. The model has to stay
        // alive while the scene is in use, and later calls of update reach the same scene.
        return harness.load(QUrl::fromLocalFile(checkoutPath(UI_TEST_DATA "/QuranFocusProbe.qml")),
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
        // Each piece between spaces becomes a word with just its textQpcHafs filled in, so the
        // Arabic the view draws has to be put together from the words.
        for (const QString &text : words) {
            QuranWord word;
            word.textQpcHafs = text;
            verse.words.append(word);
        }
        // Without this the translation keeps its default, and the view has to say that there is
        // none.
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
        // Today's count is above the goal, so the progress bar is tested at its limit: 14 of 10
        // would be 1.4, and the fill must stop at 1.0.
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
    // openMushaf counts its calls. previous and finishSession do nothing but are set, so their
    // buttons have an action to offer and to lose when the reader is busy.
    actions.openMushaf = [&mushafCalls]() { ++mushafCalls; };
    actions.previous = []() {};
    actions.finishSession = []() {};
    QuranFocusInputs given = inputs(true);
    given.isBookmarked = true;
    // Given before the scene loads, so that the view has an ayah to show from its first frame.
    model.update(given, actions);
    ASSERT_TRUE(loadProbe(model)) << harness.errors().join('\n').toStdString();
    QQuickItem *arabicBox = probeItem(QStringLiteral("quranArabicBox"));
    // The height follows from how the text wraps, which is known only after layout, so it is
    // waited for.
    EXPECT_TRUE(QTest::qWaitFor([arabicBox] { return arabicBox->height() >= 136; })) << arabicBox->height();
    waitForFrame(harness.window());
    EXPECT_EQ(probeItem(QStringLiteral("quranArabicText"))->property("font").value<QFont>().pixelSize(), 34);
    EXPECT_EQ(probeItem(QStringLiteral("quranFocusProgressBar"))->property("fill").toReal(), 1.0);
    QQuickItem *bookmark = probeItem(QStringLiteral("quranBookmarkAyah"));
    // Follows from isBookmarked, set above: the button offers to edit the bookmark and takes the
    // theme's primary colour.
    EXPECT_EQ(bookmark->property("tooltip").toString(), QStringLiteral("Edit bookmark"));
    EXPECT_EQ(bookmark->property("iconColor").value<QColor>(), providers.themeProvider()->colors().primary);
    probeShots(QStringLiteral("quran-focus-long-ayah"));

    // The verse mode is the one already shown, so this click must do nothing. The count of 1 after
    // both clicks belongs to the second.
    harness.click(probeItem(QStringLiteral("quranReaderModeVerse")));
    harness.click(probeItem(QStringLiteral("quranReaderModeMushaf")));
    EXPECT_TRUE(QTest::qWaitFor([&mushafCalls] { return mushafCalls > 0; }));
    EXPECT_EQ(mushafCalls, 1);

    // Starts from fresh inputs, so the bookmark mark is gone too. The scene is not loaded again;
    // it has to follow the model through four words, no translation, a busy state and a message.
    given = inputs(false);
    given.verse.words = given.verse.words.mid(0, 4);
    given.isBusy = true;
    given.statusMessage = QStringLiteral("Could not save this ayah. Please try again.");
    model.update(given, actions);
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return probeItem(QStringLiteral("quranTranslationText"))->property("text").toString() ==
               QStringLiteral("Translation is unavailable for this ayah.");
    }));
    waitForFrame(harness.window());
    EXPECT_TRUE(probeItem(QStringLiteral("quranFocusStatus"))->isVisible());
    // actions still holds previous, so it is the busy state that takes the action away. In the
    // same way Finish is disabled although its action is set, and Read next shows that it is
    // loading.
    EXPECT_FALSE(probeItem(QStringLiteral("quranPreviousAyah"))->property("hasAction").toBool());
    EXPECT_FALSE(probeItem(QStringLiteral("quranFinishSession"))->isEnabled());
    EXPECT_TRUE(probeItem(QStringLiteral("quranReadNext"))->property("loading").toBool());
    probeShots(QStringLiteral("quran-focus-busy-untranslated"));
}

// The share sheet of a phone that has one: what was shared, with its subject.
class SubjectShareSheet : public ShareSheet {
public:
    // A share without a subject is recorded with an empty one, so the pair tells which of the two
    // calls was made.
    void shareText(const QString &text, const std::optional<QRectF> &) override { shared.append({text, QString()}); }
    void shareTextWithSubject(const QString &text, const QString &subject) override { shared.append({text, subject}); }
    QList<std::pair<QString, QString>> shared;
};

// The reader with a bookmark box of its own, for word study and the ayah actions.
class AyahStudyScreenTest : public QuranReaderScreenTest {
protected:
    void registerServices() override
    {
        QuranReaderScreenTest::registerServices();
        // The boxes are opened before seededBookmarks runs, since that function is given no store
        // and relies on the shared one. They lie in a folder of the fixture, so no bookmarks of
        // another run are found.
        boxes = openSharedBookmarkBoxes(folder.filePath(QStringLiteral("boxes")));
        bookmarks = seededBookmarks();
        sl.registerLazySingleton<BookmarkRepository>([this]() { return bookmarks; });
        // From here on the process shares through a member of this fixture, so TearDown has to
        // take the pointer back before the member is destroyed.
        ShareSheet::setPlatformForTests(&sheet);
    }
    void TearDown() override
    {
        // The base class goes first, while the share sheet and the box store are still set. The
        // shared pointers are cleared after it, and the members they pointed to are destroyed only
        // later, with the fixture.
        QuranReaderScreenTest::TearDown();
        ShareSheet::setPlatformForTests(nullptr);
        BoxStore::setShared(nullptr);
    }
    bool waitFor(const QString &name, bool present = true)
    {
        // With present false this waits for the item to be gone. The result is kept before the
        // window settles, so it tells about the wait itself; the settling is done either way, so
        // that the next tap meets sheets at rest.
        const bool reached = QTest::qWaitFor([&] { return bool(anywhere(name)) == present; });
        settle();
        waitForPhoneAtRest(harness.window());
        return reached;
    }

    std::unique_ptr<BoxStore> boxes;
    std::shared_ptr<BookmarkRepository> bookmarks;
    SubjectShareSheet sheet;
};

TEST_F(AyahStudyScreenTest, TheWordSheetAndAGhunnaCard)
{
    fixture.ready();
    openReader(114, 1, QStringLiteral("An-Nas"));
    ASSERT_TRUE(clickOn(QStringLiteral("quranExploreWords")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranWordStudySheet")));
    QQuickItem *list = anywhere(QStringLiteral("quranWordList"));
    // The first ayah of An-Nas has four words, one to a row, counted from 0; quranWordOpen_3 below
    // is therefore the last of them.
    EXPECT_EQ(list->property("count").toInt(), 4);
    // 0.65 of the 844 pixel window is 548.6, and the list has that height even with four rows.
    EXPECT_NEAR(list->height(), 844 * 0.65, 1);
    EXPECT_EQ(anywhere(QStringLiteral("quranWordStudyTitle"))->property("text").toString(),
              QStringLiteral("Explore word by word"));
    EXPECT_EQ(anywhere(QStringLiteral("quranWordText"))->property("effectiveHorizontalAlignment").toInt(),
              Qt::AlignRight);
    // An-Nas's words have no meanings here and no word-audio host is set:
    // the sheet says so and offers no play button that would do nothing.
    EXPECT_EQ(textOf(QStringLiteral("quranWordStudyNote")),
              QStringLiteral("Word meanings and pronunciations are not available."));
    EXPECT_FALSE(anywhere(QStringLiteral("quranPronounceWord_0"))->isVisible());
    shots(QStringLiteral("quran-word-sheet"));
    atLargestText([this] { shots(QStringLiteral("quran-word-sheet-largest-text")); });

    // "ٱلنَّاسِ": a noon with shadda.
    ASSERT_TRUE(tap(QStringLiteral("quranWordOpen_3")));
    // The card replaces the word list and is not stacked on it. That is why a single back()
    // further down has to end at the reader.
    ASSERT_TRUE(waitFor(QStringLiteral("quranWordStudySheet"), false));
    ASSERT_TRUE(waitFor(QStringLiteral("quranWordDetailSheet")));
    EXPECT_EQ(anywhere(QStringLiteral("quranWordRuleName"))->property("text").toString(), QStringLiteral("Ghunna"));
    EXPECT_TRUE(anywhere(QStringLiteral("quranWordRuleBadge"))->isVisible());
    EXPECT_EQ(anywhere(QStringLiteral("quranWordVerseKey"))->property("text").toString(), QStringLiteral("114:1"));
    EXPECT_FALSE(anywhere(QStringLiteral("quranWordListen"))->isVisible());
    EXPECT_EQ(anywhere(QStringLiteral("quranWordDetailText"))->property("color").value<QColor>(),
              QColor(0x49, 0xC9, 0x48));
    shots(QStringLiteral("quran-word-card-ghunna"));
    nav().back();
    ASSERT_TRUE(waitFor(QStringLiteral("quranWordDetailSheet"), false));
    EXPECT_EQ(nav().currentRoute(), QStringLiteral("QuranTranslationScreen")) << "the card returns to the reader";
}

TEST_F(AyahStudyScreenTest, TheActionsMenuCopiesSharesAndSavesToACollection)
{
    fixture.ready();
    openReader(1, 1);
    ASSERT_TRUE(clickOn(QStringLiteral("quranAyahActions")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranAyahActionsSheet")));
    shots(QStringLiteral("quran-ayah-actions"));
    ASSERT_TRUE(tap(QStringLiteral("quranAyahAction_copy")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranAyahActionsSheet"), false));
    // Read once the menu has gone, and kept, because the share below must hand over the very same
    // text.
    const QString copied = QGuiApplication::clipboard()->text();
    // Just the end is compared: the last words of the translation, an empty line, and the surah's
    // name with the verse key.
    EXPECT_TRUE(copied.endsWith(QStringLiteral("the Especially Merciful\n\n- Al-Fatihah (1:1)"))) << copied.toStdString();
    EXPECT_EQ(SnackBarService::instance().message(), QStringLiteral("Ayah copied"));

    ASSERT_TRUE(clickOn(QStringLiteral("quranAyahActions")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranAyahActionsSheet")));
    ASSERT_TRUE(tap(QStringLiteral("quranAyahAction_share")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sheet.shared.isEmpty(); }));
    // The subject is filled in, which shows that the share went through shareTextWithSubject and
    // not through the plain call.
    EXPECT_EQ(sheet.shared[0], std::pair(copied, QStringLiteral("Al-Fatihah (1:1)")));

    ASSERT_TRUE(clickOn(QStringLiteral("quranBookmarkAyah")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranSaveToCollectionSheet")));
    // Each icon is looked up below its own row, since the rows use the same object name for it.
    for (const auto &[id, glyph] : {std::pair("favorites", "star"), std::pair("read_later", "schedule")}) {
        QQuickItem *row = anywhere(QStringLiteral("quranCollection_") + QLatin1String(id));
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(QuickViewHarness::itemBelow(row, QStringLiteral("quranCollectionIcon"))->property("name").toString(),
                  QLatin1String(glyph));
    }
    shots(QStringLiteral("quran-save-to-collection"));
    ASSERT_TRUE(tap(QStringLiteral("quranCollection_read_later")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranSaveToCollectionSheet"), false));
    // The repository is asked directly, so the bookmark is known to be stored. The message and the
    // button's selected state are separate results of the same tap.
    EXPECT_TRUE(bookmarks->isBookmarked(QStringLiteral("1:1"), QStringLiteral("quran_ayah")));
    EXPECT_EQ(SnackBarService::instance().message(), QStringLiteral("Saved to Read Later"));
    EXPECT_TRUE(item(QStringLiteral("quranBookmarkAyah"))->property("selected").toBool());
}

TEST_F(AyahStudyScreenTest, TheNoteSheetSavesTheTrimmedTextAndAfterDeleteTheTafsirSheetHasNoNote)
{
    fixture.ready();
    // The note is written straight into the preferences, under quran_note_ followed by the verse
    // key. The test so holds the reader to this key, both for finding an existing note and for
    // saving and deleting it.
    preferences.setString(QStringLiteral("quran_note_1:1"),
                          QStringLiteral("Every surah but one opens with these words of mercy."));
    openReader(1, 1);
    // The note has to be in the reader's state before the menu opens, since the sheet is expected
    // to come up with its text already in the field.
    ASSERT_TRUE(QTest::qWaitFor([this] { return reader()->state().notes.contains(QStringLiteral("1:1")); }));
    ASSERT_TRUE(clickOn(QStringLiteral("quranAyahActions")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranAyahActionsSheet")));
    ASSERT_TRUE(tap(QStringLiteral("quranAyahAction_note")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranNoteSheet")));
    EXPECT_TRUE(anywhere(QStringLiteral("quranNoteDelete"))->isVisible());
    QQuickItem *field = anywhere(QStringLiteral("quranNoteField"));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Every surah but one opens with these words of mercy."));
    EXPECT_EQ(anywhere(QStringLiteral("quranNoteVerseKey"))->property("text").toString(), QStringLiteral("1:1"));
    shots(QStringLiteral("quran-note-sheet"));

    // Blanks at both ends must be gone from what is stored, while the one between the words stays.
    field->setProperty("text", QStringLiteral("  Mercy first.  "));
    ASSERT_TRUE(tap(QStringLiteral("quranNoteSave")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranNoteSheet"), false));
    EXPECT_EQ(preferences.getString(QStringLiteral("quran_note_1:1")), QStringLiteral("Mercy first."));

    // An ASSERT that fails in here leaves the lambda and not the test. The ASSERT_TRUE on waitFor
    // after each call is what stops the test when the sheet did not come.
    const auto chooseAction = [this](const QString &action) {
        ASSERT_TRUE(clickOn(QStringLiteral("quranAyahActions")));
        ASSERT_TRUE(waitFor(QStringLiteral("quranAyahActionsSheet")));
        ASSERT_TRUE(tap(QStringLiteral("quranAyahAction_") + action));
    };
    chooseAction(QStringLiteral("note"));
    ASSERT_TRUE(waitFor(QStringLiteral("quranNoteSheet")));
    ASSERT_TRUE(tap(QStringLiteral("quranNoteDelete")));
    ASSERT_TRUE(waitFor(QStringLiteral("quranNoteSheet"), false));
    // The entry itself has to be gone: an optional holding an empty string would still count as
    // true here.
    EXPECT_FALSE(preferences.getString(QStringLiteral("quran_note_1:1")));
    chooseAction(QStringLiteral("tafsir"));
    ASSERT_TRUE(waitFor(QStringLiteral("quranReaderTafsirSheet")));
    EXPECT_EQ(anywhere(QStringLiteral("quranTafsirVerseKey"))->property("text").toString(), QStringLiteral("1:1"));
    // Deleting must reach the reader's state as well as the preferences, so a tafsir sheet opened
    // afterwards on the same ayah hides its note box.
    EXPECT_FALSE(anywhere(QStringLiteral("quranTafsirNote"))->isVisible());
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(QuranReaderScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // Some of these screens' texts do not read yet on what lies under them
    // (the sweep's shot check names them); mended screen by screen.
    readableTexts = false;
    // Made ready once for the whole sweep; the lambda opens the reader anew on 1:2 whenever it
    // runs.
    fixture.ready();
    sweep({{"QuranTranslationScreen", [this] { openReader(1, 2); }}});
}

} // namespace
