/*
 * Drives word study, pronunciation, copying, sharing, bookmarks and notes through the reader's
 * model, with a recording host in place of real sheets and menus. A test opens a chapter, starts
 * an action and settles so that it reaches the host; it then sets the host's answer and settles
 * again so that the rest can run. Results are read from the host's records, the model's state and
 * the stores. The bookmark store is shared through a static pointer, so the fixture sets it up
 * before a model opens and clears it afterwards.
 */
#include <gtest/gtest.h>

#include "box_store/box_store.h"
#include "data/repositories/bookmark_local_storage.h"
#include "debug_print_capture.h"
#include "domain/models/bookmark_adapters.h"
#include "recording_ayah_study_host.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_actions_model.h"
#include "utils/guarded.h"

namespace {

// The reader with word study and the ayah actions over a recording host,
// a bookmark box of its own and a word-audio host.
class AyahStudyTest : public ReaderTest {
protected:
    AyahStudyTest()
    {
        QuranSources sources;
        sources.wordAudioHost = QUrl(QStringLiteral("https://words.test/"));
        // Replaces the base fixture's repository with one that knows a word-audio host, from which
        // the pronunciation addresses below are built.
        quran = std::make_shared<ScriptedQuranRepository>(fixture.pack, sources);
        study = host;
        // The adapters tell the store how to read and write bookmark objects, so they are
        // registered before the box is opened.
        boxes.registerAdapter(std::make_unique<BookmarkItemAdapter>());
        boxes.registerAdapter(std::make_unique<BookmarkCategoryAdapter>());
        boxes.openBox("bookmarks");
        // The bookmark storage below is built without being handed a store, so the shared one has
        // to be in place first.
        BoxStore::setShared(&boxes);
        bookmarks = std::make_shared<BookmarkRepository>(std::make_shared<BookmarkLocalStorage>());
        // Seeds the built-in collections, among them the read_later and favorites ids that the
        // bookmark test answers with.
        runTask(bookmarks->seedDefaultsIfNeeded());
    }
    ~AyahStudyTest() override
    {
        // The model goes first, while the store is still shared. The pointer is then cleared
        // because the boxes are a member and die with the fixture; the next test would otherwise
        // find a dangling one.
        model.reset();
        BoxStore::setShared(nullptr);
    }

    // Opens by surah name as well as number, for tests whose expected text or titles contain the
    // name. The returned model lasts until the next open replaces it.
    TranslationReaderModel &openNamed(const QString &surahName, int chapter, int ayah)
    {
        model = std::make_unique<TranslationReaderModel>(services());
        model->open(surahName, chapter, std::optional<int>(ayah));
        settle();
        return *model;
    }
    // This and the next helper need an open model.
    WordStudyModel &words() const { return *model->wordStudy(); }
    AyahActionsModel &actions() const { return *model->ayahActions(); }
    qsizetype lightTaps() const { return haptics->played().count(HapticKind::Light); }
    QString firstWord() const { return words().index(0).data(WordStudyModel::DisplayTextRole).toString(); }
    // Leaves the character type at its default, so a test that wants an ayah's end marker sets it
    // on the result.
    static QuranWord word(const QString &verseKey, qint64 position, const QString &uthmani, const QString &qpc = {})
    {
        QuranWord made;
        made.verseKey = verseKey;
        made.position = position;
        made.textUthmani = uthmani;
        made.textQpcHafs = qpc;
        return made;
    }

