#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "data/repositories/quran/quran_reading_local_storage.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "domain/models/quran/quran_record_errors.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "utils/ordered_json.h"
#include "yield_to_event_loop.h"

// Holds whoever passes it while closed.
struct ReaderLatch {
    bool open = true;
};

inline QCoro::Task<> passLatch(const ReaderLatch *latch)
{
    while (!latch->open)
        co_await YieldToEventLoop{};
}

// The real store with switches: reads that fail, writes that fail (all, or
// the n-th from 1), writes that finish from the event loop.
class ScriptedReadingStorage : public QuranReadingLocalStorage {
public:
    QCoro::Task<std::optional<OrderedVariantMap>> read() override
    {
        ++reads;
        if (failReads)
            throw std::runtime_error("the store cannot be read");
        QCoro::Task<std::optional<OrderedVariantMap>> reading = QuranReadingLocalStorage::read();
        const std::optional<OrderedVariantMap> stored = co_await std::move(reading);
        co_return stored;
    }
    QCoro::Task<> write(OrderedVariantMap json) override
    {
        const int number = ++writes;
        if (slowWrites)
            co_await YieldToEventLoop{};
        if (failWrites || number == failWriteNumber)
            throw QuranStateError("Could not save Quran reading progress.");
        QCoro::Task<> writing = QuranReadingLocalStorage::write(json);
        co_await std::move(writing);
    }

    QCoro::Task<> writeNote(QString verseKey, QString text) override
    {
        if (failNotes)
            throw QuranStateError("Could not save the Quran note.");
        QCoro::Task<> writing = QuranReadingLocalStorage::writeNote(verseKey, text);
        co_await std::move(writing);
    }
    QCoro::Task<> deleteNote(QString verseKey) override
    {
        if (failNotes)
            throw QuranStateError("Could not delete the Quran note.");
        QCoro::Task<> removing = QuranReadingLocalStorage::deleteNote(verseKey);
        co_await std::move(removing);
    }

    bool failReads = false;
    bool failWrites = false;
    // Every note write and removal fails.
    bool failNotes = false;
    int failWriteNumber = 0;
    bool slowWrites = false;
    int reads = 0;
    int writes = 0;
};

// The reading repository, whose load can be made to fail.
class FlakyReadingRepository : public QuranReadingRepository {
public:
    using QuranReadingRepository::QuranReadingRepository;

    QCoro::Task<QuranReadingProgress> load() override
    {
        if (failLoads)
            throw std::runtime_error("the record cannot be read");
        QCoro::Task<QuranReadingProgress> loading = QuranReadingRepository::load();
        const QuranReadingProgress progress = co_await std::move(loading);
        co_return progress;
    }

    bool failLoads = false;
};

// A preferences store of its own, shared for the test's length.
class ReadingStoreTest : public testing::Test {
protected:
    ReadingStoreTest() : preferences(dir.filePath(QStringLiteral("preferences.sqlite")))
    {
        Preferences::setShared(&preferences);
    }
    ~ReadingStoreTest() override { Preferences::setShared(nullptr); }

    // The stored record, read back from its text.
    QuranReadingProgress stored() const
    {
        const auto text = preferences.getString(QuranReadingLocalStorage::kProgressKey);
        if (!text)
            return {};
        return QuranReadingProgress::fromJson(ordered_json::readObject(*text).value());
    }

    QTemporaryDir dir;
    Preferences preferences;
};

// A repository over the scripted store, on a clock the test moves.
class ReadingRepositoryTest : public ReadingStoreTest {
protected:
    ReadingRepositoryTest()
    {
        QObject::connect(repository.get(), &QuranReadingRepository::changed,
                         [this](const QuranReadingProgress &progress) { events.append(progress); });
    }

    static QuranReadingPosition place(int chapter, int ayah)
    {
        return QuranReadingPosition{chapter, ayah, 1, QStringLiteral("Surah %1").arg(chapter)};
    }
    // Runs what the event loop holds, and what that posts in turn.
    void settle()
    {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
    }

    FakeTime time{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    std::shared_ptr<ScriptedReadingStorage> storage = std::make_shared<ScriptedReadingStorage>();
    std::shared_ptr<QuranReadingRepository> repository = std::make_shared<QuranReadingRepository>(storage, time);
    QList<QuranReadingProgress> events;
};
