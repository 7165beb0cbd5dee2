/*
 * Drives the free recitation screen in a phone navigator by clicking QML items found by name, then
 * checks the items, the page's model, the repositories and the recorded audio calls. The services
 * handed to the locator are members of the fixture, so a test can script them before the page
 * opens and read them afterwards. openSurah brings up the page and waits for its model; tap and
 * openTools click and wait for the window to rest. Tests that expect a surah call fixture.ready()
 * before opening it. The tools fixture adds bookmarks, tafsir answers and recorded analytics to
 * the same steps.
 */
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "ayah_tools_tafsir_hosts.h"
#include "data/repositories/bookmark_repository.h"
#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/diagnostics/analytics_service.h"
#include "data/services/quran/quran_audio_player.h"
#include "bookmark_boxes.h"
#include "phone_at_rest.h"
#include "phone_screen_test.h"
#include "quran/fake_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "quran/scripted_quran_repository.h"
#include "task_wait.h"
#include "ui/features/free_recitation/view_models/free_recitation_model.h"

namespace {

// Free recitation in the phone's navigator over the fixture pack, a
// scripted recitation service, a record of its own and a silent player.
class FreeRecitationScreenTest : public PhoneScreenTest {
protected:
    // The repositories are shared with the test through the captured members. The player is made
    // anew for each request, but over the one backend whose calls the tests inspect.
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
        // The navigation task is stored instead of awaited, so the test can go on while the page
        // is open.
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(QStringLiteral("QuranFreeRecitationScreen"), args, PageTransitions::Instant)));
        settle();
        // Loading ends with the list or with the error view, so this wait serves the failing case
        // as well.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !model()->loading(); }));
        waitForRowsPlaced(harness.window());
    }
    // Looked up on the current page at each call, so it follows a reset to another page. Callers
    // use the result unchecked and need a page that has this model.
    FreeRecitationModel *model() const
    {
        return nav().currentPage()->property("model").value<FreeRecitationModel *>();
    }
    // Anywhere in the window's items, the sheets and the list's cards included.
    QQuickItem *anywhere(const QString &name) const
    {
        // Gives null for a name not found, which the tafsir sheet check and textOf depend on.
        return QuickViewHarness::itemBelow(harness.window()->contentItem(), name);
    }
    // Waits for rest after the click, so callers can read the number of open sheets or look for
    // items in them right away. When the item is missing, the ASSERT leaves this helper and the
    // test goes on with a recorded failure.
    void tap(const QString &name)
    {
        QQuickItem *target = anywhere(name);
        ASSERT_TRUE(target) << name.toStdString();
        harness.click(target);
        // A pointer resting on a header button would keep its tooltip in the shots.
        harness.hover(nullptr);
        EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    }

    // Must stay above quran: members are initialised in the order they are declared, and quran is
    // built from fixture.pack.
    InstalledQuranFixture fixture;
    std::shared_ptr<ScriptedQuranRepository> quran = std::make_shared<ScriptedQuranRepository>(fixture.pack);
    std::shared_ptr<QuranReadingRepository> reading =
        std::make_shared<QuranReadingRepository>(std::make_shared<QuranReadingLocalStorage>(), SystemClock::instance());
    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
};

