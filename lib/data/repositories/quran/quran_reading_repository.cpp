/*
 * Keeps the reading progress in memory over its stored form and lets one load or change run at a
 * time. A change takes the queue's lock, gets the current progress from the cache or the store,
 * computes a new value from it, writes that, and then updates the cache and announces it with a
 * queued signal. The underscore methods that load and save expect the lock to be held by their
 * caller. Notes and the reciter choice go straight to the storage, outside lock and cache.
 */
#include "data/repositories/quran/quran_reading_repository.h"

#include <QMetaObject>
#include <QSet>

#include <exception>

#include "domain/models/quran/quran_record_errors.h"
#include "utils/crash_reporter.h"
#include "utils/day_key.h"
#include "utils/debug_print.h"

QuranReadingRepository::QuranReadingRepository(std::shared_ptr<QuranReadingLocalStorage> storage, const Clock &clock,
                                               QObject *parent)
    : QObject(parent), m_storage(std::move(storage)), m_clock(clock)
{
}

QuranReadingRepository::~QuranReadingRepository() = default;

// Waits for changes already queued, so the result includes them. A failure is logged and passed on
// to the caller.
QCoro::Task<QuranReadingProgress> QuranReadingRepository::load()
{
    AsyncLock::Guard guard = co_await m_queue.lock();
    try {
        QCoro::Task<QuranReadingProgress> loading = _load();
        const QuranReadingProgress progress = co_await std::move(loading);
        co_return progress;
    } catch (...) {
        debugPrint(QStringLiteral("❌ Loading Quran reading progress failed: ") +
                   describeException(std::current_exception()));
        throw;
    }
}

// Takes no lock itself, because load() and _mutate() call it while holding theirs.
QCoro::Task<QuranReadingProgress> QuranReadingRepository::_load()
{
    if (m_cached) {
        // A copy: co_return of a member would move out of the cache.
        const QuranReadingProgress cached = *m_cached;
        co_return cached;
    }
    QCoro::Task<QuranReadingProgress> reading = _readStored();
    const QuranReadingProgress progress = co_await std::move(reading);
    // Reached only after a successful read, so a failed one leaves the cache empty and the next
    // call reads the store again.
    m_cached = progress;
    co_return progress;
}

QCoro::Task<QuranReadingProgress> QuranReadingRepository::_readStored()
{
    // Carries the error out of the handlers, because C++ does not allow co_await inside a catch
    // block.
    std::exception_ptr damage;
    try {
        QCoro::Task<std::optional<OrderedVariantMap>> reading = m_storage->read();
        const std::optional<OrderedVariantMap> stored = co_await std::move(reading);
        // The parsing stays inside the try, so a record with a wrong field counts as damaged just
        // like one that is not JSON. Errors of other types pass through to the caller.
        co_return stored ? QuranReadingProgress::fromJson(*stored) : QuranReadingProgress();
    } catch (const QuranRecordTypeError &) {
        damage = std::current_exception();
    } catch (const QuranFormatError &) {
        damage = std::current_exception();
    }
    // A record that cannot be read would fail every later load and change,
    // so no reading could ever be saved again. It is kept aside instead and
    // reading goes on from what the older keys hold; should even the copy
    // fail, the load fails as before rather than let a save overwrite it.
    try {
        QCoro::Task<> keeping = m_storage->setAsideDamaged();
        co_await std::move(keeping);
    } catch (...) {
        std::rethrow_exception(damage);
    }
    debugPrint(QStringLiteral("⚠️ Unreadable Quran reading progress kept as ") + QuranReadingLocalStorage::kDamagedKey +
               QStringLiteral(": ") + describeException(damage));
    QCoro::Task<std::optional<OrderedVariantMap>> reading = m_storage->readLegacy();
    const std::optional<OrderedVariantMap> legacy = co_await std::move(reading);
    co_return legacy ? QuranReadingProgress::fromJson(*legacy) : QuranReadingProgress();
}

// Holds the lock from reading the current value to saving the new one. Otherwise two changes could
// start from the same progress and the later save would drop what the earlier one added. `what` is
// used only for the log.
QCoro::Task<> QuranReadingRepository::_mutate(QString what, Change change)
{
    AsyncLock::Guard guard = co_await m_queue.lock();
    try {
        QCoro::Task<QuranReadingProgress> loading = _load();
        const QuranReadingProgress current = co_await std::move(loading);
        QCoro::Task<> saving = _save(change(current));
        co_await std::move(saving);
    } catch (...) {
        debugPrint(QStringLiteral("❌ ") + what + QStringLiteral(" failed: ") +
                   describeException(std::current_exception()));
        throw;
    }
}

// The write comes before the cache update: if it throws, the cache still matches the store and no
// signal is sent.
QCoro::Task<> QuranReadingRepository::_save(QuranReadingProgress progress)
{
    QCoro::Task<> writing = m_storage->write(progress.toJson());
    co_await std::move(writing);
    m_cached = progress;
    // Listeners hear of the record only after the caller's own step is over.
    QMetaObject::invokeMethod(
        this, [this, progress]() { emit changed(progress); }, Qt::QueuedConnection);
}

