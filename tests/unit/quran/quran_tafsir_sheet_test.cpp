/*
 * Opens tafsir sheets on requests whose callbacks the test controls, then steps, picks a source or
 * retries, and checks the shown ayah, text, note and failure wording. A request carries the ayahs,
 * the starting key and the functions for fetching, noting and picking, so no tafsir host is
 * needed. Fetches can be parked, which lets a test move the sheet on before an old answer arrives;
 * settle() has to run before fetched text is checked. Reader tests take the request the reader
 * handed to its navigator and replace single callbacks in it. The last tests cover the ayah menu
 * rows and note edits.
 */
#include <gtest/gtest.h>

#include <QSet>

#include <memory>
#include <stdexcept>

#include "quran_reader_fixture.h"
#include "ui/features/quran_ayah_tools/view_models/quran_ayah_tools.h"
#include "ui/features/quran_ayah_tools/view_models/quran_ayah_tools_menu_model.h"
#include "ui/features/quran_ayah_tools/view_models/tafsir_sheet_model.h"

namespace {

using Kind = TafsirSheetRequest::Kind;

// A tafsir provider the test steers: every request is logged as
// "<source id>_<verse key>"; a held request answers once released, a failing
// key throws, an empty key answers nothing.
struct ScriptedTafsir {
    // Keeps repeats and order, so comparing it shows both an extra request and a missing one.
    QStringList asked;
    // Matched against the full "169_1:1" form, so one source can be held while another answers for
    // the same ayah. The two sets below hold bare verse keys such as "1:1" and apply to every
    // source.
    QSet<QString> held;
    QSet<QString> failing;
    QSet<QString> empty;
};

// The parameters are taken by value because the coroutine can be suspended for a while: its frame
// then owns the key and source and keeps the script alive, even if the sheet or the callback has
// gone.
QCoro::Task<QString> scriptedFetch(std::shared_ptr<ScriptedTafsir> script, QString verseKey, QuranTafsirSource source)
{
    const QString key = QString::number(source.id) + QLatin1Char('_') + verseKey;
    // Logged before the wait, so a request that is still held already counts as asked.
    script->asked << key;
    // Looks again on each turn of the event loop. Removing the key is what releases the request; a
    // key left in the set keeps it waiting.
    while (script->held.contains(key))
        co_await YieldToEventLoop{};
    // Read after the wait, so a change made to the sets while the request was held decides how it
    // ends.
    if (script->failing.contains(verseKey))
        throw std::runtime_error("offline");
    co_return script->empty.contains(verseKey) ? QString() : QStringLiteral("Tafsir ") + key;
}

// No value stands for a dismissed picker. The answer is copied into the coroutine's frame, so
// later changes to the test's variable don't reach it.
QCoro::Task<std::optional<qint64>> pickedSource(std::optional<qint64> answer) { co_return answer; }

class TafsirSheetTest : public ReaderTest {
protected:
    // An empty list means the whole of chapter one, so this helper cannot build a request without
    // ayahs. The key need not be in the list.
    TafsirSheetRequest request(Kind kind, const QString &key, QList<QuranVerse> verses = {})
    {
        TafsirSheetRequest made;
        made.kind = kind;
        made.verses = verses.isEmpty() ? chapterOne() : verses;
        made.verseKey = key;
        made.sources = QuranTafsirSource::all(QuranSources{});
        // The callback is a plain lambda that hands over to a coroutine function. Were it a
        // coroutine itself, its captures would live in the closure and could be gone by the time
        // it resumes.
        made.fetch = [script = script](QString verseKey, QuranTafsirSource source) {
            return scriptedFetch(script, std::move(verseKey), std::move(source));
        };
        // Looks the note up at the time of the call. The captured fixture pointer means the
        // request must not be used after the test ends.
        made.noteOf = [this](const QString &verseKey) -> std::optional<QString> {
            return notes.contains(verseKey) ? std::optional(notes.value(verseKey)) : std::nullopt;
        };
        // Records what the picker was given before answering, so the marked rows can be checked
        // even when nothing is picked. The answer is read when the picker opens, so a test sets it
        // just before.
        made.pickSource = [this](QVariantMap args) -> QCoro::Task<std::optional<qint64>> {
            pickerShown.append(args);
            return pickedSource(pickAnswer);
        };
        return made;
    }
    QList<QuranVerse> chapterOne() { return runTask(quran->fetchSurahWithTranslation(1)); }
    // The sources the picker marked, by id.
    static QList<qint64> marked(const QVariantMap &args)
    {
        QList<qint64> ids;
        for (const QVariant &row : args.value(QStringLiteral("rows")).toList())
            if (row.toMap().value(QStringLiteral("selected")).toBool())
                ids << row.toMap().value(QStringLiteral("id")).toLongLong();
        return ids;
    }