TEST_F(FreeRecitationScreenTest, TheRecitedCardIsHighlightedWithItsWordsRightToLeft)
{
    // Without this call the surah fails to load, which the error view test makes use of.
    fixture.ready();
    openSurah(1, QStringLiteral("Al-Fatihah"));
    ASSERT_TRUE(shown(QStringLiteral("freeRecitationList")));
    EXPECT_FALSE(shown(QStringLiteral("freeRecitationSpinner")));
    EXPECT_EQ(text(QStringLiteral("quranHeaderSubtitle")), QStringLiteral("Free recitation · No goal or streak"));
    EXPECT_EQ(text(QStringLiteral("freeRecitationReciterName")), QStringLiteral("Mishary Alafasy"));

    QQuickItem *second = item(QStringLiteral("freeRecitationCard_1:2"));
    ASSERT_TRUE(second);
    // The colour at rest is read before playback, so the highlight can be checked as a difference
    // without naming a colour.
    const QColor idle = second->property("color").value<QColor>();
    harness.click(QuickViewHarness::itemBelow(second, QStringLiteral("freeRecitationPlayAyah")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return model()->playing(); }));
    // The active verse, the tint and the seek need not arrive together, so all three are awaited
    // at once. They are checked again one by one below to show which of them failed.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return model()->activeVerseKey() == QStringLiteral("1:2") &&
               second->property("color").value<QColor>() != idle &&
               backend->calls.contains(QStringLiteral("seek 1000"));
    }));
    // Positions are measured from here on, so the rows have to be in place first.
    waitForRowsPlaced(harness.window());
    EXPECT_EQ(model()->activeVerseKey(), QStringLiteral("1:2"));
    EXPECT_NE(second->property("color").value<QColor>(), idle) << "the recited card is tinted";
    EXPECT_TRUE(backend->calls.contains(QStringLiteral("seek 1000")));

    QQuickItem *words = QuickViewHarness::itemBelow(second, QStringLiteral("freeRecitationWords"));
    // The repeater is among the children too, so at least three children leave at least two words
    // to compare.
    const QList<QQuickItem *> columns = words->childItems();
    ASSERT_GE(columns.size(), 3);
    // The child at index 0 is the first word; a larger x puts it further right, as Arabic is read.
    EXPECT_GT(columns.at(0)->x(), columns.at(1)->x()) << "the first word is at the right";
    EXPECT_TRUE(shown(QStringLiteral("freeRecitationMeaning")));
    // Each meaning straight under its word, centred on it, on a line of at
    // least 1.45 times the size that holds the face's whole line: no stroke
    // of the word reaches its meaning.
    int meanings = 0;
    for (QQuickItem *column : columns) {
        QQuickItem *arabic = QuickViewHarness::itemBelow(column, QStringLiteral("freeRecitationArabic"));
        QQuickItem *meaning = QuickViewHarness::itemBelow(column, QStringLiteral("freeRecitationMeaning"));
        if (!arabic)
            continue; // the repeater
        ASSERT_TRUE(meaning);
        // The text size is 31, so the line must be at least 31 * 1.45 = 44.95 high, less half a
        // pixel for rounding.
        EXPECT_GE(arabic->height(), 31 * 1.45 - 0.5);
        ASSERT_EQ(arabic->childItems().size(), 1);
        const QQuickItem *glyphs = arabic->childItems().first();
        // The single child is the box of the drawn word. It may pass the line's top or bottom by
        // half a pixel at most.
        EXPECT_GE(glyphs->y(), -0.5);
        EXPECT_LE(glyphs->y() + glyphs->height(), arabic->height() + 0.5);
        // A word whose meaning is hidden still had its line height checked above; it is just not
        // counted or measured further.
        if (!meaning->isVisible())
            continue;
        ++meanings;
        EXPECT_NEAR(meaning->y(), arabic->y() + arabic->height(), 3);
        // Compares centres, not left edges, as the widths differ. A word 60 wide at x 0 has its
        // centre at 30, so a meaning 40 wide belongs at x 10, give or take 1.
        EXPECT_NEAR(meaning->x() + meaning->width() / 2, arabic->x() + arabic->width() / 2, 1);
    }
    // Without this count the loop would pass even if no meaning were visible.
    EXPECT_EQ(meanings, 2);
    shots(QStringLiteral("free-recitation-playing"));
}

TEST_F(FreeRecitationScreenTest, TheReciterSheetGroupsTheRecitersAndSwitchesToTheChosenOne)
{
    fixture.ready();
    // Added before the page opens, so the reciter is there when the screen asks for the list. The
    // two lines below complete this same last entry.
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
    // No back step is taken here: choosing a reciter closes the sheet by itself.
    EXPECT_EQ(nav().openModals(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return text(QStringLiteral("freeRecitationReciterName")) == "Abdul Basit"; }));
    // The id saved in the preferences is the one in the tapped row's name. A missing entry reads
    // as 0 and fails the check.
    EXPECT_EQ(preferences.getInt(QStringLiteral("quran_selected_reciter_id")).value_or(0), 9);
}

TEST_F(FreeRecitationScreenTest, TheSettingsSheetHidesTheMeaningsOnTheCardsBehind)
{
    fixture.ready();
    openSurah(1, QStringLiteral("Al-Fatihah"));
    // Makes sure a meaning shows to begin with, so that its absence later is the switch's doing.
    ASSERT_TRUE(shown(QStringLiteral("freeRecitationMeaning")));
    tap(QStringLiteral("freeRecitationSettingsButton"));
    ASSERT_EQ(nav().openModals(), 1);
    EXPECT_EQ(anywhere(QStringLiteral("freeRecitationSizeLabel"))->property("text").toString(), QStringLiteral("31"));
    shots(QStringLiteral("free-recitation-settings"));

    EXPECT_FALSE(anywhere(QStringLiteral("freeRecitationMeaningsNote"))->isVisible()) << "Al-Fatihah has meanings here";

    tap(QStringLiteral("freeRecitationMeaningsSwitch"));
    EXPECT_FALSE(model()->showWordMeanings());
    // Checked while the sheet is still open: the page behind follows the switch at once, not when
    // the sheet closes.
    EXPECT_FALSE(shown(QStringLiteral("freeRecitationMeaning")));
    EXPECT_EQ(nav().openModals(), 1) << "the sheet stays open";
}

