/*
 * Checks the free recitation screen's model from loading a chapter through playback, reciter
 * choice, bookmarks and notes to closing. The fixture builds the model on a scripted repository, a
 * real reading store and bookmark box, a fake audio backend and a fake clock. What the model asks
 * of its surroundings is answered from fields set beforehand and recorded in lists. A test opens a
 * chapter, triggers an action, lets the posted work run with settle(), and then compares cards,
 * messages and player calls. Requests can be held back to place a reciter change, a time limit or
 * a close in the middle of a preparation.
 */
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "box_store/box_store.h"
#include "data/repositories/bookmark_local_storage.h"
#include "data/repositories/bookmark_repository.h"
#include "data/services/phone/haptics.h"
#include "data/services/quran/quran_audio_player.h"
#include "debug_print_capture.h"
#include "qt_printers.h"
#include "domain/models/bookmark_adapters.h"
#include "quran/fake_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "quran/scripted_quran_repository.h"
#include "quran_reading_fixture.h"
#include "task_wait.h"
#include "ui/features/free_recitation/view_models/free_recitation_model.h"

namespace {

using Action = FreeRecitationAyahTools::Action;
using NoteEdit = FreeRecitationAyahTools::NoteEdit;

// The reading store, whose note writes and deletes can be made to fail.
class NoteStorage : public ScriptedReadingStorage {
public:
    // The exception is thrown inside the coroutine, so it is kept in the task and comes out where
    // the caller awaits it, as a failing write would. Otherwise the call goes directly to
    // QuranReadingLocalStorage and the note is really stored.
    QCoro::Task<> writeNote(QString verseKey, QString text) override
    {
        if (failNotes)
            throw std::runtime_error("the note cannot be stored");
        QCoro::Task<> writing = QuranReadingLocalStorage::writeNote(verseKey, text);
        co_await std::move(writing);
    }
    QCoro::Task<> deleteNote(QString verseKey) override
    {
        if (failNotes)
            throw std::runtime_error("the note cannot be deleted");
        QCoro::Task<> deleting = QuranReadingLocalStorage::deleteNote(verseKey);
        co_await std::move(deleting);
    }

    bool failNotes = false;
};

// Without a folder the reciter belongs to the word-by-word group; with a folder it is a continuous
// one unless perAyah is set. The sheet test relies on these defaults.
Reciter reciterOf(qint64 id, const QString &name, std::optional<QString> folder = std::nullopt, bool perAyah = false,
                  bool available = true)
{
    Reciter reciter = ScriptedQuranRepository::reciter(id, name);
    reciter.audioFolder = folder;
    reciter.perAyahFiles = perAyah;
    reciter.available = available;
    return reciter;
}

// The screen's model over the fixture pack, a scripted recitation service,
// a reading store and a bookmark box of its own, the test's clock and a fake
// player; every sheet, message and hand-over it asks for is recorded.
class FreeRecitationTest : public ReadingStoreTest {
protected:
    FreeRecitationTest()
    {
        fixture.ready();
        // The box is opened, shared and then seeded, in that order: the bookmark storage is built
        // without a store of its own and finds it through the shared pointer. Seeding creates the
        // default categories that the favorites tests use.
        boxes.registerAdapter(std::make_unique<BookmarkItemAdapter>());
        boxes.registerAdapter(std::make_unique<BookmarkCategoryAdapter>());
        boxes.openBox("bookmarks");
        BoxStore::setShared(&boxes);
        runTask(bookmarks->seedDefaultsIfNeeded());
    }
    ~FreeRecitationTest() override
    {
        // The model goes first, then held requests are let go and settled while the fakes they use
        // still exist. The shared pointer is cleared last, before the box store it points to is
        // destroyed with the members.
        model.reset();
        quran->heldChapters.clear();
        settle();
        BoxStore::setShared(nullptr);
    }