// Returns the ayahs that were new for the day. If today already has 2:1, the keys 2:1, 2:2, 2:2
// give just 2:2. The position is saved even when nothing is new.
QCoro::Task<QStringList> QuranReadingRepository::recordReads(QStringList verseKeys, QuranReadingPosition position)
{
    // Taken before waiting for the lock, so reads count for the day of the call even if the step
    // runs after midnight.
    const QString day = dayKey(m_clock.now().date());
    QStringList given;
    QSet<QString> seen;
    for (const QString &key : std::as_const(verseKeys)) {
        if (!seen.contains(key)) {
            seen.insert(key);
            given.append(key);
        }
    }
    QStringList fresh;
    // The lambda refers to locals of this coroutine, which stay alive because the step is awaited
    // before the function ends.
    QCoro::Task<> step = _mutate(QStringLiteral("Recording Quran reads"), [&](const QuranReadingProgress &current) {
        QuranReadingProgress next = current;
        QuranReadingDay record = current.days.value(day);
        const QSet<QString> known(record.ayahs.cbegin(), record.ayahs.cend());
        fresh.clear();
        for (const QString &key : std::as_const(given)) {
            if (!known.contains(key))
                fresh.append(key);
        }
        record.ayahs.append(fresh);
        // Once reached, a day's goal stays reached. With a goal of 10, a day holding 8 ayahs that
        // gains 2 has 10 and is marked.
        record.goalReached = record.goalReached || record.ayahs.size() >= current.dailyGoal;
        next.days.insert(day, record);
        next.position = position;
        return next;
    });
    co_await std::move(step);
    co_return fresh;
}

// Time is booked on the local day of the given moment, not on the clock's current day. Zero or
// negative seconds return without a load, a save or a signal.
QCoro::Task<> QuranReadingRepository::addReadingTime(QDateTime moment, int seconds)
{
    if (seconds <= 0)
        co_return;
    const QString day = dayKey(moment.toLocalTime().date());
    QCoro::Task<> step = _mutate(QStringLiteral("Adding Quran reading time"), [&](const QuranReadingProgress &current) {
        QuranReadingProgress next = current;
        QuranReadingDay record = current.days.value(day);
        record.seconds += seconds;
        next.days.insert(day, record);
        return next;
    });
    co_await std::move(step);
}

// Replaces the position alone; days and goal are carried over from the current progress.
QCoro::Task<> QuranReadingRepository::savePosition(QuranReadingPosition position)
{
    QCoro::Task<> step = _mutate(QStringLiteral("Saving the Quran reading position"),
                                 [&](const QuranReadingProgress &current) {
                                     QuranReadingProgress next = current;
                                     next.position = position;
                                     return next;
                                 });
    co_await std::move(step);
}

QCoro::Task<> QuranReadingRepository::setGoal(int goal)
{
    // Refused before the lock is taken, so a bad goal neither waits nor changes anything.
    if (goal < QuranReadingProgress::kMinGoal || goal > QuranReadingProgress::kMaxGoal)
        throw QuranRangeError("Invalid value: Not in inclusive range 1..100: " + std::to_string(goal));
    QCoro::Task<> step = _mutate(QStringLiteral("Setting the Quran daily goal"), [&](const QuranReadingProgress &current) {
        // Today as the step runs: the goal is set for the day it lands on.
        const QString day = dayKey(m_clock.now().date());
        QuranReadingProgress next = current;
        QuranReadingDay record = current.days.value(day);
        // Lowering the goal to 5 with 6 ayahs read marks today as reached, while raising it does
        // not take the mark away. Other days are left alone.
        record.goalReached = record.goalReached || record.ayahs.size() >= goal;
        next.days.insert(day, record);
        next.dailyGoal = goal;
        return next;
    });
    co_await std::move(step);
}

// Reads the store on each call, so it neither waits for progress changes nor fills the cache.
QCoro::Task<QMap<QString, QString>> QuranReadingRepository::loadNotesForChapter(int chapter)
{
    QCoro::Task<QMap<QString, QString>> reading = m_storage->readNotesForChapter(chapter);
    const QMap<QString, QString> notes = co_await std::move(reading);
    co_return notes;
}

// Sends no changed signal, as that carries reading progress; storage errors, such as for a blank
// note, reach the caller.
QCoro::Task<> QuranReadingRepository::saveNote(QString verseKey, QString text)
{
    QCoro::Task<> writing = m_storage->writeNote(verseKey, text);
    co_await std::move(writing);
}

QCoro::Task<> QuranReadingRepository::deleteNote(QString verseKey)
{
    QCoro::Task<> removing = m_storage->deleteNote(verseKey);
    co_await std::move(removing);
}

QCoro::Task<std::optional<qint64>> QuranReadingRepository::loadSelectedReciterId()
{
    QCoro::Task<std::optional<qint64>> reading = m_storage->readSelectedReciterId();
    const std::optional<qint64> id = co_await std::move(reading);
    co_return id;
}

// Written independently of the progress record, so it can go ahead while a progress change is
// still waiting.
QCoro::Task<> QuranReadingRepository::saveSelectedReciterId(qint64 reciterId)
{
    QCoro::Task<> writing = m_storage->writeSelectedReciterId(reciterId);
    co_await std::move(writing);
}

#include "moc_quran_reading_repository.cpp"