    std::shared_ptr<RecordingAyahStudyHost> host = std::make_shared<RecordingAyahStudyHost>();
    // The folder is declared before the boxes because their path is taken from it, and so that it
    // outlives them.
    QTemporaryDir boxFolder;
    BoxStore boxes{boxFolder.filePath(QStringLiteral("boxes"))};
    DebugPrintCapture debug;
};

TEST_F(AyahStudyTest, TheWordSheetListsTheWordsInFocusAndFollowsTheFocusOnlyWhileOpen)
{
    openAt(1, 1);
    model->focus()->exploreWords();
    settle();
    ASSERT_TRUE(host->wordSheetOpen);
    EXPECT_TRUE(words().isOpen());
    EXPECT_EQ(words().title(), QStringLiteral("Explore word by word"));
    // Four words; the ayah's end marker is not one.
    ASSERT_EQ(words().rowCount(), 4);
    EXPECT_EQ(firstWord(), QStringLiteral(u"بِسۡمِ"));
    // Words 2 and 4 have no meaning and answer an empty string. They keep their rows, so a row
    // still matches the word's place in the ayah.
    const QStringList meanings{QStringLiteral("meaning 1"), QString(), QStringLiteral("object meaning 1"), QString()};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(words().index(row).data(WordStudyModel::TranslationRole).toString(), meanings[row]) << row;

    runTask(model->readNext());
    EXPECT_EQ(focused(), QStringLiteral("1:2"));
    EXPECT_EQ(firstWord(), QStringLiteral(u"ٱلۡحَمۡدُ")) << "the open sheet follows the focus";

    // An empty optional is the answer of a sheet dismissed without a choice; a number would be the
    // chosen row.
    host->wordSheetAnswer = std::optional<int>();
    settle();
    EXPECT_FALSE(words().isOpen());
    int resets = 0;
    // Connected after the sheet has closed, so the resets made while it was open are not counted.
    QObject::connect(&words(), &QAbstractItemModel::modelReset, [&resets]() { ++resets; });
    runTask(model->readNext());
    EXPECT_EQ(focused(), QStringLiteral("1:3"));
    EXPECT_EQ(resets, 0) << "a closed sheet hears nothing";
    EXPECT_TRUE(host->cards.isEmpty());

    QuranVerse markerOnly;
    QuranWord marker = word(QStringLiteral("1:1"), 5, QStringLiteral(u"١"));
    marker.charTypeName = QStringLiteral("end");
    markerOnly.words = {marker};
    EXPECT_TRUE(WordStudyModel::studyWords(markerOnly).isEmpty()) << "only the title is left";
}

TEST_F(AyahStudyTest, ATappedWordClosesTheSheetAndOpensItsCard)
{
    openAt(1, 1);
    host->dark = true;
    // Spawned instead of run to its end, because the task waits for the sheet's answer, which
    // comes further down.
    spawnGuarded(QStringLiteral("test"), words().exploreWords());
    settle();
    const qsizetype taps = lightTaps();
    // Rows count from zero and word positions from one, so row 2 is the word at position 3 and its
    // recording ends in 003.
    host->wordSheetAnswer = std::optional<int>(2);
    settle();
    EXPECT_FALSE(words().isOpen());
    ASSERT_EQ(host->cards.size(), 1);
    WordDetailCard *card = host->cards.first();
    ASSERT_TRUE(card);
    EXPECT_EQ(lightTaps(), taps + 1);
    EXPECT_EQ(card->word().position, 3);
    EXPECT_EQ(card->verseKey(), QStringLiteral("1:1"));
    EXPECT_EQ(card->translation(), QStringLiteral("object meaning 1"));
    EXPECT_TRUE(card->dark());
    EXPECT_EQ(card->cardColor(), QColor(0x1A, 0x1A, 0x1A));

    card->listen();
    settle();
    EXPECT_EQ(wordBackend->calls.last(), QStringLiteral("play"));
    // Entry 0 is the stop that comes before a pronunciation, so the address is entry 1.
    EXPECT_EQ(wordBackend->calls[1], QStringLiteral("url https://words.test/wbw/001_001_003.mp3"));
}

TEST_F(AyahStudyTest, TheCardTakesItsRuleFromTheUthmaniTextAndTintsTheBadgeByTheTextOnShow)
{
    const QString ghunnaQalqalah = QStringLiteral(u"\u0625\u0646\u0651\u064E\u0642\u0652");
    const QString madd = QStringLiteral(u"\u0622\u0628\u0652");
    const QString middleSukun = QStringLiteral(u"\u064A\u064E\u0642\u0652\u062A\u064F\u0644\u064F");
    // The second row tells the two texts apart: the rule and the glyph colour come from the
    // Uthmani text (Madd, 0xFF4284DA), the badge fill from the QPC text on show (0xFF49C948).
    // Without a rule the glyph is black, or white when dark.
    const struct {
        QString uthmani;
        QString qpc;
        bool dark;
        const char *rule;
        QRgb glyph;
        QRgb badge; // the fill before its alpha
    } cases[] = {
        {ghunnaQalqalah, {}, false, "Ghunna", 0xFF49C948, 0xFF49C948},
        {madd, ghunnaQalqalah, false, "Madd", 0xFF4284DA, 0xFF49C948},
        {middleSukun, {}, false, "", 0xFF000000, 0xFF000000},
        {middleSukun, {}, true, "", 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const auto &row : cases) {
        // The pure blue passed here appears in no expected colour, so a card that took its tint
        // from it would fail.
        const WordDetailCard card(word(QStringLiteral("2:255"), 3, row.uthmani, row.qpc), row.dark, QColor(Qt::blue));
        EXPECT_EQ(card.displayText(), row.qpc.isEmpty() ? row.uthmani : row.qpc);
        EXPECT_EQ(card.ruleName(), QString::fromLatin1(row.rule));
        // An empty rule name hides the badge, although its colours are still defined and checked
        // below.
        EXPECT_EQ(card.showBadge(), *row.rule != '\0');
        EXPECT_EQ(card.glyphColor().rgba(), row.glyph) << row.rule;
        EXPECT_EQ(card.badgeLabelColor().rgba(), row.glyph) << row.rule;
        QColor fill = QColor::fromRgba(row.badge);
        // QColor compares its stored components exactly, so the alpha is set as a float, the way
        // Qt will round it, instead of being written as a byte.
        fill.setAlphaF(0.15f);
        EXPECT_EQ(card.badgeFill(), fill) << row.rule;
        EXPECT_FALSE(card.showTranslation());
    }
}

TEST_F(AyahStudyTest, PronouncingStopsTheLastWordAndLeavesTheRecitationPlaying)
{
    openAt(1, 1);
    model->recitation().playPause();
    settle();
    ASSERT_TRUE(model->state().isPlaying);
    // Cleared once the recitation plays, so that a pause or stop caused by a pronunciation would
    // show in the log.
    backend->calls.clear();
    const QList<QuranWord> &ayah = model->state().verse().words;
    runTask(words().playWordPronunciation(ayah[2]));
    runTask(words().playWordPronunciation(ayah[0]));
    // Both pronunciations begin with a stop, even the first, when no word is sounding. That stop
    // goes to the word player alone; the recitation has a backend of its own.
    EXPECT_EQ(wordBackend->calls, (QStringList{QStringLiteral("stop"),
                                               QStringLiteral("url https://words.test/wbw/001_001_003.mp3"),
                                               QStringLiteral("play"), QStringLiteral("stop"),
                                               QStringLiteral("url https://words.test/wbw/001_001_001.mp3"),
                                               QStringLiteral("play")}));
    EXPECT_TRUE(backend->calls.isEmpty());
    EXPECT_TRUE(model->state().isPlaying);
}

// A word whose recording cannot be had says so (a silent play button is
// tapped again and again); a verse key that names no recording asks nothing.
TEST_F(AyahStudyTest, AFailedPronunciationIsToldAndABadVerseKeyAsksNothing)
{
    openAt(1, 1);
    // 114:6 at position 12 becomes 114_006_012, padded to three digits throughout. The other keys
    // cannot be split into two numbers: one has no colon, the other no ayah number.
    const struct {
        const char *key;
        qint64 position;
        bool failing;
        const char *asked; // none: the player is not touched
    } cases[] = {
        {"114:6", 12, true, "url https://words.test/wbw/114_006_012.mp3"},
        {"2-255", 3, false, nullptr},
        {"2:x", 3, false, nullptr},
    };
    for (const auto &row : cases) {
        wordBackend->calls.clear();
        debug.clear();
        navigator->messages.clear();
        // Set just for the case that gets as far as loading, so no unused failure is left waiting
        // for a later load.
        if (row.failing)
            wordBackend->failNextLoad = QStringLiteral("host not found");
        runTask(words().playWordPronunciation(word(QString::fromLatin1(row.key), row.position, QStringLiteral("x"))));
        if (!row.asked) {
            // A bad key is turned away before the player is touched: not even the stop is sent,
            // and neither a log line nor a message appears.
            EXPECT_TRUE(wordBackend->calls.isEmpty()) << row.key;
            EXPECT_TRUE(debug.lines().isEmpty()) << row.key;
            EXPECT_TRUE(navigator->messages.isEmpty()) << row.key;
            continue;
        }
        // After the failed load there is no play. The details go to the debug output, and the user
        // sees the fixed message.
        EXPECT_EQ(wordBackend->calls, (QStringList{QStringLiteral("stop"), QString::fromLatin1(row.asked)}));
        EXPECT_EQ(debug.lines(), QStringList{QStringLiteral("Word pronunciation error: host not found")});
        EXPECT_EQ(navigator->messages, QStringList{WordStudyModel::kPronunciationFailed});
    }
}

TEST_F(AyahStudyTest, CopyingAndSharingGiveTheArabicTheTranslationAndTheReference)
{
    openNamed(QStringLiteral("Al-Fatihah"), 1, 1);
    // Set before the menu opens, so the choice is ready and a single settle carries the action
    // through to the clipboard.
    host->actionAnswer = QStringLiteral("copy");
    model->focus()->ayahActions();
    settle();
    ASSERT_EQ(host->menus.size(), 1);
    QStringList labels;
    for (const QVariant &row : host->menus.first())
        labels << row.toMap().value(QStringLiteral("label")).toString();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Read tafsir"), QStringLiteral("Add a note"),
                                   QStringLiteral("Copy ayah"), QStringLiteral("Share ayah"),
                                   QStringLiteral("Bookmark ayah")}));
    // Uthmani words (the fixture writes sukun as U+0652 there), no end marker.
    const QString expected =
        QStringLiteral(u"بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ ٱلرَّحِيمِ\n\n"
                       u"In the name of Allah, the Entirely Merciful, the Especially Merciful\n\n- Al-Fatihah (1:1)");
    EXPECT_EQ(host->copied, QStringList{expected});
    ASSERT_EQ(host->snacks.size(), 1);
    EXPECT_EQ(host->snacks[0].text, QStringLiteral("Ayah copied"));
    EXPECT_EQ(host->snacks[0].background, host->primary);

    QuranVerse verse = model->state().verse();
    runTask(actions().handleAyahAction(QStringLiteral("share"), verse));
    ASSERT_EQ(host->shared.size(), 1);
    // The second part is the share's subject: the same reference that ends the text, without the
    // dash.
    EXPECT_EQ(host->shared[0], std::pair(expected, QStringLiteral("Al-Fatihah (1:1)")));
    EXPECT_EQ(host->snacks.size(), 1) << "sharing says nothing";

    verse.translation.reset();
    // A missing translation leaves its place empty but keeps the blank lines around it, hence four
    // line breaks in a row instead of two and two.
    EXPECT_EQ(AyahActionsModel::ayahText(verse, QStringLiteral("Al-Fatihah")),
              QStringLiteral(u"بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ ٱلرَّحِيمِ\n\n\n\n- Al-Fatihah (1:1)"));

    // A failing clipboard or share sheet is caught, and nothing is said.
    host->failClipboard = true;
    host->failShare = true;
    // The tasks must end without throwing, and the snack count stays at 1, so a failed copy does
    // not claim success.
    runTask(actions().handleAyahAction(QStringLiteral("copy"), verse));
    runTask(actions().handleAyahAction(QStringLiteral("share"), verse));
    EXPECT_EQ(host->snacks.size(), 1);
}