    // The callbacks capture the fixture, so they are valid while it lives. Values a test sets
    // after open(), such as menuAnswer, still take effect because the callbacks read the fields
    // when they are called.
    FreeRecitationServices services()
    {
        FreeRecitationServices made;
        made.repository = quran;
        made.reading = reading;
        made.bookmarks = bookmarks;
        // Each model gets a player of its own, but the players share one backend, so its list of
        // calls runs on across models opened in the same test.
        made.player = [this]() { return std::make_shared<QuranAudioPlayer>(backend); };
        made.timers = &time;
        made.haptics = haptics;
        // Records what the menu was told before answering. An empty answer stands for a menu that
        // was dismissed.
        made.ayahTools.openMenu = [this](bool bookmarked, bool hasNote)
            -> QCoro::Task<std::optional<Action>> {
            menus.append({bookmarked, hasNote});
            const std::optional<Action> answer = menuAnswer;
            co_return answer;
        };
        // Asks the lookup for the note at the moment the sheet opens, so the recorded line shows
        // that the sheet receives the whole chapter and can reach the stored note.
        made.ayahTools.openTafsir = [this](QuranVerse verse, QList<QuranVerse> verses,
                                           FreeRecitationAyahTools::NoteLookup notes,
                                           std::shared_ptr<QuranTafsirService>) -> QCoro::Task<> {
            events << QStringLiteral("tafsir %1 of %2, note %3")
                          .arg(verse.verseKey)
                          .arg(verses.size())
                          .arg(notes(verse.verseKey).value_or(QStringLiteral("none")));
            co_return;
        };
        made.ayahTools.openNoteEditor = [this](std::optional<QString> existing,
                                               QString verseKey) -> QCoro::Task<std::optional<NoteEdit>> {
            events << QStringLiteral("note %1: %2").arg(verseKey, existing.value_or(QStringLiteral("none")));
            const std::optional<NoteEdit> answer = noteAnswer;
            co_return answer;
        };
        made.showMessage = [this](const QString &message) { messages << message; };
        // Throws before recording, so a failed hand-over leaves no text in the lists.
        made.copyText = [this](const QString &text) {
            if (handOverFails)
                throw std::runtime_error("no clipboard");
            copied << text;
        };
        made.shareText = [this](const QString &text) {
            if (handOverFails)
                throw std::runtime_error("no share sheet");
            shared << text;
        };
        // Written to the same list as the sheets, so that the order of the event and the sheet can
        // be compared.
        made.logTafsirViewed = [this]() { events << QStringLiteral("quran_tafsir_notes_viewed"); };
        made.openSheet = [this](const QString &route, QObject *) { sheets << route; };
        return made;
    }
    // Replaces the previous model but keeps the stores, the backend and the recorded lists, so a
    // second call acts like coming back to the screen. Rows count from 0 while ayah numbers count
    // from 1.
    FreeRecitationModel &open(int chapter, const QString &name, int ayah = 1)
    {
        model = std::make_unique<FreeRecitationModel>(services());
        // The spies are attached before the load begins, because the jump to the starting card is
        // requested during it. New spies for each model also start with empty lists.
        jumps = std::make_unique<QSignalSpy>(model.get(), &FreeRecitationModel::jumpToCardRequested);
        scrolls = std::make_unique<QSignalSpy>(model.get(), &FreeRecitationModel::scrollToCardRequested);
        model->open(name, chapter, ayah);
        settle();
        return *model;
    }
    void settle()
    {
        // Finished work can post the next step, so several rounds are run to get through a chain
        // of awaits. This does not move the fake clock: time limits end only through
        // time.advance().
        for (int round = 0; round < 12; ++round)
            QCoreApplication::processEvents();
    }
    QVariant card(int row, FreeRecitationCards::Roles role) const
    {
        FreeRecitationCards *cards = model->cards();
        return cards->data(cards->index(row), role);
    }
    // Reads from the repository and not from the model, so a test sees what was stored and not
    // just what the card shows.
    QList<BookmarkItem> favorites() const { return bookmarks->getBookmarksForCategory(QStringLiteral("favorites")); }

