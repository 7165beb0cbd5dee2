/*
 * Drives the reader model against a local fixture server and checks how a translation is fetched,
 * validated, cached, stored and applied again, then how the reading options and the translation
 * picker behave. In the server-backed tests a body is registered by path, the reader is opened,
 * and a switch is started as a detached task while the event loop is pumped until loading() falls.
 * Results are then read from the model's state, the preferences and the navigator's messages. An
 * answer has to be registered before the step that requests it.
 */
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include <gtest/gtest.h>

#include "debug_print_capture.h"
#include "quran/quran_fixture_server.h"
#include "quran_reader_fixture.h"
#include "ui/features/quran_reader/view_models/quran_translation_picker.h"
#include "utils/guarded.h"

using Host = QuranFixtureServer::Host;

namespace {

// %1 takes the surah number. The query is left out, so one registered answer serves the path
// whatever translation id the request carries.
const QString kChapterPath = QStringLiteral("/api/v4/verses/by_chapter/%1");
const QString kListPath = QStringLiteral("/api/v4/resources/translations");

// The second parameter is a QJsonValue rather than an array so that a test can also send null or a
// bare string in its place.
QJsonObject verseJson(int number, QJsonValue translations)
{
    return {{QStringLiteral("verse_number"), number}, {QStringLiteral("translations"), translations}};
}

QJsonArray translated(const QString &text) { return {QJsonObject{{QStringLiteral("text"), text}}}; }

QByteArray versesBody(const QJsonArray &verses)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("verses"), verses}}).toJson();
}

// Ayahs 1..count, each "<id> <chapter>:<ayah>" wrapped in a paragraph.
QJsonArray chapterVerses(int chapter, int count, int id)
{
    // The id leads the text so that what is shown proves which reply it came from: id 203, chapter
    // 1, ayah 2 reads "203 1:2" once the paragraph tags are gone.
    QJsonArray verses;
    for (int ayah = 1; ayah <= count; ++ayah)
        verses.append(verseJson(ayah, translated(QStringLiteral("<p>%1 %2:%3</p>").arg(id).arg(chapter).arg(ayah))));
    return verses;
}

// The reader over the fixture server's translation service.
class TranslationsTest : public ReaderTest {
protected:
    // Recitation stays scripted: an audio request still in flight when a test
    // ends would resume into the next one, against this test's clock.
    TranslationsTest() { quran = std::make_shared<ScriptedQuranRepository>(fixture.pack, server.sources()); }