TEST_F(AyahStudyTest, TheBookmarkToggleSavesThroughTheChooserAndRemovesWhatIsSaved)
{
    runTask(bookmarks->addCategory(QStringLiteral("Study"), 0xE2A3));
    openNamed(QStringLiteral("Al-Baqarah"), 2, 1);
    // Built by hand and different from the ayah in focus, 2:1, so the saved title shows that the
    // number comes from the verse passed in and the name from the open surah.
    QuranVerse verse;
    verse.verseKey = QStringLiteral("2:255");
    verse.verseNumber = 255;
    const qsizetype taps = lightTaps();

    // The toggle's task ends once the chooser is open; the saving happens later, when the host
    // answers. That is why the checks on the store come after a settle.
    runTask(actions().toggleBookmark(verse));
    ASSERT_EQ(host->choosers.size(), 1) << "the toggle ends with the chooser open";
    QStringList glyphs;
    for (const QVariant &row : host->choosers[0])
        glyphs << row.toMap().value(QStringLiteral("glyph")).toString();
    // The store's order of categories is its own; each one's glyph is the point.
    glyphs.sort();
    EXPECT_EQ(glyphs, (QStringList{QStringLiteral("folder"), QStringLiteral("schedule"), QStringLiteral("star")}));
    // Dismissing the chooser saves nothing and says nothing.
    host->collectionAnswer = std::optional<QString>();
    settle();
    EXPECT_FALSE(bookmarks->isBookmarked(verse.verseKey, QStringLiteral("quran_ayah")));
    EXPECT_TRUE(host->snacks.isEmpty());

    runTask(actions().toggleBookmark(verse));
    host->collectionAnswer = std::optional<QString>(QStringLiteral("read_later"));
    settle();
    const QList<BookmarkItem> saved = bookmarks->getBookmarksForCategory(QStringLiteral("read_later"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].title, QStringLiteral("Al-Baqarah - Ayah 255"));
    EXPECT_EQ(saved[0].contentId, QStringLiteral("2:255"));
    EXPECT_EQ(saved[0].collectionName, QStringLiteral("Al-Baqarah"));
    EXPECT_EQ(saved[0].type, QStringLiteral("quran_ayah"));
    ASSERT_EQ(host->snacks.size(), 1);
    EXPECT_EQ(host->snacks[0].text, QStringLiteral("Saved to Read Later"));
    EXPECT_EQ(host->snacks[0].background, host->primary);

    // The menu's bookmark entry leads to the same toggle, which finds the ayah saved and removes
    // it at once.
    runTask(actions().handleAyahAction(QStringLiteral("bookmark"), verse));
    EXPECT_FALSE(bookmarks->isBookmarked(verse.verseKey, QStringLiteral("quran_ayah")));
    ASSERT_EQ(host->snacks.size(), 2);
    EXPECT_EQ(host->snacks[1].text, QStringLiteral("Bookmark removed"));
    EXPECT_FALSE(host->snacks[1].background);
    EXPECT_EQ(host->choosers.size(), 2) << "a removal asks nothing";
    // One tap for each of the three toggles, the dismissed one included.
    EXPECT_EQ(lightTaps(), taps + 3);

    // The focus view's button shows the ayah in focus as bookmarked after a save.
    model->focus()->bookmark();
    // Lets the chooser open for the ayah in focus, 2:1, before the answer is given.
    settle();
    host->collectionAnswer = std::optional<QString>(QStringLiteral("favorites"));
    settle();
    EXPECT_TRUE(model->focus()->bookmarked());
}

