/*
 * Opens the ayah tools menu, the two tafsir sheets and the note editor in the phone's window and
 * checks what each shows and answers. A sheet the tests open themselves goes through start, which
 * keeps its coroutine in running and hands back an Outcome; the test taps items found by object
 * name and calls ended before it trusts the answer. The tafsir tests need the fixture pack made
 * ready first, and what a sheet shows depends on the answers set on the fixture server before the
 * tap that fetches. Requests, haptics and open modals are checked as side effects.
 */
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ayah_tools_tafsir_hosts.h"
#include "quran/quran_fixture_server.h"
#include "quran_phone_screen_test.h"
#include "task_wait.h"
#include "ui/features/quran_ayah_tools/view_models/quran_ayah_tools.h"
#include "ui/features/quran_ayah_tools/view_models/tafsir_sheet_model.h"

namespace {

using Host = QuranFixtureServer::Host;

// What a sheet answered, once it has.
template <typename T>
struct Outcome {
    // Kept apart from value because an answer can equal the starting value: a dismissed menu
    // answers nullopt, which is also what value holds before any answer.
    bool done = false;
    T value{};
};

// Both arguments are taken by value so that they live in the coroutine's frame and stay valid
// after start has returned.
template <typename T>
QCoro::Task<> keepOutcome(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    // The value goes in before done is set, so whoever sees done can read it. If the task throws,
    // done stays false and ended runs out.
    outcome->value = co_await task;
    outcome->done = true;
}

// Tasks without a result need their own version, since an Outcome cannot have a member of type
// void; reaching the end is recorded as true.
inline QCoro::Task<> keepEnd(QCoro::Task<> task, std::shared_ptr<Outcome<bool>> outcome)
{
    co_await task;
    outcome->done = outcome->value = true;
}

// The ayah tools and the reader's tafsir sheet in the phone's navigator, over
// the fixture pack and a tafsir service on the fixture hosts.
class AyahToolsScreenTest : public QuranPhoneScreenTest, protected AyahToolsTafsirHosts {
protected:
    void registerServices() override
    {
        QuranPhoneScreenTest::registerServices();
        sl.registerLazySingleton<QuranTafsirService>([this]() { return tafsir; });
    }
    // Needs fixture.ready() first. The list counts from 0, so verses[2] of chapter 1 is ayah 1:3.
    QList<QuranVerse> chapter(int number) { return runTask(quran()->fetchSurahWithTranslation(number)); }
    std::shared_ptr<QuranRepository> quran() const { return sl.get<QuranRepository>(); }

    template <typename T>
    std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
    {
        auto outcome = std::make_shared<Outcome<T>>();
        // The wrapper is stored so that it lives as long as the fixture and can still write the
        // answer long after this call. The settle that follows lets the sheet open before the
        // caller looks for its items.
        running.push_back(std::make_unique<QCoro::Task<>>(keepOutcome(std::move(task), outcome)));
        settle(300);
        return outcome;
    }
    // A plain function wins over a template that fits equally well, so tasks without a result come
    // here and not to the version above with T as void.
    std::shared_ptr<Outcome<bool>> start(QCoro::Task<> task)
    {
        auto outcome = std::make_shared<Outcome<bool>>();
        running.push_back(std::make_unique<QCoro::Task<>>(keepEnd(std::move(task), outcome)));
        settle(300);
        return outcome;
    }
    template <typename T>
    static bool ended(const std::shared_ptr<Outcome<T>> &outcome)
    {
        // Runs the event loop until the answer is in and gives false when Qt's default wait is
        // over, so callers wrap it in ASSERT_TRUE before reading value.
        return QTest::qWaitFor([&outcome] { return outcome->done; });
    }