// A surah whose words carry no meanings: the switch says it has nothing to show.
TEST_F(FreeRecitationScreenTest, TheMeaningsSwitchSaysWhenTheWordsHaveNone)
{
    fixture.ready();
    openSurah(114, QStringLiteral("An-Nas"));
    tap(QStringLiteral("freeRecitationSettingsButton"));
    ASSERT_EQ(nav().openModals(), 1);
    QQuickItem *note = anywhere(QStringLiteral("freeRecitationMeaningsNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->property("text").toString(), QStringLiteral("Word meanings are not available."));
    shots(QStringLiteral("free-recitation-settings-no-meanings"));
    atLargestText([this] { shots(QStringLiteral("free-recitation-settings-no-meanings-largest-text")); });
}

TEST_F(FreeRecitationScreenTest, TheErrorViewLoadsTheSurahAgain)
{
    // Opened before fixture.ready(), so the first load fails and the page ends in its error view.
    openSurah(112, QStringLiteral("Al-Ikhlas"));
    ASSERT_TRUE(shown(QStringLiteral("freeRecitationRetry")));
    EXPECT_FALSE(shown(QStringLiteral("freeRecitationList")));
    EXPECT_FALSE(shown(QStringLiteral("freeRecitationPlayBar")));
    EXPECT_EQ(text(QStringLiteral("freeRecitationRetryLabel")), QStringLiteral("Could not open this surah. Please retry."));
    shots(QStringLiteral("free-recitation-error"));

    // The pack becomes available after the failure, so the retry succeeds only if it really loads
    // again.
    fixture.ready();
    tap(QStringLiteral("freeRecitationRetry"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown(QStringLiteral("freeRecitationList")); }));
    EXPECT_TRUE(shown(QStringLiteral("freeRecitationPlayBar")));
}

// Each event with whether the tafsir sheet was already open when it came.
class SheetAwareAnalytics : public AnalyticsBackend {
public:
    explicit SheetAwareAnalytics(std::function<bool()> sheetOpen) : m_sheetOpen(std::move(sheetOpen)) {}
    void logEvent(const QString &name, const std::optional<QVariantMap> &) override
    {
        // The sheet is looked for at the moment of the event and the answer becomes part of the
        // recorded text, so comparing the list checks the order of event and sheet too.
        events << name + (m_sheetOpen() ? QStringLiteral(" after the sheet") : QStringLiteral(" before the sheet"));
    }
    QStringList events;

private:
    std::function<bool()> m_sheetOpen;
};

// Free recitation over the phone's own ayah tools, with a bookmark box of its
// own, a tafsir service on the fixture hosts and the analytics recorded.
class FreeRecitationToolsTest : public FreeRecitationScreenTest, protected AyahToolsTafsirHosts {
protected:
    void registerServices() override
    {
        FreeRecitationScreenTest::registerServices();
        boxes = openSharedBookmarkBoxes(folder.filePath(QStringLiteral("boxes")));
        bookmarks = seededBookmarks();
        sl.registerLazySingleton<BookmarkRepository>([this]() { return bookmarks; });
        sl.registerLazySingleton<QuranTafsirService>([this]() { return tafsir; });
        AnalyticsService::setBackend(analytics);
    }
    void TearDown() override
    {
        // The base takes its part down first. The process-wide analytics backend and shared store
        // are then cleared while this fixture's members still exist, so the next test does not
        // inherit them.
        FreeRecitationScreenTest::TearDown();
        AnalyticsService::setBackend(nullptr);
        BoxStore::setShared(nullptr);
    }
    void openTools(const QString &card)
    {
        // Searched for within the given card, because the cards have buttons of the same name.
        QQuickItem *tools = QuickViewHarness::itemBelow(item(card), QStringLiteral("freeRecitationAyahActions"));
        ASSERT_TRUE(tools);
        harness.click(tools);
        EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
        ASSERT_TRUE(anywhere(QStringLiteral("quranAyahToolsMenu")));
    }
    // Works while the tools menu is open, so openTools comes first; the same holds for toolTitle.
    void chooseTool(const char *action) { tap(QStringLiteral("quranAyahTool_") + QLatin1String(action)); }
    QString toolTitle(const char *action) const
    {
        return QuickViewHarness::itemBelow(anywhere(QStringLiteral("quranAyahTool_") + QLatin1String(action)),
                                           QStringLiteral("quranAyahToolTitle"))
            ->property("text")
            .toString();
    }
    // The dot item is in the card with or without a note; its visibility is what tells them apart.
    bool dotShown(const QString &card) const
    {
        return QuickViewHarness::itemBelow(item(card), QStringLiteral("freeRecitationNoteDot"))->isVisible();
    }
    QString textOf(const QString &name) const
    {
        QQuickItem *found = anywhere(name);
        // The placeholder lets a wait poll for a text before its item exists, and it differs from
        // the texts the tests compare with.
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }

    std::unique_ptr<BoxStore> boxes;
    std::shared_ptr<BookmarkRepository> bookmarks;
    std::shared_ptr<SheetAwareAnalytics> analytics = std::make_shared<SheetAwareAnalytics>(
        [this]() { return anywhere(QStringLiteral("quranAyahTafsirSheet")) != nullptr; });
};

TEST_F(FreeRecitationToolsTest, TheCardsToolsStoreANoteOpenTheTafsirAfterItsEventAndToggleTheBookmark)
{
    fixture.ready();
    // The answer is set up before the tool is chosen. It carries paragraph tags, and the sheet is
    // later expected to show the text without them.
    answerTafsir(169, QStringLiteral("1:2"), QStringLiteral("<p>All praise belongs to God.</p>"));
    openSurah(1, QStringLiteral("Al-Fatihah"));
    const QString card = QStringLiteral("freeRecitationCard_1:2");
    ASSERT_FALSE(dotShown(card));

    openTools(card);
    EXPECT_EQ(toolTitle("note"), QStringLiteral("Add a note"));
    chooseTool("note");
    QQuickItem *field = anywhere(QStringLiteral("quran-note-field"));
    ASSERT_TRUE(field);
    EXPECT_EQ(textOf(QStringLiteral("quranNoteVerseKey")), QStringLiteral("1:2"));
    // The spaces around the note test trimming: the stored note is expected without them.
    field->setProperty("text", QStringLiteral("  Gratitude first  "));
    tap(QStringLiteral("save-quran-note"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dotShown(card); }));
    EXPECT_EQ(nav().openModals(), 0);
    // Asks the repository itself, so a dot on the card alone cannot pass for a stored note.
    EXPECT_EQ(runTask(reading->loadNotesForChapter(1)).value(QStringLiteral("1:2")), QStringLiteral("Gratitude first"));

    openTools(card);
    chooseTool("tafsir");
    ASSERT_TRUE(QTest::qWaitFor([this] { return textOf(QStringLiteral("quranTafsirText")) == "All praise belongs to God."; }));
    // Compared as a whole list, so a second event or one sent after the sheet opened fails as
    // well.
    EXPECT_EQ(analytics->events, QStringList{QStringLiteral("quran_tafsir_notes_viewed before the sheet")});
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirPosition")), QStringLiteral("2 of 7"));
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirNoteText")), QStringLiteral("Gratitude first"));
    nav().back();
    EXPECT_TRUE(waitForPhoneAtRest(harness.window()));
    EXPECT_EQ(nav().openModals(), 0);

    QQuickItem *bookmark = QuickViewHarness::itemBelow(item(card), QStringLiteral("freeRecitationBookmark"));
    // The second round removes what the first one added, so the order matters.
    for (const bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "adding" : "removing");
        openTools(card);
        EXPECT_EQ(toolTitle("bookmark"), adding ? QStringLiteral("Bookmark ayah") : QStringLiteral("Remove bookmark"));
        chooseTool("bookmark");
        EXPECT_TRUE(QTest::qWaitFor([&] { return bookmark->property("selected").toBool() == adding; }));
        const QList<BookmarkItem> saved = bookmarks->getBookmarksForCategory(QStringLiteral("favorites"));
        // Fatal on purpose: the lines below take the first entry, which an empty list does not
        // have.
        ASSERT_EQ(saved.size(), adding ? 1 : 0);
        if (adding) {
            EXPECT_EQ(saved.first().title, QStringLiteral("Al-Fatihah 2"));
            EXPECT_EQ(saved.first().contentId, QStringLiteral("1:2"));
        }
    }

    openTools(card);
    // The note saved at the start is still there, so the same tool now offers to edit it.
    EXPECT_EQ(toolTitle("note"), QStringLiteral("Edit note"));
    chooseTool("note");
    EXPECT_EQ(anywhere(QStringLiteral("quran-note-field"))->property("text").toString(), QStringLiteral("Gratitude first"));
    tap(QStringLiteral("delete-quran-note"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dotShown(card); }));
    EXPECT_TRUE(runTask(reading->loadNotesForChapter(1)).isEmpty());
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(FreeRecitationScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    fixture.ready();
    // The step opens the surah itself, so the sweep can bring the page up whenever it needs it.
    sweep({{"QuranFreeRecitationScreen", [this] { openSurah(1, QStringLiteral("Al-Fatihah")); }}});
}

} // namespace