    FakeTime time{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    // Declared before the scripted repository, which is built from its pack. In the same way the
    // storage must come before the reading repository made from it.
    InstalledQuranFixture fixture;
    std::shared_ptr<ScriptedQuranRepository> quran = std::make_shared<ScriptedQuranRepository>(fixture.pack);
    std::shared_ptr<NoteStorage> storage = std::make_shared<NoteStorage>();
    std::shared_ptr<QuranReadingRepository> reading = std::make_shared<QuranReadingRepository>(storage, time);
    BoxStore boxes{dir.filePath(QStringLiteral("boxes"))};
    std::shared_ptr<BookmarkRepository> bookmarks =
        std::make_shared<BookmarkRepository>(std::make_shared<BookmarkLocalStorage>(), time);
    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
    std::shared_ptr<RecordedHaptics> haptics = std::make_shared<RecordedHaptics>();
    std::optional<Action> menuAnswer;
    std::optional<NoteEdit> noteAnswer;
    bool handOverFails = false;
    // One pair for each opened menu: whether the ayah was bookmarked, then whether it had a note.
    QList<std::pair<bool, bool>> menus;
    QStringList events;
    QStringList messages;
    QStringList copied;
    QStringList shared;
    QStringList sheets;
    std::unique_ptr<FreeRecitationModel> model;
    std::unique_ptr<QSignalSpy> jumps;
    std::unique_ptr<QSignalSpy> scrolls;
};

// The default reciter 7 is tried when nothing is stored. A stored reciter that is no longer
// offered falls to the first in the list instead: with 9 and 7 offered and 12 stored, 9 is chosen,
// not 7.
TEST_F(FreeRecitationTest, TheLoadChoosesTheStoredReciterElseTheDefaultElseTheFirst)
{
    struct Case {
        const char *what;
        QList<qint64> offered;
        std::optional<qint64> stored;
        qint64 chosen;
    };
    const Case cases[] = {
        {"none stored, 7 offered", {9, 7}, std::nullopt, 7},
        {"none stored, 7 not offered", {9, 11}, std::nullopt, 9},
        {"stored and offered", {7, 9}, 9, 9},
        {"stored no longer offered", {9, 7}, 12, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        quran->reciters.clear();
        for (qint64 id : c.offered)
            quran->reciters << ScriptedQuranRepository::reciter(id, QStringLiteral("Reciter %1").arg(id));
        // The preference outlives the model, so it is removed in each round to keep a stored
        // reciter from deciding the next case.
        preferences.remove(QStringLiteral("quran_selected_reciter_id"));
        if (c.stored)
            preferences.setInt(QStringLiteral("quran_selected_reciter_id"), *c.stored);
        open(112, QStringLiteral("Al-Ikhlas"));
        ASSERT_FALSE(model->loading());
        ASSERT_TRUE(model->selectedReciter());
        EXPECT_EQ(model->selectedReciter()->id, c.chosen);
        EXPECT_EQ(model->reciterName(), QStringLiteral("Reciter %1").arg(c.chosen));
        EXPECT_TRUE(model->playBarShown());
        EXPECT_TRUE(quran->audioRequests.isEmpty()) << "no audio before the first play";
    }
}

TEST_F(FreeRecitationTest, TheLoadShowsEveryAyahWithItsNoteAndJumpsToTheStartingOne)
{
    runTask(reading->saveNote(QStringLiteral("112:2"), QStringLiteral("eternal")));
    // Pairs of the asked ayah and the expected row. Ayah 3 is row 2; ayah 9 does not exist in this
    // chapter of four, so the jump is limited to the last row, 3.
    const std::pair<int, int> starts[] = {{1, 0}, {3, 2}, {9, 3}};
    for (const auto &[ayah, index] : starts) {
        SCOPED_TRACE(ayah);
        open(112, QStringLiteral("Al-Ikhlas"), ayah);
        ASSERT_EQ(model->cards()->rowCount(), 4);
        EXPECT_EQ(model->error(), QString());
        EXPECT_EQ(card(2, FreeRecitationCards::VerseKeyRole).toString(), QStringLiteral("112:3"));
        EXPECT_EQ(card(2, FreeRecitationCards::VerseNumberRole).toInt(), 3);
        EXPECT_EQ(card(1, FreeRecitationCards::HasNoteRole).toBool(), true);
        EXPECT_EQ(card(2, FreeRecitationCards::HasNoteRole).toBool(), false);
        // Exactly one jump per load, even when the start is the first ayah. It is asserted first
        // because reading the first entry of an empty spy would be invalid.
        ASSERT_EQ(jumps->size(), 1);
        EXPECT_EQ(jumps->first().first().toInt(), index);
    }
}

TEST_F(FreeRecitationTest, AFailedLoadShowsTheRetryWhichKeepsItUntilTheNextLoadEnds)
{
    // An empty list of reciters counts as a failed load just as an error does: both give the same
    // message, no cards and no play bar.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "the reciters fail" : "no reciter is offered");
        const QList<Reciter> offered = quran->reciters;
        quran->reciters.clear();
        quran->failReciters = failing;
        open(112, QStringLiteral("Al-Ikhlas"));
        EXPECT_FALSE(model->loading());
        EXPECT_EQ(model->error(), QStringLiteral("Could not open this surah. Please retry."));
        EXPECT_EQ(model->cards()->rowCount(), 0);
        EXPECT_FALSE(model->playBarShown());

        quran->reciters = offered;
        quran->failReciters = false;
        model->retry();
        // Checked before settle() lets the posted work of the retry run; afterwards the load would
        // be over and the check would prove nothing about the spinner.
        EXPECT_FALSE(model->loading()) << "a retry shows no spinner";
        settle();
        EXPECT_EQ(model->error(), QString());
        EXPECT_EQ(model->cards()->rowCount(), 4);
        EXPECT_TRUE(model->playBarShown());
    }
}

TEST_F(FreeRecitationTest, TheFirstPlayPreparesOnceAndAStalledPreparationEndsAtItsLimit)
{
    open(112, QStringLiteral("Al-Ikhlas"));
    // Keeps the audio request for this chapter from being answered, so the preparation stays open
    // until the test ends it.
    quran->heldChapters << 112;
    model->playPause();
    settle();
    EXPECT_TRUE(model->preparingAudio());
    // Neither play nor a tap on an ayah may start a second request while one is open. Requests are
    // written as reciter/chapter, so the list must still hold the single entry 7/112.
    model->playPause();
    model->playVerse(2);
    settle();
    EXPECT_EQ(quran->audioRequests, QStringList{QStringLiteral("7/112")}) << "taps meanwhile do nothing";

    // The limit is 20 seconds: after 19 the preparation still runs without a message, and one
    // second more ends it with the message and no audio file.
    time.advance(std::chrono::seconds(19));
    settle();
    EXPECT_TRUE(model->preparingAudio());
    EXPECT_TRUE(messages.isEmpty());
    time.advance(std::chrono::seconds(1));
    settle();
    EXPECT_FALSE(model->preparingAudio());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Recitation requires an internet connection.")});
    EXPECT_FALSE(model->audioFile());
    EXPECT_FALSE(backend->calls.contains(QStringLiteral("play")));

    quran->heldChapters.clear();
    model->playPause();
    settle();
    EXPECT_EQ(quran->audioRequests.size(), 2) << "the next play tries again";
    EXPECT_TRUE(model->audioFile());
    // Compares the whole list, so nothing from the abandoned first request may reach the player:
    // one address and one play, both from the second attempt.
    EXPECT_EQ(backend->calls, (QStringList{QStringLiteral("url https://audio.test/7/112.mp3"), QStringLiteral("play")}));
    EXPECT_TRUE(model->playing());
    // The backend still says that it is playing while its processing is completed, so the model
    // has to look at both to show the play button correctly.
    backend->reportState({true, AudioProcessing::Completed});
    EXPECT_FALSE(model->playing()) << "a finished recitation is not playing";

    model->playPause();
    settle();
    EXPECT_EQ(backend->calls.last(), QStringLiteral("pause"));
    EXPECT_EQ(quran->audioRequests.size(), 2) << "loaded audio is not fetched again";
}

TEST_F(FreeRecitationTest, PlayAyahPreparesTheAudioSeeksToTheAyahAndHighlightsIt)
{
    open(1, QStringLiteral("Al-Fatihah"));
    // Takes a row, not an ayah number: row 4 is ayah 1:5. The fixture times ayah n from (n - 1)
    // seconds, which gives the seek to 4000 ms.
    model->playVerse(4);
    settle();
    EXPECT_EQ(haptics->played(), QList<HapticKind>{HapticKind::Light});
    EXPECT_EQ(quran->audioRequests, QStringList{QStringLiteral("7/1")});
    // The seek has to come between loading and playing, or the start of the chapter would be heard
    // before the chosen ayah.
    EXPECT_EQ(backend->calls, (QStringList{QStringLiteral("url https://audio.test/7/1.mp3"), QStringLiteral("seek 4000"),
                                           QStringLiteral("play")}));
    EXPECT_EQ(model->activeVerseKey(), QStringLiteral("1:5"));
    EXPECT_TRUE(card(4, FreeRecitationCards::ActiveRole).toBool());
    EXPECT_FALSE(card(0, FreeRecitationCards::ActiveRole).toBool());
}

TEST_F(FreeRecitationTest, TheFollowScrollsOnlyOnANewAyahAndKeepsTheHighlightBetweenTimings)
{
    open(1, QStringLiteral("Al-Fatihah"));
    model->playPause();
    settle();
    ASSERT_TRUE(model->audioFile());
    // Drops scrolls requested during the load and the first play, so the list below holds those of
    // the position steps.
    scrolls->clear();

    struct Step {
        qint64 ms;
        const char *active;
    };
    // Ayah n is timed from (n-1) s for 900 ms.
    const Step steps[] = {{100, "1:1"}, {500, "1:1"}, {950, "1:1"}, {1500, "1:2"}, {1700, "1:2"}, {6200, "1:7"}};
    // At 950 ms ayah 1 has ended at 900 and ayah 2 begins at 1000; the highlight stays on 1:1 so
    // that it does not flicker in the gap. The positions 500, 950 and 1700 bring no new ayah, so
    // six steps lead to three scrolls: rows 0, 1 and 6.
    for (const Step &step : steps) {
        backend->reportPosition(step.ms);
        EXPECT_EQ(model->activeVerseKey(), QString::fromUtf8(step.active)) << step.ms;
    }
    QList<int> scrolledTo;
    for (const QList<QVariant> &signal : *scrolls)
        scrolledTo << signal.first().toInt();
    EXPECT_EQ(scrolledTo, (QList<int>{0, 1, 6}));
    EXPECT_EQ(FreeRecitationModel::scrollDurationMs(), 320);
    EXPECT_DOUBLE_EQ(FreeRecitationModel::scrollAlignment(), 0.12);
}

TEST_F(FreeRecitationTest, AReciterChangePausesClearsTheHighlightAndStoresTheReciterForTheNextPlay)
{
    open(112, QStringLiteral("Al-Ikhlas"));
    model->playPause();
    settle();
    // 1200 ms lies in the second ayah, timed from 1000 to 1900, so there is a highlight that the
    // change of reciter has to clear.
    backend->reportPosition(1200);
    ASSERT_EQ(model->activeVerseKey(), QStringLiteral("112:2"));

    model->chooseReciter(9);
    settle();
    EXPECT_EQ(backend->calls.last(), QStringLiteral("pause"));
    EXPECT_EQ(model->activeVerseKey(), QString());
    EXPECT_FALSE(card(1, FreeRecitationCards::ActiveRole).toBool());
    // The old file belongs to the old reciter, so it is let go. The new one is not fetched until
    // the next play, which saves a download when the listener is still choosing.
    EXPECT_FALSE(model->audioFile());
    EXPECT_EQ(model->reciterName(), QStringLiteral("Abdul Basit"));
    EXPECT_EQ(preferences.getInt(QStringLiteral("quran_selected_reciter_id")).value_or(0), 9);
    EXPECT_EQ(quran->audioRequests, QStringList{QStringLiteral("7/112")}) << "nothing loads before the next play";

    model->playPause();
    settle();
    EXPECT_EQ(quran->audioRequests.last(), QStringLiteral("9/112"));
    // Looks at the last two calls because the list still holds those made for the first reciter
    // and the pause.
    EXPECT_EQ(backend->calls.mid(backend->calls.size() - 2),
              (QStringList{QStringLiteral("url https://audio.test/9/112.mp3"), QStringLiteral("play")}));
}

TEST_F(FreeRecitationTest, APreparationOvertakenByAReciterChangeLoadsNothing)
{
    open(112, QStringLiteral("Al-Ikhlas"));
    // The request for reciter 7 is held open while the reciter changes, then let go. Its answer
    // now belongs to a reciter no longer chosen, so it must neither load nor leave the model
    // preparing.
    quran->heldChapters << 112;
    model->playPause();
    settle();
    model->chooseReciter(9);
    settle();
    quran->heldChapters.clear();
    settle();
    EXPECT_FALSE(model->preparingAudio());
    EXPECT_FALSE(model->audioFile());
    EXPECT_FALSE(backend->calls.contains(QStringLiteral("url https://audio.test/7/112.mp3")));

    model->playPause();
    settle();
    // The next play asks for reciter 9 at once, so the overtaken request does not block it.
    EXPECT_EQ(quran->audioRequests, (QStringList{QStringLiteral("7/112"), QStringLiteral("9/112")}));
    EXPECT_TRUE(model->playing());
}

TEST_F(FreeRecitationTest, TheReciterSheetGroupsEveryReciterUnderAllThreeHeadings)
{
    // Two reciters without a folder, one of them unavailable, and two with a folder but without
    // files per ayah. No reciter fits the middle group, which shows that an empty heading is still
    // listed.
    quran->reciters = {reciterOf(7, QStringLiteral("A")), reciterOf(10002, QStringLiteral("B"), QStringLiteral("b/")),
                       reciterOf(9, QStringLiteral("C"), std::nullopt, false, false),
                       reciterOf(10003, QStringLiteral("D"), QStringLiteral("d/"), false, false)};
    open(112, QStringLiteral("Al-Ikhlas"));
    model->showReciters();
    EXPECT_EQ(sheets, QStringList{QStringLiteral("QuranFreeRecitationReciterSheet")});

    QStringList shown;
    for (const QVariant &section : model->reciterSections()) {
        const QVariantMap group = section.toMap();
        QStringList ids;
        for (const QVariant &row : group.value(QStringLiteral("reciters")).toList()) {
            const QVariantMap tile = row.toMap();
            // Marks the selected row with a star, so one string carries both the order and the
            // selection. Reciter 7 is marked because it is the default.
            ids << tile.value(QStringLiteral("id")).toString() +
                       (tile.value(QStringLiteral("selected")).toBool() ? QStringLiteral("*") : QString());
        }
        shown << group.value(QStringLiteral("heading")).toString() + QStringLiteral(": ") + ids.join(',');
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Word-by-word highlighting: 7*,9"),
                                  QStringLiteral("Ayah-by-ayah highlighting: "),
                                  QStringLiteral("Continuous recitation: 10002,10003")}));