    // A tap on the barrier above the sheets.
    void tapOutside()
    {
        // In a window of 390 by 844 this is the middle of the top edge. Even a sheet at 0.95 of
        // the height begins about 42 pixels down, so 20 is still on the barrier.
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(195, 20));
        settle(300);
    }
    // Drags the sheet by its title by dy pixels; its height afterwards.
    qreal dragSheet(const QString &sheet, int dy)
    {
        QQuickItem *found = anywhere(sheet);
        // The grip point is fixed in scene coordinates before anything moves. A negative dy pulls
        // the sheet up and makes it taller.
        const QPoint from = found->mapToScene(QPointF(40, 40)).toPoint();
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, from);
        // Ten small moves, as a finger would make them: for dy = -60 they lie at -6, -12 and so
        // on, and the tenth is exactly dy whatever the integer division cuts off before.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(harness.window(), from + QPoint(0, dy * step / 10));
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, from + QPoint(0, dy));
        settle(100);
        return found->height();
    }
    // Opens at its share of the window and drags no higher or lower than its bounds.
    void expectDragsBetween(const QString &sheet, qreal opening, qreal lowest, qreal highest)
    {
        // Each drag starts from the height the last one left, so the order matters. With a window
        // of 844 and shares of 0.78, 0.45 and 0.95 the heights run 658.3, 718.3, 801.8, 379.8 and
        // back to 658.3.
        const qreal window = harness.window()->height();
        EXPECT_NEAR(anywhere(sheet)->height(), window * opening, 1) << sheet.toStdString();
        EXPECT_NEAR(dragSheet(sheet, -60), window * opening + 60, 1) << sheet.toStdString();
        // More than there is room for: 718.3 + 400 would pass 801.8, so the sheet has to stop at
        // its upper bound. The next drag overshoots the lower bound in the same way.
        EXPECT_NEAR(dragSheet(sheet, -400), window * highest, 1) << sheet.toStdString();
        EXPECT_NEAR(dragSheet(sheet, 700), window * lowest, 1) << sheet.toStdString();
        // Puts the sheet back where it opened, for the steps that follow in the test. In the
        // example 278.5 is rounded to 279, which is why the heights may differ by 1.
        EXPECT_NEAR(dragSheet(sheet, -qRound(window * (opening - lowest))), window * opening, 1) << sheet.toStdString();
    }
    // The source button's title, shown whole.
    bool sourceTitleShown() const
    {
        QQuickItem *title = anywhere(QStringLiteral("quranTafsirSourceTitle"));
        // The implicit width is what the text wants for itself; a smaller width means a shortened
        // title. The check for more than 0 is there because an empty title would pass the
        // comparison.
        return title && title->width() > 0 && title->width() >= title->implicitWidth();
    }
    // Where the shown ayah's Arabic lines up, after any mirroring.
    int arabicAlignment() const
    {
        QQuickItem *found = anywhere(QStringLiteral("quranTafsirArabic"));
        // No alignment has the value -1, so a missing item fails the comparison.
        return found ? found->property("effectiveHorizontalAlignment").toInt() : -1;
    }
    TafsirSheetModel *sheetModel(const QString &sheet) const
    {
        QQuickItem *found = anywhere(sheet);
        return found ? found->property("model").value<TafsirSheetModel *>() : nullptr;
    }

    // Finished tasks stay here too. The list goes with this class, before the members of its base
    // classes are destroyed.
    std::vector<std::unique_ptr<QCoro::Task<>>> running;
};

TEST_F(AyahToolsScreenTest, TheMenuWordsItsRowsForTheAyahAndAnswersTheTappedAction)
{
    auto chosen = start(showQuranAyahToolsMenu(nav(), true, true));
    ASSERT_TRUE(anywhere(QStringLiteral("quranAyahToolsMenu")));
    QStringList titles;
    // The titles are gathered in the order of this list, not by their place on the screen, so the
    // comparison checks wording only.
    for (const char *action : {"tafsir", "note", "copy", "share", "bookmark"})
        titles << QuickViewHarness::itemBelow(anywhere(QStringLiteral("quranAyahTool_") + action),
                                              QStringLiteral("quranAyahToolTitle"))
                      ->property("text")
                      .toString();
    EXPECT_EQ(titles, (QStringList{"Read tafsir", "Edit note", "Copy ayah", "Share ayah", "Remove bookmark"}));
    shots(QStringLiteral("quran-ayah-tools-menu"));
    ASSERT_TRUE(tap(QStringLiteral("quranAyahTool_share")));
    ASSERT_TRUE(ended(chosen));
    EXPECT_EQ(chosen->value, QuranAyahToolAction::share);
    EXPECT_EQ(nav().openModals(), 0);

    // With both flags true the rows spoke of a note and a bookmark that exist; with both false the
    // note row offers to add one. A fresh Outcome also keeps the earlier share answer out of the
    // checks below.
    chosen = start(showQuranAyahToolsMenu(nav(), false, false));
    EXPECT_EQ(QuickViewHarness::itemBelow(anywhere(QStringLiteral("quranAyahTool_note")),
                                          QStringLiteral("quranAyahToolTitle"))->property("text").toString(),
              QStringLiteral("Add a note"));
    tapOutside();
    ASSERT_TRUE(ended(chosen));
    EXPECT_EQ(chosen->value, std::nullopt);
    EXPECT_TRUE(haptics->played().isEmpty()) << "the menu gives no haptic feedback";
}

