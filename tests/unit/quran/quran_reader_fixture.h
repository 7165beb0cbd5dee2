/*
 * Sets up the translation reader with collaborators a test can hold, fail or inspect. ReaderTest
 * gathers them in services(), openAt() builds a model from them and opens a surah, and settle()
 * turns the event loop so that waiting coroutines can go on. Latches hold back the record, the
 * layout, the saved translation and some of the navigator's answers, so a test can act while the
 * reader is still waiting. The clock, the stopwatch and the timers share one fake time that run()
 * advances.
 */
#pragma once

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/repositories/achievement_checker.h"
#include "data/repositories/bookmark_repository.h"
#include "data/services/phone/haptics.h"
#include "http/http_client.h"
#include "ui/features/quran_audio/view_models/quran_full_player_request.h"
#include "data/repositories/quran/quran_repository.h"
#include "data/services/quran/quran_audio_player.h"
#include "fake_app_lifecycle.h"
#include "quran/fake_audio_backend.h"
#include "quran/quran_fixture_pack.h"
#include "quran/scripted_quran_repository.h"
#include "quran_reading_fixture.h"
#include "task_wait.h"
#include "ui/features/quran_reader/view_models/ayah_study/ayah_study_host.h"
#include "ui/features/quran_ayah_tools/view_models/tafsir_sheet_model.h"
#include "ui/features/quran_reader/view_models/translation_reader_model.h"
#include "utils/service_locator.h"
#include "utils/stopwatch.h"
#include "yield_to_event_loop.h"

// The reading record, whose load can be held or made to fail.
class HeldReadingRepository : public QuranReadingRepository {
public:
    using QuranReadingRepository::QuranReadingRepository;

    // Waits at the latch first and reads failLoads only afterwards, so a test can still choose
    // failure while the load is held.
    QCoro::Task<QuranReadingProgress> load() override
    {
        QCoro::Task<> waiting = passLatch(&latch);
        co_await std::move(waiting);
        if (failLoads)
            throw std::runtime_error("the record cannot be read");
        // Starts after the latch has opened, so the result holds what was saved in the meantime.
        QCoro::Task<QuranReadingProgress> loading = QuranReadingRepository::load();
        const QuranReadingProgress progress = co_await std::move(loading);
        co_return progress;
    }

    ReaderLatch latch;
    bool failLoads = false;
};

// The session's stopwatch runs with the test's clock.
class ReaderMonotonicClock : public MonotonicClock {
public:
    // Keeps a reference to the clock, which therefore has to outlive it. The moment of
    // construction becomes zero.
    explicit ReaderMonotonicClock(const FakeTime &time) : m_time(time), m_origin(time.now()) {}
    // Counts in whole milliseconds of the fake clock: after an advance of two seconds it gives
    // 2,000,000 microseconds.
    std::chrono::microseconds now() const override { return std::chrono::milliseconds(m_origin.msecsTo(m_time.now())); }

private:
    const FakeTime &m_time;
    QDateTime m_origin;
};

class SilentAchievements : public AchievementChecker {
public:
    // Ends at once without checking anything, so that a session can ask for achievements without
    // their real dependencies.
    QCoro::Task<> recheckAchievements() override { co_return; }
};

// Where the reader led; the summary and the mushaf answer when their latch opens.
class RecordingReaderNavigator : public TranslationReaderNavigator {
public:
    struct Mushaf {
        int page;
        QString surahName;
        // Not owned, and kept for comparison: the session may be gone once the reader has closed.
        QuranReadingViewModel *session;
    };