    void answerChapter(int chapter, int count, int id, int delayMs = 0)
    {
        // The body carries the id given here, not the one a request asks for, so a test must pass
        // the id it is going to choose.
        QuranFixtureServer::Answer answer{200, versesBody(chapterVerses(chapter, count, id))};
        answer.delayMs = delayMs;
        server.setAnswer(Host::quranApi, kChapterPath.arg(chapter), answer);
    }
    // Pumps the event loop until done() holds or ms have passed, then asks once more, so a
    // condition met in the last pass still counts. The tests ignore the result; a timeout shows up
    // in the expectations after the wait.
    bool until(const std::function<bool()> &done, int ms = 3000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    TranslationReaderModel &openLoaded(int chapter, int ayah)
    {
        // Waiting for loading() to fall covers the base text and a saved translation that is
        // applied on top; settle() then runs what is still queued.
        openAt(chapter, ayah);
        until([this] { return !model->loading(); });
        settle();
        return *model;
    }
    QList<QuranFixtureServer::Request> chapterRequestLog() const
    {
        // Filters by path because the reader also asks for the list of translations, which lies
        // under /api/v4/resources/ and must not count as a chapter request.
        QList<QuranFixtureServer::Request> found;
        for (const QuranFixtureServer::Request &request : server.requests())
            if (request.target.startsWith(QStringLiteral("/api/v4/verses/")))
                found << request;
        return found;
    }
    // Starts a switch and waits until it has ended.
    void choose(int id, const QString &name = QStringLiteral("Chosen"))
    {
        // The task is not awaited. The wait below works only if loading() is already true when
        // spawnGuarded returns; for a switch that needs no request it ends at once and settle()
        // finishes the work.
        spawnGuarded(QString(), model->translations().changeTranslation(ReaderTranslations::descriptor(
                                    id, name, QStringLiteral("English"), QString())));
        until([this] { return !model->loading(); });
        settle();
    }
    int chapterRequests() const { return int(chapterRequestLog().size()); }
    QString shownText() const { return model->focus()->translationText(); }
    const TranslationReaderState &state() const { return model->state(); }

    // Members are built before the constructor body runs, so sources() there already reads a
    // running server. Being a member of the derived class, it is also destroyed before what
    // ReaderTest holds.
    QuranFixtureServer server;
    DebugPrintCapture debug;
};

TEST_F(TranslationsTest, ASwitchAsksForTheWholeChapterCleansItAndStoresTheChoice)
{
    // Seven verses, because chapter 1 has seven ayahs and a reply with another count is refused.
    answerChapter(1, 7, 203);
    openLoaded(1, 2);
    choose(203, QStringLiteral("Translator Name"));
    ASSERT_EQ(chapterRequests(), 1);
    const QuranFixtureServer::Request request = chapterRequestLog().first();
    // One page has to hold the whole chapter: the longest surah has 286 ayahs, which fits in
    // per_page=300.
    EXPECT_EQ(request.target,
              QStringLiteral("/api/v4/verses/by_chapter/1?translations=203&language=en&fields=text_uthmani&per_page=300&page=1"));
    EXPECT_EQ(request.headers.value("accept"), "application/json");
    EXPECT_EQ(shownText(), QStringLiteral("203 1:2"));
    EXPECT_EQ(state().translationId, 203);
    EXPECT_EQ(model->focus()->translationLabel(), QStringLiteral("ENGLISH · TRANSLATOR NAME"));
    EXPECT_EQ(preferences.getInt(QStringLiteral("quran_translation_id")), 203);
    EXPECT_EQ(preferences.getString(QStringLiteral("quran_translation_name")), QStringLiteral("Translator Name"));
    // The list is compared in order, so this also fixes the sequence of the three writes: id,
    // name, language.
    EXPECT_EQ(written, (QStringList{QStringLiteral("quran_translation_id"), QStringLiteral("quran_translation_name"),
                                    QStringLiteral("quran_translation_language")}));
    EXPECT_TRUE(navigator->messages.isEmpty());
    // Index 1 is ayah 2. The cache still holds the base translation under 131, which gives the
    // words as they were before the switch.
    EXPECT_EQ(state().verses.at(1).words, state().translationCache.value(131).at(1).words) << "only the text changes";
}

TEST_F(TranslationsTest, TheTranslationInUseAndCachedOnesNeedNoRequest)
{
    // Both chapters get an answer up front, so the request counts below show what the reader chose
    // to ask for and not what was available.
    answerChapter(113, 5, 85);
    answerChapter(114, 6, 85);
    openLoaded(113, 5);
    const QString base = shownText();
    // The id alone decides that nothing has to be done; the name, language and author are left
    // empty on purpose. No wait follows, so a spinner would still be visible to the next check.
    spawnGuarded(QString(), model->translations().changeTranslation(ReaderTranslations::descriptor(131, {}, {}, {})));
    EXPECT_FALSE(model->loading()) << "no spinner for the translation in use";
    EXPECT_EQ(chapterRequests(), 0);
    // The first switch to 85 costs one request. Going back to 131 and then to 85 again is served
    // from the cache, so the count stays at 1.
    choose(85);
    choose(131);
    EXPECT_EQ(shownText(), base);
    choose(85);
    EXPECT_EQ(chapterRequests(), 1);
    EXPECT_EQ(shownText(), QStringLiteral("85 113:5"));

    // Back to the base translation before moving on. With 85 still the stored choice, loading
    // chapter 114 would fetch it again and the cache would not hold 131 alone.
    choose(131);
    runTask(model->readNext());
    until([this] { return !model->loading(); });
    ASSERT_EQ(focused(), QStringLiteral("114:1"));
    // The cache belongs to one chapter: the texts of 85 fetched for 113 are gone, so choosing 85
    // here takes the second request.
    EXPECT_EQ(state().translationCache.keys(), QList<int>{131});
    choose(85);
    EXPECT_EQ(chapterRequests(), 2);
    EXPECT_EQ(shownText(), QStringLiteral("85 114:1"));
}

TEST_F(TranslationsTest, AReplyThatDoesNotCoverTheChapterKeepsTheTranslationShown)
{
    // A complete reply for chapter 1. The rows below differ from it in one place, so each refusal
    // has a single cause.
    const QJsonArray good = chapterVerses(1, 7, 95);
    // index counts from 0 and verse_number from 1: index 3 replaces ayah 4, the very ayah the
    // reader is opened at.
    const auto replaced = [&good](int index, QJsonValue translations) {
        QJsonArray verses = good;
        verses[index] = verseJson(index + 1, translations);
        return verses;
    };
    // Eight verses for a chapter of seven: too many is refused just like a gap.
    QJsonArray extra = good;
    extra.append(verseJson(8, translated(QStringLiteral("more"))));
    const struct {
        const char *name;
        QJsonArray verses;
    } cases[] = {
        {"null", replaced(3, QJsonValue::Null)}, {"empty", replaced(3, QJsonArray{})}, {"extra ayah", extra},
        {"not a list", replaced(3, QStringLiteral("text"))},
    };
    openLoaded(1, 4);
    const QString before = shownText();
    for (const auto &row : cases) {
        server.setAnswer(Host::quranApi, kChapterPath.arg(1), {200, versesBody(row.verses)});
        // Cleared in each round, so the single message expected below belongs to this row and not
        // to an earlier one.
        navigator->messages.clear();
        choose(95);
        EXPECT_EQ(navigator->messages, QStringList{ReaderTranslations::kUnavailable}) << row.name;
        EXPECT_EQ(state().translationId, 131) << row.name;
        EXPECT_EQ(shownText(), before) << row.name;
    }
    // Checked after the four rows: a refused switch leaves the stored choice untouched.
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(TranslationsTest, AReplyForTheSurahLeftBehindIsDropped)
{
    // The saved id makes 203 the translation in use, for chapter 113 now and again for 114 after
    // the move.
    preferences.setInt(QStringLiteral("quran_translation_id"), 203);
    answerChapter(113, 5, 203);
    openLoaded(113, 5);
    ASSERT_EQ(shownText(), QStringLiteral("203 113:5"));
    // The delays set the order of arrival: the reply for 113 comes after 500 ms, the one for 114
    // after 4000 ms. Both are still out when the reader moves on.
    answerChapter(113, 5, 85, 500);
    answerChapter(114, 6, 203, 4000);
    spawnGuarded(QString(), model->translations().changeTranslation(
                                ReaderTranslations::descriptor(85, QStringLiteral("Late"), QStringLiteral("English"), {})));
    // Lets the switch get under way before the reader leaves the surah; otherwise there might be
    // no older reply to drop.
    settle();
    spawnGuarded(QString(), model->readNext());
    until([this] { return focused() == QStringLiteral("114:1"); });
    // The older reply arrives long before the newer one.
    QElapsedTimer clock;
    clock.start();
    // The condition looks at the clock alone, so this pumps events for a fixed 1500 ms. That is
    // well past the 500 ms reply and well short of the 4000 ms one.
    until([&clock] { return clock.elapsed() > 1500; }, 1600);
    EXPECT_TRUE(model->loading()) << "the chapter's own load still runs";
    // Chapter 114 shows the base text while 203 is loading. An id of 85 here would mean that the
    // late reply had been applied to the wrong surah.
    EXPECT_EQ(state().translationId, 131);
    // About 2500 ms of the newer delay are left, close to the default limit of 3000, hence the
    // longer one.
    until([this] { return !model->loading(); }, 8000);
    EXPECT_EQ(shownText(), QStringLiteral("203 114:1"));
    EXPECT_EQ(state().translationId, 203);
    EXPECT_EQ(navigator->messages, QStringList{}) << navigator->messages.join(", ").toStdString();
}

TEST_F(TranslationsTest, TheSavedTranslationIsReappliedAtEveryChapterLoad)
{
    // Stands in for a choice made in an earlier session: the reader has to pick up both id and
    // name from the preferences without a switch being made.
    preferences.setInt(QStringLiteral("quran_translation_id"), 203);
    preferences.setString(QStringLiteral("quran_translation_name"), QStringLiteral("Saved One"));
    answerChapter(113, 5, 203);
    openLoaded(113, 5);
    EXPECT_EQ(shownText(), QStringLiteral("203 113:5"));
    EXPECT_EQ(state().translationName, QStringLiteral("Saved One"));

    // Chapter 114 has no answer: the base translation shows, the choice stays.
    runTask(model->readNext());
    until([this] { return !model->loading(); });
    ASSERT_EQ(focused(), QStringLiteral("114:1"));
    EXPECT_EQ(state().translationId, 131);
    // The name falls back together with the id, so the label never credits the saved translator
    // with the base text.
    EXPECT_EQ(state().translationName, QStringLiteral("Sahih International"));
    EXPECT_EQ(navigator->messages, QStringList{ReaderTranslations::kUnavailable});
    // Falling back must not overwrite the choice, or one failed load would end it for the chapters
    // that follow.
    EXPECT_EQ(preferences.getInt(QStringLiteral("quran_translation_id")), 203);
}

TEST_F(TranslationsTest, AChoiceThatCannotBeStoredStillShowsAndSaysSo)
{
    answerChapter(1, 7, 203);
    // Refuses the write of this one key; the network answer is good, so the switch itself
    // succeeds.
    failingKeys << QStringLiteral("quran_translation_id");
    openLoaded(1, 1);
    choose(203);
    EXPECT_EQ(state().translationId, 203);
    EXPECT_EQ(shownText(), QStringLiteral("203 1:1"));
    EXPECT_EQ(navigator->messages, QStringList{ReaderTranslations::kNotSaved});
    // Nothing was stored, so the choice lasts only as long as the reader keeps it in its state.
    EXPECT_FALSE(preferences.getInt(QStringLiteral("quran_translation_id")));
}

TEST(ReaderTranslationText, MarkupAndEntitiesGiveThePlainText)
{
    // The rows fix an order of steps. Tags go first and entities are decoded after that, with
    // &amp; before &lt; and &gt;: "&amp;lt;b&amp;gt;" becomes "&lt;b&gt;" and then "<b>", which
    // must survive. Only the tags of a footnote mark are removed, its number stays, and four line
    // breaks shrink to two.
    const struct {
        const char *html;
        const char *plain;
    } cases[] = {
        {"Lord<sup foot_note=\"1\">1</sup> of all", "Lord1 of all"},
        {"<sup>1</sup>", "1"},
        {"this &amp; that", "this & that"},
        {"a\n\n\n\nb", "a\n\nb"},
        {"&amp;lt;b&amp;gt;", "<b>"},
        {"&quot;x&quot; &#39;y&#39;&nbsp;z", "\"x\" 'y' z"},
        {"  <i>padded</i>\n ", "padded"},
    };
    for (const auto &row : cases)
        EXPECT_EQ(ReaderTranslations::stripHtml(QString::fromUtf8(row.html)), QString::fromUtf8(row.plain)) << row.html;
}

TEST_F(TranslationsTest, TheServicesListReplacesTheBuiltInOneWhenItCanBeUsed)
{
    // The later checks use 19 as the sign that the built-in list is still in place.
    EXPECT_EQ(ReaderTranslations::builtIn(QuranSources{}).size(), 19);
    // Entry 20 prefers the translated name to its own, 21 has to fall back to its own name, 22 has
    // neither and is left out, and 23 has a translated name only. That leaves ids 20, 21 and 23.
    const QByteArray usable = R"({"translations": [
        {"id": 20, "name": "Own Name", "author_name": "An Author", "language_name": "english",
         "translated_name": {"name": "Shown Name"}},
        {"id": 21, "name": "Plain", "translated_name": null},
        {"id": 22, "author_name": "Nameless"},
        {"id": 23, "name": null, "translated_name": {"name": "From Translated"}, "language_name": null}]})";
    // An empty ids list means that the built-in list must stay. debugLine separates a body that
    // cannot be understood, which is logged, from an error status, which is not.
    const struct {
        const char *name;
        QuranFixtureServer::Answer answer;
        QList<int> ids;
        bool debugLine;
    } cases[] = {
        {"usable", {200, usable}, {20, 21, 23}, false},
        {"status 500", {500, "{}"}, {}, false},
        {"id not an integer", {200, R"({"translations": [{"id": "20", "name": "A"}]})"}, {}, true},
        {"not json", {200, "<html>"}, {}, true},
    };
    for (const auto &row : cases) {
        server.setAnswer(Host::quranApi, kListPath, row.answer);
        debug.clear();
        // Without this the wait for a first request would be met by the round before.
        server.clearLog();
        openAt(1, 1);
        until([this] { return server.requestCount(Host::quranApi) >= 1; });
        // A usable list is awaited by its size moving away from 19. For the other rows the
        // condition is never true, so the full 300 ms pass and a wrong replacement would have time
        // to appear.
        until([&] { return !row.ids.isEmpty() ? state().availableTranslations.size() != 19 : false; }, 300);
        // The reciters' service is asked too; only the REST service's requests count here.
        const auto rest = std::find_if(server.requests().begin(), server.requests().end(),
                                       [](const QuranFixtureServer::Request &r) { return r.host == Host::quranApi; });
        ASSERT_NE(rest, server.requests().end());
        EXPECT_EQ(rest->target, QStringLiteral("/api/v4/resources/translations?language=en"));
        EXPECT_EQ(rest->headers.value("accept"), "application/json");
        const QVariantList offered = state().availableTranslations;
        if (row.ids.isEmpty()) {
            EXPECT_EQ(offered.size(), 19) << row.name;
        } else {
            QList<int> ids;
            for (const QVariant &entry : offered)
                ids << entry.toMap().value(QStringLiteral("id")).toInt();
            EXPECT_EQ(ids, row.ids);
            EXPECT_EQ(offered[0], ReaderTranslations::descriptor(20, QStringLiteral("Shown Name"), QStringLiteral("english"),
                                                                 QStringLiteral("An Author")));
            // A missing language becomes "Unknown", while a missing author stays empty.
            EXPECT_EQ(offered[1], ReaderTranslations::descriptor(21, QStringLiteral("Plain"), QStringLiteral("Unknown"), {}));
            EXPECT_EQ(offered[2].toMap().value(QStringLiteral("name")), QStringLiteral("From Translated"));
        }
        EXPECT_EQ(debug.count(QStringLiteral("Error fetching translations list: ")), row.debugLine ? 1 : 0) << row.name;
    }
}