TEST_F(AyahToolsScreenTest, TheToolsTafsirSheetFailsOfflineTriesAgainAndForgetsItsSource)
{
    fixture.ready();
    const QList<QuranVerse> verses = chapter(1);
    // Only 1:3 has a note, so the note text below also shows that the sheet asked with the key of
    // the ayah it shows.
    const auto noteOf = [](const QString &key) -> std::optional<QString> {
        return key == QLatin1String("1:3") ? std::optional<QString>(QStringLiteral("Mercy upon mercy")) : std::nullopt;
    };
    auto closed = start(showQuranTafsirSheet(nav(), noteOf, tafsir, verses[2], verses));
    // No answer for 1:3 has been set yet, so the first load has to fail. The failure item can
    // exist while hidden, hence the second check.
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return anywhere(QStringLiteral("quranTafsirFailure")) && anywhere(QStringLiteral("quranTafsirFailure"))->isVisible();
    }));
    EXPECT_EQ(haptics->played(), QList<HapticKind>{HapticKind::Light});
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirFailureText")), QStringLiteral("Could not load tafsir. Check your connection."));
    EXPECT_TRUE(anywhere(QStringLiteral("quranTafsirRetry"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirPosition")), QStringLiteral("3 of 7"));
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirNoteText")), QStringLiteral("Mercy upon mercy"));
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirSourceTitle")), QStringLiteral("Concise Commentary"));
    EXPECT_EQ(arabicAlignment(), Qt::AlignRight);
    EXPECT_TRUE(sourceTitleShown());
    shots(QStringLiteral("quran-ayah-tools-tafsir-failed"));
    expectDragsBetween(QStringLiteral("quranAyahTafsirSheet"), 0.78, 0.45, 0.95);

    // Set only now, so that Retry succeeds where the first load failed. The tags and the &amp; in
    // it must come out as plain text with a bare &.
    answerTafsir(169, QStringLiteral("1:3"), QStringLiteral("<p>The Most Merciful &amp; the Giver of mercy.</p>"));
    // Taken before the tap: exactly one more request means that Retry asked the service once and
    // for nothing else.
    const int asked = server.requestCount(Host::quranApi);
    ASSERT_TRUE(tap(QStringLiteral("quranTafsirRetry")));
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return textOf(QStringLiteral("quranTafsirText")) == QStringLiteral("The Most Merciful & the Giver of mercy.");
    }));
    EXPECT_EQ(server.requestCount(Host::quranApi), asked + 1);
    EXPECT_FALSE(anywhere(QStringLiteral("quranTafsirFailure"))->isVisible());

    ASSERT_TRUE(tap(QStringLiteral("quranTafsirSourceButton")));
    ASSERT_TRUE(anywhere(QStringLiteral("quranTafsirSourcePicker")));
    // Emptied just before the choice, so the targets below are what choosing the source caused, in
    // the order they arrived. No answer is set here for source 168, so it ends at Retry again.
    server.clearLog();
    ASSERT_TRUE(tap(QStringLiteral("quranTafsirSource_168")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !anywhere(QStringLiteral("quranTafsirSourcePicker")); }));
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirSourceTitle")), QStringLiteral("Classic Commentary"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return anywhere(QStringLiteral("quranTafsirRetry"))->isVisible(); }));
    // The shown ayah alone, from the service and then the mirror.
    QStringList targets;
    for (const QuranFixtureServer::Request &request : server.requests())
        targets << request.target;
    EXPECT_EQ(targets, (QStringList{QuranFixtureServer::tafsirPath(168, QStringLiteral("1:3")),
                                  QuranFixtureServer::mirrorTafsirPath(QStringLiteral("mirror-owner"),
                                                                       QStringLiteral("en-classic"), 1, 3)}));
    tapOutside();
    ASSERT_TRUE(ended(closed));

    closed = start(showQuranTafsirSheet(nav(), noteOf, tafsir, verses[2], verses));
    // The first sheet closed on source 168; the new one must start at 169 again.
    EXPECT_EQ(sheetModel(QStringLiteral("quranAyahTafsirSheet"))->sourceId(), 169) << "the source was remembered";
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirText")), QStringLiteral("The Most Merciful & the Giver of mercy."));
    nav().back();
    ASSERT_TRUE(ended(closed));

    // Nothing to show: nothing opens.
    closed = start(showQuranTafsirSheet(nav(), noteOf, tafsir, verses[2], {}));
    // Checked without ended: with no verses the task has to be over by the time start returns.
    EXPECT_TRUE(closed->done);
    EXPECT_EQ(nav().openModals(), 0);
}