    model->chooseReciter(10003);
    settle();
    EXPECT_EQ(model->reciterName(), QStringLiteral("D")) << "an unavailable reciter can be chosen";
    // ... and then fails as any recitation out of reach does.
    quran->failAudio = true;
    // The failed preparation must leave nothing behind: one request, one message, no file, and
    // neither preparing nor playing.
    model->playPause();
    settle();
    EXPECT_EQ(quran->audioRequests, QStringList{QStringLiteral("10003/112")});
    EXPECT_EQ(messages, QStringList{QStringLiteral("Recitation requires an internet connection.")});
    EXPECT_FALSE(model->audioFile());
    EXPECT_FALSE(model->preparingAudio());
    EXPECT_FALSE(model->playing());
}

TEST_F(FreeRecitationTest, TheCardsShowTheWordsMeaningsAndTranslationAndTheSettingsStayOnScreen)
{
    open(1, QStringLiteral("Al-Fatihah"));
    const QVariantList words = card(0, FreeRecitationCards::WordsRole).toList();
    // Four words and the closing verse number, which is a word of its own and is shown in ornate
    // brackets.
    ASSERT_EQ(words.size(), 5);
    EXPECT_EQ(words.first().toMap().value(QStringLiteral("meaning")).toString(), QStringLiteral("meaning 1"));
    EXPECT_EQ(words.last().toMap().value(QStringLiteral("text")).toString(), QStringLiteral("﴿١﴾"));
    EXPECT_TRUE(card(0, FreeRecitationCards::TranslationRole).toString().startsWith(QStringLiteral("In the name")));

    EXPECT_TRUE(model->showWordMeanings());
    EXPECT_DOUBLE_EQ(model->arabicFontSize(), 31);
    model->setShowWordMeanings(false);
    // Turning the meanings off empties them word by word, while the translation of the whole ayah
    // stays.
    for (const QVariant &word : card(0, FreeRecitationCards::WordsRole).toList())
        EXPECT_EQ(word.toMap().value(QStringLiteral("meaning")).toString(), QString());
    EXPECT_FALSE(card(0, FreeRecitationCards::TranslationRole).toString().isEmpty());

    // Sizes move in steps of 2 from 22 and are kept between 22 and 42. 29.3 is 3.65 steps above
    // 22, rounded to 4, so 30; 23 is half a step above and rounds up to 24; 50 and 10 are cut to
    // the limits.
    const std::pair<double, double> sizes[] = {{29.3, 30.0}, {23.0, 24.0}, {50.0, 42.0}, {10.0, 22.0}};
    for (const auto &[asked, size] : sizes) {
        model->setArabicFontSize(asked);
        EXPECT_DOUBLE_EQ(model->arabicFontSize(), size) << asked;
    }
    model->showSettings();
    EXPECT_EQ(sheets, QStringList{QStringLiteral("QuranFreeRecitationSettingsSheet")});

    // A new model starts again from its defaults, since these settings belong to the open screen.
    // The default size of 31 lies between two steps and is kept as it is until a size is set.
    open(1, QStringLiteral("Al-Fatihah"));
    EXPECT_TRUE(model->showWordMeanings()) << "nothing is stored";
    EXPECT_DOUBLE_EQ(model->arabicFontSize(), 31);
}

