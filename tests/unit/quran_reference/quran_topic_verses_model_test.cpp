/*
 * Drives a QuranTopicVersesModel through scripted sources and a fake audio player, checking its
 * cards, its load and retry states, and the start, stop and failure of ayah clips. The fixture's
 * fields are the script: the fetch callbacks read them when they run, so a test can change an
 * answer after the model is built. Each test starts the model, waits for it to load, taps cards by
 * row, then waits on the model's state before comparing the recorded requests, player calls and
 * messages. Waiting is needed because answers arrive through the event loop.
 */
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "quran/held_audio_backend.h"
#include "quran/scripted_quran_repository.h"
#include "ui/features/quran_reference/view_models/quran_topic_verses_model.h"
#include "yield_to_event_loop.h"

namespace {

QuranWord wordOf(const QString &qpc, const QString &uthmani, std::optional<QString> meaning,
                 const QString &type = QStringLiteral("word"))
{
    QuranWord word;
    word.textQpcHafs = qpc;
    word.textUthmani = uthmani;
    word.translation = std::move(meaning);
    word.charTypeName = type;
    return word;
}

QuranVerse verseOf(const QString &key, std::optional<QString> translation = QStringLiteral("A translation"))
{
    QuranVerse verse;
    verse.verseKey = key;
    // One word for each display case: a filled Quran face text with a meaning, an empty one that
    // falls back to the Uthmani text without a meaning, and an "end" marker that must not appear
    // among the card's words.
    verse.words = {wordOf(QStringLiteral("ذَٰلِكَ"), QStringLiteral("ذلك"), QStringLiteral("That")),
                   wordOf(QString(), QStringLiteral("ٱلْكِتَٰبُ"), std::nullopt),
                   wordOf(QStringLiteral("١"), QString(), std::nullopt, QStringLiteral("end"))};
    verse.translation = std::move(translation);
    return verse;
}

class QuranTopicVersesModelTest : public testing::Test {
protected:
    std::unique_ptr<QuranTopicVersesModel> makeModel()
    {
        QuranTopicVersesModel::Dependencies dependencies;
        dependencies.fetchVerses = [this](QList<qint64> ids) -> QCoro::Task<QList<QuranVerse>> {
            askedIds = ids;
            // Yielding before the answer keeps the model in Loading after start() or retry()
            // returns, which lets a test observe that state. The ids are recorded before the
            // yield, the failure flag is read after it.
            co_await YieldToEventLoop{};
            if (failVerses)
                throw std::runtime_error("the pack is not ready");
            const QList<QuranVerse> answer = verses;
            co_return answer;
        };
        dependencies.fetchSurahs = [this]() -> QCoro::Task<QList<Surah>> {
            if (failSurahs)
                throw std::runtime_error("the pack is not ready");
            Surah baqarah;
            baqarah.number = 2;
            baqarah.name = QStringLiteral("Al-Baqarah");
            co_return QList<Surah>{baqarah};
        };
        dependencies.fetchTimings = [this](qint64 reciterId, int chapter) -> QCoro::Task<ChapterAudioFile> {
            // Recorded before any waiting or failing, so held and failed requests count too. The
            // entry reads reciter/chapter, as in "7/2".
            timingRequests << QStringLiteral("%1/%2").arg(reciterId).arg(chapter);
            // A held chapter is checked again on each turn of the event loop. Failure and edits
            // are decided only after release, so a test can hold a request, set failTimings, and
            // then let it fail.
            while (heldChapters.contains(chapter))
                co_await YieldToEventLoop{};
            if (failTimings)
                throw std::runtime_error("offline");
            // The file is built afresh for every request, so an edit made for one request does not
            // carry over to the next.
            ChapterAudioFile file = ScriptedQuranRepository::timedFile(reciterId, chapter, 7);
            if (editTimings)
                editTimings(file);
            co_return file;
        };
        dependencies.player = player;
        dependencies.showMessage = [this](const QString &message) { messages << message; };
        auto made = std::make_unique<QuranTopicVersesModel>(dependencies);
        made->setTitle(QStringLiteral("Patience"));
        made->setVerseIds({10, 11, 12, 13});
        return made;
    }
    // The ASSERT ends only this helper, not the calling test; after a timeout the test runs on and
    // its own checks fail as well.
    void loaded()
    {
        model->start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return model->status() == QuranTopicVersesModel::Loaded; }));
    }
    // The row of the card of a verse key.
    int card(const QString &key) const
    {
        const QList<QuranTopicAyahCard> &cards = model->cards()->cards();
        for (int i = 0; i < cards.size(); ++i)
            if (cards[i].verseKey == key)
                return i;
        return -1;
    }
    // For checks that nothing happens: there is no state to wait for, so pending work gets several
    // turns and a short wait to show itself.
    static void flush()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QTest::qWait(10);
    }

    // Three verses answer four ids, so the header's count shows which of the two it uses. The
    // second has no translation, and the third is from a chapter absent from the surah list.
    QList<QuranVerse> verses{verseOf(QStringLiteral("2:3")), verseOf(QStringLiteral("2:4"), std::nullopt),
                             verseOf(QStringLiteral("113:1"))};
    bool failVerses = false;
    bool failSurahs = false;
    bool failTimings = false;
    std::function<void(ChapterAudioFile &)> editTimings;
    QSet<int> heldChapters;
    QList<qint64> askedIds;
    QStringList timingRequests;
    QStringList messages;
    std::shared_ptr<HeldAudioBackend> player = std::make_shared<HeldAudioBackend>();
    // Must stay the last field. makeModel() copies player, which has to exist by then, and the
    // callbacks use the other fields through this, so the model is destroyed before them.
    std::unique_ptr<QuranTopicVersesModel> model = makeModel();
};