    void close() override { ++closes; }
    QCoro::Task<std::optional<QVariant>> openSummary(QuranSessionSummary summary) override
    {
        // Noted before the wait, so a test can see the request while the reader is still held. The
        // answer is read after the wait and may be set in between.
        summaries.append(summary);
        QCoro::Task<> waiting = passLatch(&answerLatch);
        co_await std::move(waiting);
        co_return summaryAnswer;
    }
    QCoro::Task<std::optional<QuranMushafResult>> openMushaf(int page, QString surahName,
                                                            QuranReadingViewModel *session) override
    {
        mushafs.append({page, surahName, session});
        QCoro::Task<> waiting = passLatch(&answerLatch);
        co_await std::move(waiting);
        co_return mushafAnswer;
    }
    void showMessage(QString message) override { messages.append(message); }
    QCoro::Task<std::optional<qint64>> chooseReciter(QList<Reciter> reciters, std::optional<qint64> current) override
    {
        // Answers without a latch: the reciter has to be set before the reader asks.
        reciterSheets.append({reciters, current});
        co_return reciterAnswer;
    }
    QCoro::Task<> openFullPlayer(QuranFullPlayerRequest request) override
    {
        fullPlayers.append(request);
        // The same latch serves the summary, the mushaf and the full player, so a test cannot hold
        // one of them and let another through.
        QCoro::Task<> waiting = passLatch(&answerLatch);
        co_await std::move(waiting);
    }
    QCoro::Task<std::optional<int>> askGoal(int current) override
    {
        goalsShown.append(current);
        co_return goalAnswer;
    }
    void openReadingOptions(QuranReadingOptions *options) override { optionSheets.append(options); }
    QCoro::Task<std::optional<int>> chooseTranslation(QVariantList translations, int currentId) override
    {
        pickers.append({translations, currentId});
        co_return translationAnswer;
    }
    QCoro::Task<> openTafsirSheet(TafsirSheetRequest request) override
    {
        tafsirSheets.append(request);
        // Returns at once, as if the sheet had been closed straight away.
        co_return;
    }

    int closes = 0;
    QList<QuranSessionSummary> summaries;
    QList<Mushaf> mushafs;
    QStringList messages;
    ReaderLatch answerLatch;
    // Left empty, the reader gets no result from the page it opened. The other optional answers
    // work the same way.
    std::optional<QVariant> summaryAnswer;
    std::optional<QuranMushafResult> mushafAnswer;
    QList<std::pair<QList<Reciter>, std::optional<qint64>>> reciterSheets;
    std::optional<qint64> reciterAnswer;
    QList<QuranFullPlayerRequest> fullPlayers;
    QList<int> goalsShown;
    std::optional<int> goalAnswer;
    QList<QuranReadingOptions *> optionSheets;
    QList<std::pair<QVariantList, int>> pickers;
    std::optional<int> translationAnswer;
    QList<TafsirSheetRequest> tafsirSheets;
};

// The latch and the store are passed as pointers and used after the wait, so both have to live
// until the task ends. The layout is read once the latch is open and includes preferences written
// while it was held.
inline QCoro::Task<ReaderLayout> heldLayout(const ReaderLatch *latch, const Preferences *store)
{
    QCoro::Task<> waiting = passLatch(latch);
    co_await std::move(waiting);
    co_return ReaderLayout::read(store);
}

// Has a latch of its own in the fixture, so a test can let the layout and the translation arrive
// in either order.
inline QCoro::Task<TranslationChoice> heldTranslation(const ReaderLatch *latch, const Preferences *store)
{
    QCoro::Task<> waiting = passLatch(latch);
    co_await std::move(waiting);
    co_return TranslationChoice::read(store);
}

// The reader over the fixture pack, a reading record of its own, the test's
// clock and timers, fake players and a recording navigator.
class ReaderTest : public ReadingStoreTest {
protected:
    ReaderTest()
    {
        fixture.ready();
        // Registered before a reader is opened, because its session gets this locator and may look
        // the checker up there.
        locator.registerLazySingleton<AchievementChecker>([]() { return std::make_shared<SilentAchievements>(); });
    }
    // The model works with pointers to the clock, the locator and the latches in this fixture, so
    // it goes while they still exist.
    ~ReaderTest() override { model.reset(); }