TEST_F(AyahToolsScreenTest, TheNoteEditorSavesTrimmedTextDeletesAndOtherwiseChangesNothing)
{
    auto edit = start(showQuranNoteEditor(nav(), QStringLiteral("Remember the morning"), QStringLiteral("2:255")));
    ASSERT_TRUE(anywhere(QStringLiteral("quranNoteEditor")));
    EXPECT_EQ(haptics->played(), QList<HapticKind>{HapticKind::Light});
    // The pointer is used again after the blank save, which must leave the editor open. Later
    // editors are new items, so their field is looked up afresh.
    QQuickItem *field = anywhere(QStringLiteral("quran-note-field"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Remember the morning"));
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(textOf(QStringLiteral("quranNoteVerseKey")), QStringLiteral("2:255"));
    EXPECT_TRUE(anywhere(QStringLiteral("delete-quran-note"))->isVisible());
    shots(QStringLiteral("quran-note-editor"));

    // Trimmed, nothing is left of this, so Save must not answer.
    field->setProperty("text", QStringLiteral(" \n  "));
    ASSERT_TRUE(tap(QStringLiteral("save-quran-note")));
    EXPECT_FALSE(edit->done) << "a blank note closed the editor";
    // Only the ends are trimmed: the line break between a and b stays.
    field->setProperty("text", QStringLiteral("  a\nb  "));
    ASSERT_TRUE(tap(QStringLiteral("save-quran-note")));
    ASSERT_TRUE(ended(edit));
    EXPECT_EQ(edit->value, (QuranNoteEdit{false, QStringLiteral("a\nb")}));

    edit = start(showQuranNoteEditor(nav(), QStringLiteral("Remember the morning"), QStringLiteral("2:255")));
    ASSERT_TRUE(tap(QStringLiteral("delete-quran-note")));
    ASSERT_TRUE(ended(edit));
    // Deleting has an answer of its own, while Cancel and a tap outside give nullopt, so a caller
    // can tell removing a note from leaving it alone.
    EXPECT_EQ(edit->value, QuranNoteEdit::kDelete);

    // No note and an empty note have to look the same: no delete button and an empty field.
    for (const std::optional<QString> &existing : {std::optional<QString>(), std::optional<QString>(QString())}) {
        edit = start(showQuranNoteEditor(nav(), existing, QStringLiteral("2:255")));
        EXPECT_FALSE(anywhere(QStringLiteral("delete-quran-note"))->isVisible());
        EXPECT_EQ(anywhere(QStringLiteral("quran-note-field"))->property("text").toString(), QString());
        // Something is typed first, so that nullopt shows the text was dropped rather than that
        // there was none.
        anywhere(QStringLiteral("quran-note-field"))->setProperty("text", QStringLiteral("Unsaved"));
        ASSERT_TRUE(tap(QStringLiteral("cancel-quran-note")));
        ASSERT_TRUE(ended(edit));
        EXPECT_EQ(edit->value, std::nullopt);
    }
    edit = start(showQuranNoteEditor(nav(), QStringLiteral("Remember the morning"), QStringLiteral("2:255")));
    tapOutside();
    ASSERT_TRUE(ended(edit));
    EXPECT_EQ(edit->value, std::nullopt);
}

TEST_F(AyahToolsScreenTest, TheReadersTafsirSheetShowsTheNoteAndItsSourcePicker)
{
    fixture.ready();
    runTask(reading->saveNote(QStringLiteral("1:5"), QStringLiteral("Only You we worship, only You we ask.")));
    answerTafsir(169, QStringLiteral("1:5"),
                 QStringLiteral("<p>Worship is owed to God alone, and help is sought from Him alone.</p>"
                                "<p>The believer says it in every prayer.</p>"));
    // The Arabic commentary gets its text on the mirror, so choosing source 14 below covers the
    // way past the service.
    server.setAnswer(Host::tafsirMirror,
                     QuranFixtureServer::mirrorTafsirPath(QStringLiteral("mirror-owner"), QStringLiteral("ar-concise"), 1, 5),
                     {200, QuranFixtureServer::mirrorTafsirBody(QStringLiteral("<p>إياك نعبد: نخصك بالعبادة.</p>"))});
    openReader(1, 5);
    // Notes may arrive after the chapter has loaded, and the sheet's note is checked below without
    // a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([this] { return reader()->state().notes.contains(QStringLiteral("1:5")); }));

    reader()->showTafsirSheet();
    settle(300);
    ASSERT_TRUE(anywhere(QStringLiteral("quranReaderTafsirSheet")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return textOf(QStringLiteral("quranTafsirText")).startsWith("Worship is owed"); }));
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirPosition")), QStringLiteral("1:5"));
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirNoteText")), QStringLiteral("Only You we worship, only You we ask."));
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirSourceTag")), QStringLiteral("Concise Commentary"));
    EXPECT_EQ(arabicAlignment(), Qt::AlignRight);
    EXPECT_TRUE(sourceTitleShown());
    shots(QStringLiteral("quran-reader-tafsir-sheet"));
    // Other shares than the tools' sheet has: in a window of 844 it opens at 633 and moves between
    // 337.6 and 801.8.
    expectDragsBetween(QStringLiteral("quranReaderTafsirSheet"), 0.75, 0.4, 0.95);

    ASSERT_TRUE(tap(QStringLiteral("quranTafsirSourceButton")));
    ASSERT_TRUE(anywhere(QStringLiteral("quranTafsirSourcePicker")));
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirPickerTitle")), QStringLiteral("Select Tafsir"));
    EXPECT_TRUE(QuickViewHarness::itemBelow(anywhere(QStringLiteral("quranTafsirSource_169")),
                                            QStringLiteral("quranTafsirSourceCheck"))->isVisible());
    shots(QStringLiteral("quran-reader-tafsir-picker"));
    ASSERT_TRUE(tap(QStringLiteral("quranTafsirSource_14")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return textOf(QStringLiteral("quranTafsirText")) == QStringLiteral("إياك نعبد: نخصك بالعبادة."); }));
    EXPECT_EQ(reader()->state().tafsirId, 14);

    // No text for 1:6 is set on either host and it has no note, so the message appears and the
    // note box hides.
    ASSERT_TRUE(tap(QStringLiteral("quranTafsirNext")));
    EXPECT_EQ(textOf(QStringLiteral("quranTafsirPosition")), QStringLiteral("1:6"));
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return textOf(QStringLiteral("quranTafsirText")) ==
               QStringLiteral("Tafsir not available for this verse. Please check your internet connection.");
    }));
    EXPECT_FALSE(anywhere(QStringLiteral("quranTafsirNote"))->isVisible());
    nav().back();
    settle(300);
    // The chevron's tap stayed on the sheet: the "Finish session" button under it saw none.
    ASSERT_EQ(nav().currentRoute(), QStringLiteral("QuranTranslationScreen"));
    // The sheet moved on to 1:6 while the reader beneath kept its own place. The route is asserted
    // first because reader() takes its model from whichever page is current.
    EXPECT_EQ(reader()->state().verse().verseKey, QStringLiteral("1:5"));
}

} // namespace