TEST_F(AyahStudyTest, TheNoteSheetStoresTrimmedTextLeavesBlankAloneAndDeletes)
{
    openAt(1, 1);
    // Notes are stored under a fixed prefix followed by the verse key.
    const QString key = QStringLiteral("quran_note_1:1");
    // A sheet closes after one successful save or delete, so each step below opens a new one
    // through the menu.
    const auto openSheet = [this]() {
        host->actionAnswer = QStringLiteral("note");
        model->focus()->ayahActions();
        settle();
        return host->noteSheets.last().data();
    };

    AyahNoteSheet *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->canDelete());
    EXPECT_EQ(sheet->initialText(), QString());
    runTask(sheet->saveNote(QStringLiteral("  text  ")));
    EXPECT_TRUE(sheet->closing());
    EXPECT_EQ(preferences.getString(key), QStringLiteral("text"));
    // A save has to reach both the stored preferences and the reader's state, or the page would
    // show an old note until the next open.
    EXPECT_EQ(model->state().notes.value(QStringLiteral("1:1")), QStringLiteral("text"));
    settle();

    sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->canDelete()) << "\"Delete\" shows only with a note";
    EXPECT_EQ(sheet->initialText(), QStringLiteral("text"));
    // Blank text closes the sheet without writing, so the stored note survives; removing it takes
    // an explicit delete.
    runTask(sheet->saveNote(QStringLiteral("   ")));
    EXPECT_TRUE(sheet->closing());
    EXPECT_EQ(preferences.getString(key), QStringLiteral("text"));
    settle();

    sheet = openSheet();
    ASSERT_TRUE(sheet);
    runTask(sheet->deleteNote());
    EXPECT_TRUE(sheet->closing());
    EXPECT_FALSE(preferences.getString(key));
    EXPECT_FALSE(model->state().notes.contains(QStringLiteral("1:1"))) << "the tafsir sheet has no note to show";
}