TEST(FreeRecitationCardTexts, WordsAndShareText)
{
    const auto word = [](const char *type, const QString &uthmani, const QString &hafs) {
        QuranWord made;
        made.charTypeName = QString::fromUtf8(type);
        made.textUthmani = uthmani;
        made.textQpcHafs = hafs;
        return made;
    };
    // The verse number takes the Uthmani text in brackets even when the other text is there. An
    // ordinary word prefers the Hafs text and falls back to the Uthmani one when it is empty.
    EXPECT_EQ(FreeRecitationCards::wordText(word("end", QStringLiteral("٣"), QStringLiteral("x"))),
              QStringLiteral("﴿٣﴾"));
    EXPECT_EQ(FreeRecitationCards::wordText(word("word", QStringLiteral("u"), QStringLiteral("h"))), QStringLiteral("h"));
    EXPECT_EQ(FreeRecitationCards::wordText(word("word", QStringLiteral("u"), QString())), QStringLiteral("u"));

    QuranVerse verse;
    verse.verseKey = QStringLiteral("112:3");
    verse.words = {word("word", QStringLiteral("لَمۡ"), QStringLiteral("h1")),
                   word("word", QStringLiteral("يَلِدۡ"), QStringLiteral("h2")),
                   word("end", QStringLiteral("٣"), QStringLiteral("٣"))};
    // The shared text joins the Uthmani words and leaves out the verse number, unlike the cards,
    // which prefer the Hafs text. Without a translation its place stays empty, so two pairs of
    // line breaks meet and four follow each other.
    EXPECT_EQ(FreeRecitationCards::shareText(verse, QStringLiteral("Al-Ikhlas")),
              QStringLiteral("لَمۡ يَلِدۡ\n\n\n\n— Al-Ikhlas 112:3"));
    verse.translation = QStringLiteral("He neither begets");
    EXPECT_EQ(FreeRecitationCards::shareText(verse, QStringLiteral("Al-Ikhlas")),
              QStringLiteral("لَمۡ يَلِدۡ\n\nHe neither begets\n\n— Al-Ikhlas 112:3"));
}