// The options sheet over a reader.
using OptionsTest = ReaderTest;

TEST_F(OptionsTest, TheSegmentsSwitchAndSizeStepsShowAtOnceAndAreStored)
{
    openAt(1, 1);
    QuranReadingOptions &options = *model->options();
    // The translation segment is selected from the start. Tapping it gives the haptic tick but no
    // write.
    options.chooseMode(true);
    EXPECT_TRUE(written.isEmpty()) << "the selected segment again writes nothing";
    EXPECT_EQ(haptics->played().count(HapticKind::Light), 1);
    options.chooseMode(false);
    EXPECT_FALSE(options.showTranslation());
    EXPECT_FALSE(model->focus()->showTranslation());
    EXPECT_EQ(preferences.getBool(QStringLiteral("quran_reading_mode")), false);
    options.setWordByWord(false);
    EXPECT_FALSE(model->focus()->showWordByWord());
    EXPECT_EQ(preferences.getBool(QStringLiteral("quran_wbw_enabled")), false);

    // A step is 2 and the range runs from 16 to 40: 32 grows to 34, 18 shrinks to 16, and a size
    // already at a bound stays there.
    const struct {
        double from;
        bool increase;
        double to;
    } steps[] = {{32, true, 34}, {40, true, 40}, {16, false, 16}, {18, false, 16}};
    for (const auto &step : steps) {
        // Stored before openAt, because the reader takes its starting size from the preferences
        // when it opens.
        preferences.setDouble(QStringLiteral("quran_arabic_font_size"), step.from);
        openAt(1, 1);
        written.clear();
        // The options are fetched through the model again, since openAt has run after the
        // reference above was taken.
        step.increase ? model->options()->increaseFontSize() : model->options()->decreaseFontSize();
        EXPECT_EQ(model->options()->arabicFontSize(), step.to) << step.from;
        // The scale is relative to a size of 32, so 34 gives 1.0625, 40 gives 1.25 and 16 gives
        // 0.5.
        EXPECT_DOUBLE_EQ(model->focus()->inputs().fontScale, step.to / 32);
        EXPECT_EQ(written, QStringList{QStringLiteral("quran_arabic_font_size")}) << "written even at a bound";
        EXPECT_EQ(preferences.getDouble(QStringLiteral("quran_arabic_font_size")), step.to);
    }
}