const QString kClipFailed = QStringLiteral("Ayah audio requires internet. Check your connection and try again.");

} // namespace

TEST_F(QuranTopicVersesModelTest, CardsShowTheReturnedAyahsWithTheirSurahAndWords)
{
    EXPECT_EQ(model->status(), QuranTopicVersesModel::Loading);
    loaded();
    EXPECT_EQ(askedIds, (QList<qint64>{10, 11, 12, 13}));
    EXPECT_EQ(model->headerText(), QStringLiteral("Patience · 3 ayat")) << "the verses returned, not the ids given";

    const QList<QuranTopicAyahCard> &cards = model->cards()->cards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].heading, QStringLiteral("Al-Baqarah · 2:3"));
    EXPECT_EQ(cards[2].heading, QStringLiteral("Surah 113 · 113:1")) << "a chapter missing from the list";
    EXPECT_EQ(cards[0].words,
              (QVariantList{QVariantMap{{"arabic", QStringLiteral("ذَٰلِكَ")}, {"meaning", QStringLiteral("That")}},
                            QVariantMap{{"arabic", QStringLiteral("ٱلْكِتَٰبُ")}, {"meaning", QString()}}}))
        << "words only; the Uthmani text where the Quran face's is empty";
    EXPECT_EQ(cards[0].translation, QStringLiteral("A translation"));
    EXPECT_EQ(cards[1].translation, QStringLiteral("Translation not available"));
}

TEST_F(QuranTopicVersesModelTest, AFailedLoadOffersAnotherTry)
{
    for (const bool versesFail : {true, false}) {
        failVerses = versesFail;
        failSurahs = !versesFail;
        // A new model for each round, so the second failure is not a leftover of the first. The
        // last round leaves failVerses false, which is why only failSurahs is cleared before the
        // retry.
        model = makeModel();
        model->start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return model->status() == QuranTopicVersesModel::Failed; }));
    }
    failSurahs = false;
    model->retry();
    EXPECT_EQ(model->status(), QuranTopicVersesModel::Loading);
    EXPECT_TRUE(QTest::qWaitFor([this] { return model->status() == QuranTopicVersesModel::Loaded; }));
    EXPECT_EQ(model->cards()->rowCount(), 3);
}

TEST_F(QuranTopicVersesModelTest, AClipPlaysOnlyItsAyahsStretchOfReciterSevensRecording)
{
    loaded();
    model->toggleVerseAudio(card(QStringLiteral("2:4")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->playingKey() == QStringLiteral("2:4"); }));
    EXPECT_EQ(timingRequests, QStringList{"7/2"});
    // The full call list fixes the order: earlier sound is stopped first, then the clip is loaded
    // with its bounds, then played. Ayah 4 is the fourth timing, 3000 to 3900 ms of the chapter's
    // recording.
    EXPECT_EQ(player->calls, (QStringList{"stop", "clip https://audio.test/7/2.mp3 3000-3900", "play"}));
    EXPECT_EQ(model->cards()->data(model->cards()->index(card("2:4")), QuranTopicAyahCardsModel::ButtonTooltipRole),
              QStringLiteral("Stop ayah audio"));

    // A clip that ends by itself must clear the playing key just as a tap does, or the card would
    // keep its stop button.
    player->finish();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->playingKey(); }));

    // Tapping a playing card stops it at once.
    model->toggleVerseAudio(card(QStringLiteral("2:3")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->playingKey() == QStringLiteral("2:3"); }));
    model->toggleVerseAudio(card(QStringLiteral("2:3")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !model->playingKey(); }));
    EXPECT_EQ(player->calls.last(), QStringLiteral("stop"));
    EXPECT_EQ(timingRequests, QStringList{"7/2"}) << "the chapter's timings were kept";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(QuranTopicVersesModelTest, CardsOfOneChapterShareOneTimingsRequest)
{
    loaded();
    // Holding the chapter keeps the first request unanswered while the second card is tapped, so
    // both starts wait on the same one. Only the later card may play once it is released.
    heldChapters << 2;
    model->toggleVerseAudio(card(QStringLiteral("2:3")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->loadingKey() == QStringLiteral("2:3"); }));
    model->toggleVerseAudio(card(QStringLiteral("2:4")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->loadingKey() == QStringLiteral("2:4"); }));
    heldChapters.clear();
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->playingKey() == QStringLiteral("2:4"); }));
    EXPECT_EQ(timingRequests, QStringList{"7/2"});
    EXPECT_EQ(player->calls.filter(QStringLiteral("clip")), QStringList{"clip https://audio.test/7/2.mp3 3000-3900"})
        << "the overtaken start gave up";

    // The timings are kept by chapter: 113 is not covered by those of chapter 2 and needs its own
    // request.
    model->toggleVerseAudio(card(QStringLiteral("113:1")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->playingKey() == QStringLiteral("113:1"); }));
    EXPECT_EQ(timingRequests, (QStringList{"7/2", "7/113"}));
}