TEST_F(FreeRecitationTest, ABookmarkGoesToFavoritesAndASecondTapRemovesIt)
{
    open(112, QStringLiteral("Al-Ikhlas"));
    // Row 2 is ayah 3, so both the title and the content id end in 3.
    model->toggleBookmark(2);
    settle();
    const QList<BookmarkItem> saved = favorites();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().title, QStringLiteral("Al-Ikhlas 3"));
    EXPECT_EQ(saved.first().contentId, QStringLiteral("112:3"));
    EXPECT_EQ(saved.first().collectionName, QStringLiteral("Al-Ikhlas"));
    EXPECT_EQ(saved.first().type, QStringLiteral("quran_ayah"));
    EXPECT_TRUE(card(2, FreeRecitationCards::BookmarkedRole).toBool());

    // The menu's bookmark action toggles as the button does. The menu is told that the ayah is
    // already bookmarked, so this second use removes it.
    menuAnswer = Action::bookmark;
    model->showAyahActions(2);
    settle();
    EXPECT_EQ(menus, (QList<std::pair<bool, bool>>{{true, false}}));
    EXPECT_TRUE(favorites().isEmpty());
    EXPECT_FALSE(card(2, FreeRecitationCards::BookmarkedRole).toBool());
}

TEST_F(FreeRecitationTest, CopyAndShareHandOverTheShareTextAndTheirFailuresAreOnlyLogged)
{
    open(112, QStringLiteral("Al-Ikhlas"));
    const QString text = FreeRecitationCards::shareText(model->cards()->verses().at(2), QStringLiteral("Al-Ikhlas"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n— Al-Ikhlas 112:3")));
    // This character is one of the ornate brackets that wordText() puts round the verse number;
    // its absence shows that the number was left out of the text.
    EXPECT_FALSE(text.contains(QChar(0xFD3F)));
    menuAnswer = Action::copy;
    // Runs the task itself instead of showAyahActions(), so the test waits for its end and an
    // exception that escaped from it would be thrown here.
    runTask(model->ayahActionsAt(2));
    menuAnswer = Action::share;
    runTask(model->ayahActionsAt(2));
    EXPECT_EQ(copied, QStringList{text});
    EXPECT_EQ(shared, QStringList{text});
    EXPECT_EQ(messages, QStringList{QStringLiteral("Ayah copied")});

    DebugPrintCapture log;
    handOverFails = true;
    // The bookmark comes last because its failure is made by taking the shared box store away, and
    // the store is not put back for the rest of the test.
    for (const Action action : {Action::copy, Action::share, Action::bookmark}) {
        menuAnswer = action;
        if (action == Action::bookmark)
            BoxStore::setShared(nullptr);
        EXPECT_NO_THROW(runTask(model->ayahActionsAt(2)));
    }
    EXPECT_EQ(messages.size(), 1) << "a failed copy says nothing";
    // Four lines for three actions, so at least one action logs more than once. A change to the
    // logging of a failure has to be matched here.
    EXPECT_EQ(log.count(QStringLiteral("⚠️ Free recitation")), 4) << log.lines().join('\n').toStdString();
}

TEST_F(FreeRecitationTest, NoteEditsUpdateTheCardAndFailuresSaySo)
{
    struct Case {
        const char *what;
        NoteEdit edit;
        bool failing;
        std::optional<QString> stored;
        bool dot;
        QString message;
    };
    // The edit holds the delete flag and then the text. A failed edit must leave the old note
    // stored and the dot on the card, so the card never shows a change that the store did not
    // take.
    const Case cases[] = {
        {"save", {false, QStringLiteral("new thought")}, false, QStringLiteral("new thought"), true, {}},
        {"delete", {true, {}}, false, std::nullopt, false, {}},
        {"failed save", {false, QStringLiteral("new thought")}, true, QStringLiteral("eternal"), true,
         QStringLiteral("Could not save the note. Please retry.")},
        {"failed delete", {true, {}}, true, QStringLiteral("eternal"), true,
         QStringLiteral("Could not delete the note. Please retry.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The last round may have left the store failing, so it is repaired before the old note is
        // written. The failure is switched on again only after the load, so that it strikes the
        // edit alone.
        storage->failNotes = false;
        runTask(reading->saveNote(QStringLiteral("112:2"), QStringLiteral("eternal")));
        open(112, QStringLiteral("Al-Ikhlas"));
        events.clear();
        messages.clear();
        storage->failNotes = c.failing;
        menuAnswer = Action::note;
        noteAnswer = c.edit;
        model->showAyahActions(1);
        settle();
        EXPECT_EQ(events, QStringList{QStringLiteral("note 112:2: eternal")});
        // Reads the store again instead of trusting the card, so that the note and its dot are
        // checked separately.
        const QMap<QString, QString> notes = runTask(reading->loadNotesForChapter(112));
        EXPECT_EQ(notes.value(QStringLiteral("112:2"), QStringLiteral("none")), c.stored.value_or(QStringLiteral("none")));
        EXPECT_EQ(card(1, FreeRecitationCards::HasNoteRole).toBool(), c.dot);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

TEST_F(FreeRecitationTest, TheTafsirEventPrecedesTheSheet)
{
    runTask(reading->saveNote(QStringLiteral("112:2"), QStringLiteral("eternal")));
    open(112, QStringLiteral("Al-Ikhlas"));
    // The answer leads to the tafsir sheet. The menu is told of the note but no bookmark, and the
    // sheet gets all 4 verses of the chapter together with the note.
    menuAnswer = Action::tafsir;
    model->showAyahActions(1);
    settle();
    EXPECT_EQ(menus, (QList<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(events, (QStringList{QStringLiteral("quran_tafsir_notes_viewed"),
                                   QStringLiteral("tafsir 112:2 of 4, note eternal")}));

    events.clear();
    menuAnswer.reset();
    model->showAyahActions(1);
    settle();
    EXPECT_TRUE(events.isEmpty()) << "a dismissed menu does nothing";
}

TEST_F(FreeRecitationTest, ClosingTheScreenEndsItsPlayerAndDropsLateAnswers)
{
    open(112, QStringLiteral("Al-Ikhlas"));
    // Leaves the audio request open so that the screen closes in the middle of a preparation, the
    // moment when a late answer could reach a model that is gone.
    quran->heldChapters << 112;
    model->playPause();
    settle();
    model.reset();
    settle();
    // Closing stops the player even though nothing was loaded. The same single entry is expected
    // after the held answer is let go, so that answer may not touch the player, nor may it show a
    // message.
    EXPECT_EQ(backend->calls, QStringList{QStringLiteral("stop")});
    quran->heldChapters.clear();
    settle();
    EXPECT_EQ(backend->calls, QStringList{QStringLiteral("stop")}) << "the audio that came late is not loaded";
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