    // Shared with every fetch started from this fixture; changing it steers requests that are
    // already waiting.
    std::shared_ptr<ScriptedTafsir> script = std::make_shared<ScriptedTafsir>();
    QMap<QString, QString> notes;
    QList<QVariantMap> pickerShown;
    std::optional<qint64> pickAnswer;
};

TEST_F(TafsirSheetTest, StepsStopAtTheEndsOfTheListAndTheFirstAyahStandsInForAMissingOne)
{
    // The index counts from zero, so this is ayah 1:4 alone.
    const QList<QuranVerse> one = chapterOne().mid(3, 1);
    // The position label differs by kind: the reader shows the verse key, the tools show the place
    // in the given list. Ayah 1:4 alone therefore reads "1 of 1", not "4 of 7".
    const struct {
        Kind kind;
        const char *key;
        bool single;
        const char *shown;
        bool previous;
        bool next;
        const char *position;
    } cases[] = {
        {Kind::Reader, "1:1", false, "1:1", false, true, "1:1"},
        {Kind::Reader, "1:7", false, "1:7", true, false, "1:7"},
        {Kind::Reader, "1:4", true, "1:4", false, false, "1:4"},
        {Kind::AyahTools, "1:1", false, "1:1", false, true, "1 of 7"},
        {Kind::AyahTools, "1:7", false, "1:7", true, false, "7 of 7"},
        {Kind::AyahTools, "1:4", true, "1:4", false, false, "1 of 1"},
        {Kind::AyahTools, "2:255", false, "1:1", false, true, "1 of 7"},
    };
    for (const auto &row : cases) {
        const QString label = QStringLiteral("%1 %2%3").arg(int(row.kind)).arg(row.key).arg(row.single ? " alone" : "");
        TafsirSheetModel sheet;
        // Nothing is settled in this test: the ayah, its position and the possible steps must be
        // right as soon as open() returns, before any tafsir has arrived.
        sheet.open(request(row.kind, QString::fromLatin1(row.key), row.single ? one : QList<QuranVerse>{}));
        EXPECT_EQ(sheet.verseKey(), QString::fromLatin1(row.shown)) << label.toStdString();
        EXPECT_EQ(sheet.canPrevious(), row.previous) << label.toStdString();
        EXPECT_EQ(sheet.canNext(), row.next) << label.toStdString();
        EXPECT_EQ(sheet.positionLabel(), QString::fromLatin1(row.position)) << label.toStdString();
        // A disabled step does nothing.
        if (!row.previous)
            sheet.previous();
        if (!row.next)
            sheet.next();
        EXPECT_EQ(sheet.verseKey(), QString::fromLatin1(row.shown)) << label.toStdString();
    }
}

TEST_F(TafsirSheetTest, AnAnswerForAnAyahOrASourceNoLongerShownIsDropped)
{
    TafsirSheetModel sheet;
    // Parks only the first ayah's request; the one for 1:2 can answer at once.
    script->held = {"169_1:1"};
    sheet.open(request(Kind::AyahTools, "1:1"));
    sheet.next();
    settle();
    EXPECT_EQ(sheet.tafsirText(), "Tafsir 169_1:2");
    // Lets the late answer for 1:1 through while 1:2 is on screen.
    script->held.clear();
    settle();
    EXPECT_EQ(sheet.verseKey(), "1:2");
    EXPECT_EQ(sheet.tafsirText(), "Tafsir 169_1:2") << "the first ayah's late answer replaced the shown one";

    script->held = {"169_1:3"};
    sheet.next();
    // Here the ayah stays and the source changes: 169_1:3 is still parked when 14 is picked, so
    // its answer belongs to the right ayah but the wrong source.
    pickAnswer = 14;
    runTask(sheet.pickSource());
    settle();
    script->held.clear();
    settle();
    EXPECT_EQ(sheet.status(), TafsirSheetModel::Loaded);
    EXPECT_EQ(sheet.tafsirText(), "Tafsir 14_1:3");
    // Four entries for four changes: dropping a late answer must not cause another request.
    EXPECT_EQ(script->asked, (QStringList{"169_1:1", "169_1:2", "169_1:3", "14_1:3"}));
}

TEST_F(TafsirSheetTest, OnlyAChosenSourceAsksAgainAndOnlyForTheShownAyah)
{
    TafsirSheetModel sheet;
    QList<QuranTafsirSource> told;
    TafsirSheetRequest opened = request(Kind::AyahTools, "1:2");
    // Set on top of the helper's request, which leaves this callback empty.
    opened.sourceChosen = [&told](const QuranTafsirSource &source) { told << source; };
    sheet.open(opened);
    settle();
    ASSERT_EQ(script->asked, QStringList{"169_1:2"});

    // No answer has been set yet, so this is a dismissal: the request log and the chosen source
    // must stay as they were.
    runTask(sheet.pickSource());
    settle();
    EXPECT_EQ(marked(pickerShown.last()), QList<qint64>{169});
    EXPECT_EQ(pickerShown.last().value("rows").toList().size(), 9);
    EXPECT_EQ(script->asked.size(), 1) << "dismissing the picker asked again";
    EXPECT_TRUE(told.isEmpty());

    // The second round picks the source already shown. It still fetches and still reports the
    // choice, which is why the log holds "14_1:2" twice and two sources were told.
    for (const qint64 id : {qint64(14), qint64(14)}) {
        pickAnswer = id;
        runTask(sheet.pickSource());
        settle();
    }
    EXPECT_EQ(script->asked, (QStringList{"169_1:2", "14_1:2", "14_1:2"})) << "the same source again asks again";
    EXPECT_EQ(sheet.sourceId(), 14);
    // Index 4 is the source with id 14, so this depends on the fixed order of the list.
    EXPECT_EQ(sheet.sourceTitle(), QuranTafsirSource::all(QuranSources{}).at(4).title);
    EXPECT_EQ(told.size(), 2);
    sheet.next();
    // Back to a dismissal, so the marks show the source the sheet kept through the step, not a new
    // choice.
    pickAnswer.reset();
    runTask(sheet.pickSource());
    EXPECT_EQ(marked(pickerShown.last()), QList<qint64>{14}) << "the mark follows the source after a step";
}

TEST_F(TafsirSheetTest, FailuresReadAsEachSheetSaysAndTheToolsTryAgain)
{
    QList<QuranVerse> verses = chapterOne();
    // Ayah 1:2 loses its translation here and gets an empty tafsir below, so one step checks both
    // gaps.
    verses[1].translation.reset();
    for (const Kind kind : {Kind::Reader, Kind::AyahTools}) {
        // Set anew for each kind, because the failure is cleared halfway through the loop and the
        // script is shared by both rounds.
        script->failing = {"1:1"};
        script->empty = {"1:2"};
        script->asked.clear();
        TafsirSheetModel sheet;
        sheet.open(request(kind, "1:1", verses));
        settle();
        const bool reader = kind == Kind::Reader;
        EXPECT_EQ(sheet.status(), TafsirSheetModel::Failed);
        EXPECT_EQ(sheet.failureText(), reader ? TafsirSheetModel::kReaderFailure : TafsirSheetModel::kToolsFailure);
        // The reader puts the failure sentence where the tafsir would stand; the tools leave the
        // text empty and offer another try.
        EXPECT_EQ(sheet.tafsirText(), reader ? TafsirSheetModel::kReaderFailure : QString());
        EXPECT_EQ(sheet.canRetry(), !reader);
        EXPECT_EQ(sheet.translation(), verses[0].translation.value());

        script->failing.clear();
        // Called for both kinds: canRetry() only says whether a retry is offered, and the reader's
        // sheet loads too when retry() is called directly.
        sheet.retry();
        settle();
        EXPECT_EQ(sheet.tafsirText(), "Tafsir 169_1:1");
        EXPECT_EQ(script->asked.size(), 2);

        sheet.next();
        settle();
        EXPECT_EQ(sheet.status(), TafsirSheetModel::Failed) << "an answer without text is no tafsir";
        EXPECT_FALSE(sheet.hasTranslation());
        EXPECT_EQ(sheet.translation(), "Translation not available");
    }
}

TEST_F(ReaderTest, TheReadersTafsirSheetPagesWithoutMovingTheReaderAndShowsItsNotes)
{
    runTask(reading->saveNote(QStringLiteral("1:7"), QStringLiteral("Guided path")));
    openAt(1, 5);
    // Taken before the sheet opens, so only the one light tap added by opening it is compared.
    const QList<HapticKind> felt = haptics->played();
    model->showTafsirSheet();
    settle();
    ASSERT_EQ(navigator->tafsirSheets.size(), 1);
    EXPECT_EQ(haptics->played(), felt + QList<HapticKind>{HapticKind::Light});
    // A copy of what the reader built. Only the fetch is replaced, so the ayahs and the note
    // lookup under test remain the reader's own.
    TafsirSheetRequest request = navigator->tafsirSheets.first();
    auto script = std::make_shared<ScriptedTafsir>();
    request.fetch = [script](QString key, QuranTafsirSource source) {
        return scriptedFetch(script, std::move(key), std::move(source));
    };
    TafsirSheetModel sheet;
    sheet.open(request);
    EXPECT_EQ(sheet.verseKey(), "1:5");
    EXPECT_FALSE(sheet.hasNote());

    // Two steps without settling between them, from 1:5 past 1:6 to 1:7; the text checked below
    // must be the last ayah's.
    sheet.next();
    sheet.next();
    settle();
    const QuranVerse &seventh = model->state().verses.at(6);
    EXPECT_EQ(sheet.verseKey(), "1:7");
    EXPECT_EQ(sheet.positionLabel(), "1:7");
    EXPECT_EQ(sheet.arabicText(), seventh.tanzilHafsText());
    EXPECT_EQ(sheet.translation(), seventh.translation.value());
    EXPECT_EQ(sheet.tafsirText(), "Tafsir 169_1:7");
    EXPECT_EQ(sheet.note(), "Guided path");
    // Paging the sheet leaves the reader on the ayah it was opened from.
    EXPECT_EQ(focused(), "1:5");
}

TEST_F(ReaderTest, TheReaderKeepsTheChosenTafsirSourceAndANewReaderStartsAtTheFirst)
{
    openAt(1, 2);
    model->showTafsirSheet();
    settle();
    TafsirSheetRequest request = navigator->tafsirSheets.last();
    EXPECT_EQ(request.sourceId, 169);
    // Only the picker is replaced; the rest of the request still links back to the reader, which
    // is how the choice reaches its state.
    request.pickSource = [](QVariantMap) { return pickedSource(14); };
    TafsirSheetModel sheet;
    sheet.open(request);
    runTask(sheet.pickSource());
    EXPECT_EQ(model->state().tafsirId, 14);
    EXPECT_EQ(model->state().tafsirName, sheet.sourceTitle());

    model->showTafsirSheet();
    settle();
    TafsirSheetModel again;
    // Opened from a fresh request without picking anything, so source 14 can only come from what
    // the reader remembered.
    again.open(navigator->tafsirSheets.last());
    EXPECT_EQ(again.sourceId(), 14);
    EXPECT_EQ(again.sourceTitle(), sheet.sourceTitle());

    // Opening again makes a new reader, and the choice made in the earlier one does not carry
    // over.
    openAt(1, 2);
    model->showTafsirSheet();
    settle();
    EXPECT_EQ(navigator->tafsirSheets.last().sourceId, 169);
}

TEST(AyahTools, TheNoteAndBookmarkRowsFollowTheirOwnFlags)
{
    // All four combinations, so a row that followed the wrong flag would show up. Only titles
    // change; the action names and the row order stay fixed.
    for (const bool bookmarked : {false, true}) {
        for (const bool hasNote : {false, true}) {
            QuranAyahToolsMenuModel menu;
            menu.setBookmarked(bookmarked);
            menu.setHasNote(hasNote);
            QStringList titles;
            QStringList actions;
            for (int row = 0; row < menu.rowCount(); ++row) {
                titles << menu.data(menu.index(row), QuranAyahToolsMenuModel::TitleRole).toString();
                actions << menu.data(menu.index(row), QuranAyahToolsMenuModel::ActionRole).toString();
            }
            EXPECT_EQ(titles, (QStringList{"Read tafsir", hasNote ? "Edit note" : "Add a note", "Copy ayah",
                                           "Share ayah", bookmarked ? "Remove bookmark" : "Bookmark ayah"}));
            EXPECT_EQ(actions, (QStringList{"tafsir", "note", "copy", "share", "bookmark"}));
        }
    }
    // The two directions use different forms: toString() gives the qualified name, while the
    // lookup accepts only the bare one, so its output cannot be fed back in.
    EXPECT_EQ(toString(QuranAyahToolAction::bookmark), "QuranAyahToolAction.bookmark");
    EXPECT_EQ(quranAyahToolActionNamed("share"), QuranAyahToolAction::share);
    EXPECT_EQ(quranAyahToolActionNamed("QuranAyahToolAction.share"), std::nullopt);
}

TEST(AyahTools, ANoteIsSavedTrimmedAndNeverBlank)
{
    // Only the ends are trimmed: "  a\nb  " keeps its inner line break. A field with nothing but
    // white space gives no edit at all, which is not the same as a delete.
    const struct {
        const char *field;
        std::optional<QString> saved;
    } cases[] = {{"  a\nb  ", "a\nb"}, {"\n\ttext ", "text"}, {"   ", std::nullopt}, {"\n \n", std::nullopt}, {"", std::nullopt}};
    for (const auto &row : cases) {
        const std::optional<QuranNoteEdit> edit = QuranNoteEdit::save(QString::fromUtf8(row.field));
        EXPECT_EQ(edit.has_value(), row.saved.has_value()) << row.field;
        if (edit) {
            EXPECT_FALSE(edit->isDelete);
            EXPECT_EQ(edit->text, row.saved);
            // An edit must survive the trip through a variant unchanged.
            EXPECT_EQ(QuranNoteEdit::fromVariant(edit->toVariant()), edit);
        }
    }
    EXPECT_EQ(QuranNoteEdit::fromVariant(QuranNoteEdit::kDelete.toVariant()), QuranNoteEdit::kDelete);
    EXPECT_EQ(QuranNoteEdit::kDelete.text, QString());
    // Blank text without the delete flag is refused rather than read as a delete; a variant that
    // is no map is refused as well.
    const QVariantMap blank{{"delete", false}, {"text", "  "}};
    EXPECT_EQ(QuranNoteEdit::fromVariant(blank), std::nullopt);
    EXPECT_EQ(QuranNoteEdit::fromVariant(QVariant(QStringLiteral("a"))), std::nullopt);
}

} // namespace