TEST_F(QuranTopicVersesModelTest, AFailedStartSaysSoAndTheNextTapAsksAgain)
{
    loaded();
    struct Case {
        const char *what;
        std::function<void(ChapterAudioFile &)> edit;
        bool failRequest;
    };
    // The first case fails the request itself; the others succeed with a file that is unusable for
    // 2:3. Timings are listed from ayah 1, so index 2 is ayah 3.
    const Case cases[] = {
        {"no timings", nullptr, true},
        {"no address", [](ChapterAudioFile &file) { file.audioUrl.clear(); }, false},
        {"an empty stretch", [](ChapterAudioFile &file) { file.verseTimings[2].timestampTo = file.verseTimings[2].timestampFrom; }, false},
        {"no stretch for the ayah", [](ChapterAudioFile &file) { file.verseTimings.removeAt(2); }, false},
    };
    int requests = 0;
    for (const Case &c : cases) {
        failTimings = c.failRequest;
        editTimings = c.edit;
        messages.clear();
        model->toggleVerseAudio(card(QStringLiteral("2:3")));
        ASSERT_TRUE(QTest::qWaitFor([this] { return messages.size() == 1; })) << c.what;
        EXPECT_EQ(messages, QStringList{kClipFailed}) << c.what;
        // The count grows by one in every case, to 4 after the loop, which shows that an unusable
        // answer is not kept for the chapter.
        EXPECT_EQ(timingRequests.size(), ++requests) << c.what << ": asked again";
        EXPECT_FALSE(model->loadingKey() || model->playingKey()) << c.what;
    }
    EXPECT_TRUE(player->calls.filter(QStringLiteral("clip")).isEmpty());

    failTimings = false;
    editTimings = nullptr;
    // Here the timings are good and the player fails, once. The first tap makes request 5 and
    // shows the message; the second makes request 6 and plays, so the count is 4 + 2.
    player->failNextLoad = QStringLiteral("host not found");
    messages.clear();
    model->toggleVerseAudio(card(QStringLiteral("2:3")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return messages.size() == 1; }));
    model->toggleVerseAudio(card(QStringLiteral("2:3")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->playingKey() == QStringLiteral("2:3"); }));
    EXPECT_EQ(timingRequests.size(), requests + 2) << "a recording that failed drops the timings too";
}

TEST_F(QuranTopicVersesModelTest, AnOvertakenStartChangesNothing)
{
    loaded();
    heldChapters << 2;
    model->toggleVerseAudio(card(QStringLiteral("2:3")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->loadingKey() == QStringLiteral("2:3"); }));
    // A second tap on the loading card cancels it. The loading key empties while the request is
    // still held, so its later failure belongs to a start nobody waits for and must show no
    // message.
    model->toggleVerseAudio(card(QStringLiteral("2:3")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !model->loadingKey(); }));
    failTimings = true;
    heldChapters.clear();
    flush();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(model->loadingKey() || model->playingKey());

    // The failed request is gone: the next tap asks again, and plays.
    failTimings = false;
    model->toggleVerseAudio(card(QStringLiteral("2:3")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->playingKey() == QStringLiteral("2:3"); }));
    EXPECT_EQ(timingRequests, (QStringList{"7/2", "7/2"}));

    // Closing the screen while a start loads shows nothing either.
    player->holdLoads = true;
    model->toggleVerseAudio(card(QStringLiteral("2:4")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return model->loadingKey() == QStringLiteral("2:4"); }));
    // The model goes first and the load is released as a failure afterwards, so the error arrives
    // with no model left. The player and messages belong to the fixture and outlive it.
    model.reset();
    player->failNextLoad = QStringLiteral("host not found");
    player->holdLoads = false;
    flush();
    EXPECT_TRUE(messages.isEmpty());
}