TEST_F(OptionsTest, AFailingStoreKeepsTheChangeQuietly)
{
    failingKeys << QStringLiteral("quran_reading_mode");
    openAt(1, 1);
    model->options()->chooseMode(false);
    EXPECT_FALSE(model->focus()->showTranslation());
    // Unlike a translation choice that cannot be stored, a failed write of a reading option posts
    // no message.
    EXPECT_TRUE(navigator->messages.isEmpty());
}

TEST_F(OptionsTest, ThePickerOffersTheTranslationsAndSwitchesToTheOneChosen)
{
    openAt(1, 1);
    model->focus()->settings();
    ASSERT_EQ(navigator->optionSheets, QList<QuranReadingOptions *>{model->options()});
    // The answer is the translation already in use, so the switch ends without a request and
    // loading() stays false.
    navigator->translationAnswer = 131;
    model->options()->openTranslations();
    settle();
    ASSERT_EQ(navigator->pickers.size(), 1);
    EXPECT_EQ(navigator->pickers[0].first.size(), 19);
    EXPECT_EQ(navigator->pickers[0].second, 131);
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(haptics->played().count(HapticKind::Light), 2);
}

TEST(QuranTranslationPicker, TheSearchNarrowsTheRowsButNotTheCount)
{
    // Only two translators are named, one of them with spaces around the name that have to be
    // trimmed. The other rows show the fallbacks.
    const QHash<QString, QString> entries{{QStringLiteral("QURAN_TRANSLATOR_203"), QStringLiteral("Talal Itani")},
                                          {QStringLiteral("QURAN_TRANSLATOR_136"), QStringLiteral(" Muhammad Hamidullah ")}};
    const QuranSources sources = QuranSources::fromEntries([&entries](const QString &key) {
        return entries.contains(key) ? std::optional(entries.value(key)) : std::nullopt;
    });
    const QVariantList builtIn = ReaderTranslations::builtIn(sources);
    // English rows carry the translator as their name; the other languages carry the language as
    // name and the translator as author. An id without an entry reads "Translation 85", or has a
    // text of its own as in row 7.
    const struct {
        int row;
        const char *name;
        const char *language;
        const char *author;
    } named[] = {{0, "Sahih International", "English", "Sahih International"},
                 {1, "Talal Itani", "English", "Talal Itani"},
                 {2, "Translation 85", "English", "Translation 85"},
                 {5, "Bengali", "Bengali", "Translation 157"},
                 {7, "Indonesian", "Indonesian", "Bahasa Indonesia"},
                 {9, "French", "French", "Muhammad Hamidullah"},
                 {18, "Persian", "Persian", "Translation 138"}};
    for (const auto &row : named) {
        const QVariantMap descriptor = builtIn.at(row.row).toMap();
        EXPECT_EQ(descriptor.value(QStringLiteral("name")).toString(), QString::fromLatin1(row.name)) << row.row;
        EXPECT_EQ(descriptor.value(QStringLiteral("language")).toString(), QString::fromLatin1(row.language));
        EXPECT_EQ(descriptor.value(QStringLiteral("author")).toString(), QString::fromLatin1(row.author));
    }
    QuranTranslationPicker picker;
    picker.setTranslations(builtIn);
    picker.setCurrentId(131);
    const auto ids = [&picker]() {
        QList<int> shown;
        for (int row = 0; row < picker.rowCount(); ++row)
            shown << picker.descriptorAt(row).value(QStringLiteral("id")).toInt();
        return shown;
    };
    // Kept to prove later that clearing the search restores the same rows in the same order.
    const QList<int> all = ids();
    EXPECT_EQ(all.first(), 131);
    EXPECT_EQ(picker.countLabel(), QStringLiteral("19 available"));
    EXPECT_TRUE(picker.data(picker.index(0), QuranTranslationPicker::CurrentRole).toBool());
    EXPECT_FALSE(picker.data(picker.index(1), QuranTranslationPicker::CurrentRole).toBool());
    EXPECT_EQ(picker.data(picker.index(1), QuranTranslationPicker::SubtitleRole).toString(),
              QStringLiteral("English • Talal Itani"));

    // The search ignores case and matches inside words, so "eng" finds the English rows and also
    // 157, Bengali. "hamidullah" matches by author, as that row is named French.
    const struct {
        const char *search;
        QList<int> ids;
    } cases[] = {{"eng", {131, 203, 85, 95, 149, 157}}, {"ITANI", {203}}, {"hamidullah", {136}}, {"zzz", {}}};
    for (const auto &row : cases) {
        picker.setSearch(QString::fromLatin1(row.search));
        EXPECT_EQ(ids(), row.ids) << row.search;
        EXPECT_EQ(picker.countLabel(), QStringLiteral("19 available"));
    }
    picker.setSearch(QString());
    EXPECT_EQ(ids(), all);

    // A badge is the first three letters in upper case; a name of exactly three letters is used
    // whole and an empty one gives an empty badge.
    const struct {
        const char *language;
        const char *badge;
    } badges[] = {{"English", "ENG"}, {"Indonesian", "IND"}, {"Ewe", "EWE"}, {"Urdu", "URD"}, {"", ""}};
    for (const auto &row : badges)
        EXPECT_EQ(QuranTranslationPicker::badge(QString::fromLatin1(row.language)), QString::fromLatin1(row.badge));

    picker.setTranslations({});
    EXPECT_EQ(picker.countLabel(), QStringLiteral("0 available"));
    EXPECT_EQ(picker.rowCount(), 0);
}

TEST_F(OptionsTest, TheGoalDialogStoresTheGoalOrSaysItCouldNot)
{
    // The order matters: the first round stores 25, and the failing round then has to offer 25 and
    // keep it although 40 was entered.
    for (const bool failing : {false, true}) {
        openAt(1, 1);
        navigator->goalAnswer = failing ? 40 : 25;
        navigator->messages.clear();
        // Switched on after openAt and off again after settle(), so that the goal's own write is
        // the one that fails.
        storage->failWrites = failing;
        model->focus()->dailyGoal();
        settle();
        storage->failWrites = false;
        EXPECT_EQ(navigator->goalsShown.last(), failing ? 25 : 10);
        EXPECT_EQ(stored().dailyGoal, 25) << failing;
        EXPECT_EQ(navigator->messages,
                  failing ? QStringList{TranslationReaderModel::kGoalFailed} : QStringList{});
    }
}

} // namespace