    TranslationReaderServices services()
    {
        TranslationReaderServices made;
        made.repository = quran;
        // The record is shared with the session; the other three are plain pointers to members of
        // the fixture.
        made.session = {reading, &locator, &monotonic, &time};
        made.lifecycle = lifecycle;
        // Each call makes a new player, but all of them sit on the one backend through which the
        // test watches and drives them.
        made.player = [this]() { return std::make_shared<QuranAudioPlayer>(backend); };
        made.wordPlayer = [this]() { return wordBackend; };
        made.loadLayout = [this]() { return heldLayout(&layoutLatch, &preferences); };
        made.loadSavedTranslation = [this]() { return heldTranslation(&translationLatch, &preferences); };
        made.writePreference = [this](const QString &key, const QVariant &value) {
            // Noted before the outcome is known, so refused writes are in the list too.
            written << key;
            if (failingKeys.contains(key))
                return false;
            // Chosen by the type the value holds, since a bool or a number could also be turned
            // into text. An int is widened to the long long setter, and what is no bool, double or
            // integer is stored as a string.
            if (value.typeId() == QMetaType::Bool)
                return preferences.setBool(key, value.toBool());
            if (value.typeId() == QMetaType::Double)
                return preferences.setDouble(key, value.toDouble());
            if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
                return preferences.setInt(key, value.toLongLong());
            return preferences.setString(key, value.toString());
        };
        made.http = http;
        made.timers = &time;
        made.haptics = haptics;
        made.navigator = navigator;
        // Copied when the reader is built: setting bookmarks or study later does not reach a
        // reader already open.
        made.bookmarks = bookmarks;
        made.study = study;
        return made;
    }
    TranslationReaderModel &openAt(int chapter, std::optional<int> ayah = std::nullopt)
    {
        // The new model is built before the old one is released, so when a test opens a second
        // time both exist for a moment.
        model = std::make_unique<TranslationReaderModel>(services());
        model->open(QStringLiteral("Surah %1").arg(chapter), chapter, ayah);
        // Lets the loads run as far as they can; one behind a closed latch is still waiting when
        // this returns.
        settle();
        return *model;
    }
    void settle()
    {
        // One round may post work for the next, as when one coroutine resumes another. The fixed
        // number keeps work that posts itself again from looping for ever.
        for (int round = 0; round < 12; ++round)
            QCoreApplication::processEvents();
    }
    void run(std::chrono::seconds span)
    {
        // Moves the clock first, so that timers now due fire, and then runs what they posted.
        time.advance(span);
        settle();
    }
    QString focused() const { return model->state().hasVerse() ? model->state().verse().verseKey : QString(); }
    // The day comes from the fake clock, so after midnight has been passed this reads the new
    // day's list.
    QStringList readToday() const { return stored().day(time.now()).ayahs; }
    std::optional<std::pair<int, int>> savedPlace() const
    {
        const std::optional<QuranReadingPosition> place = stored().position;
        // Empty while no place has been saved, which a test can tell apart from a saved 1:1.
        return place ? std::optional(std::pair(place->chapter, place->ayah)) : std::nullopt;
    }

    // Declared before the members built from it: members are made in this order and destroyed in
    // reverse, so the stopwatch's reference stays valid.
    FakeTime time{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    ReaderMonotonicClock monotonic{time};
    ServiceLocator locator;
    InstalledQuranFixture fixture;
    std::shared_ptr<QuranRepository> quran = std::make_shared<QuranRepository>(fixture.pack);
    std::shared_ptr<ScriptedReadingStorage> storage = std::make_shared<ScriptedReadingStorage>();
    std::shared_ptr<HeldReadingRepository> reading = std::make_shared<HeldReadingRepository>(storage, time);
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    std::shared_ptr<FakeAudioBackend> backend = std::make_shared<FakeAudioBackend>();
    std::shared_ptr<FakeAudioBackend> wordBackend = std::make_shared<FakeAudioBackend>();
    std::shared_ptr<RecordingReaderNavigator> navigator = std::make_shared<RecordingReaderNavigator>();
    // Null unless a test sets them before opening the reader.
    std::shared_ptr<BookmarkRepository> bookmarks;
    std::shared_ptr<AyahStudyHost> study;
    ReaderLatch layoutLatch;
    ReaderLatch translationLatch;
    // Plain http is permitted on the loopback address so that a server inside the test can answer.
    std::shared_ptr<HttpClient> http = []() {
        HttpClient::Options options;
        options.allowLoopbackHttp = true;
        return std::make_shared<HttpClient>(options);
    }();
    std::shared_ptr<RecordedHaptics> haptics = std::make_shared<RecordedHaptics>();
    // Every preference the reader wrote, in order; writes of these keys fail.
    QStringList written;
    // Looked up at each write, so a test can make a key fail, or work again, while the reader is
    // open.
    QStringList failingKeys;
    std::unique_ptr<TranslationReaderModel> model;
};