TEST_F(AyahStudyTest, AFailedNoteWriteRestoresTheNoteAndKeepsTheSheetOpenWithAMessage)
{
    // Stored before the chapter is opened, because opening is what brings the notes into the
    // reader's state.
    preferences.setString(QStringLiteral("quran_note_1:2"), QStringLiteral("kept"));
    openAt(1, 1);
    EXPECT_EQ(model->state().notes.value(QStringLiteral("1:2")), QStringLiteral("kept"));
    // Switched on after the notes were read, so the opening succeeds and the writes below fail.
    storage->failNotes = true;
    // 1:2 starts with a note and must get it back after a failed save or delete. 1:3 starts
    // without one and must end with no entry, not with the text that could not be stored.
    const struct {
        const char *verseKey;
        bool deleting;
        std::optional<QString> after; // the reader's note afterwards
        QString message;
    } cases[] = {
        {"1:2", false, QStringLiteral("kept"), AyahNoteSheet::kSaveFailed},
        {"1:3", false, std::nullopt, AyahNoteSheet::kSaveFailed},
        {"1:2", true, QStringLiteral("kept"), AyahNoteSheet::kDeleteFailed},
    };
    for (const auto &row : cases) {
        const QString verseKey = QString::fromLatin1(row.verseKey);
        QuranVerse verse;
        verse.verseKey = verseKey;
        // The task lasts as long as its sheet, so it is spawned here and ended by the dismissal at
        // the foot of the loop.
        spawnGuarded(QStringLiteral("test"), actions().showNoteSheet(verse));
        settle();
        AyahNoteSheet *sheet = actions().noteSheet();
        ASSERT_TRUE(sheet) << row.verseKey;
        runTask(row.deleting ? sheet->deleteNote() : sheet->saveNote(QStringLiteral("changed")));
        const QMap<QString, QString> &notes = model->state().notes;
        // A plain value() would give an empty string for a missing note, so contains() is asked
        // first to tell no note from an empty one.
        EXPECT_EQ(notes.contains(verseKey) ? std::optional(notes.value(verseKey)) : std::nullopt, row.after)
            << row.verseKey;
        // The sheet stays open with its message, so the user can try again.
        EXPECT_FALSE(sheet->closing()) << row.verseKey;
        EXPECT_EQ(sheet->errorText(), row.message) << row.verseKey;
        // Ends this sheet before the next case opens its own.
        host->dismissNote = true;
        settle();
    }
    EXPECT_EQ(preferences.getString(QStringLiteral("quran_note_1:2")), QStringLiteral("kept"));
}

} // namespace
