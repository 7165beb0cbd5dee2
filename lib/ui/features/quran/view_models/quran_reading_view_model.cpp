/*
 * Runs a reading session on three parts: a stopwatch that measures, a ledger that holds seconds
 * until they are saved, and a repository that stores the record. After a successful load, resume
 * starts the stopwatch and a one-second tick; the ticks move whole seconds into the ledger and
 * start a flush at intervals. Reads and place saves go straight to the repository, whose signal
 * brings the new record back. Methods that touch the model after an await first check that it
 * still exists. finish pauses, then reads the record again for the summary, while dispose hands
 * the last seconds to a flush that does not need the model.
 */
#include "ui/features/quran/view_models/quran_reading_view_model.h"

#include <QPointer>

#include <chrono>
#include <stdexcept>

#include "data/repositories/achievement_checker.h"
#include "data/repositories/quran/quran_reading_repository.h"
#include "data/services/diagnostics/analytics_service.h"
#include "ui/features/quran/view_models/reading_time_ledger.h"
#include "utils/crash_reporter.h"
#include "utils/day_key.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

using namespace std::chrono_literals;

namespace {

constexpr int kFlushEverySeconds = 15;

// New ayahs may unlock reading achievements. The check runs on its own and
// never fails the read that started it.
QCoro::Task<> recheckAchievements(ServiceLocator *locator)
{
    // Looking up the checker is inside the try as well, so a failure to get one is logged like a
    // failed check.
    try {
        std::shared_ptr<AchievementChecker> checker = locator->get<AchievementChecker>();
        QCoro::Task<> check = checker->recheckAchievements();
        co_await std::move(check);
    } catch (...) {
        debugPrint(QStringLiteral("Achievement recheck skipped: ") + describeException(std::current_exception()));
    }
}

// Two is the least width, not the greatest: 7 gives "07" and 123 stays "123".
QString twoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

} // namespace

const QString QuranReadingViewModel::kLoadFailed = QStringLiteral("Could not load reading progress. Please retry.");
const QString QuranReadingViewModel::kReadFailed = QStringLiteral("Could not save this ayah. Please try again.");
const QString QuranReadingViewModel::kPlaceFailed = QStringLiteral("Could not save your place. Please retry.");
const QString QuranReadingViewModel::kTimeFailed = QStringLiteral("Could not save reading time. Please retry.");

QuranReadingViewModel::QuranReadingViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent),
      m_repository(dependencies.repository ? std::move(dependencies.repository)
                                           : ::sl.get<QuranReadingRepository>()),
      m_locator(dependencies.locator ? dependencies.locator : &::sl),
      m_ticks(dependencies.ticks ? dependencies.ticks : &QtTimerDriver::instance()),
      m_stopwatch(dependencies.stopwatchClock ? *dependencies.stopwatchClock : MonotonicClock::system()),
      m_ledger(std::make_shared<ReadingTimeLedger>(m_repository))
{
    connect(m_repository.get(), &QuranReadingRepository::changed, this, [this](const QuranReadingProgress &progress) {
        if (m_disposed)
            return;
        m_progress = progress;
        notify();
    });
}

QuranReadingViewModel::~QuranReadingViewModel()
{
    if (!m_disposed)
        dispose();
}

int QuranReadingViewModel::seconds() const
{
    // Read live, so the value is right between ticks without booking anything: with 42 seconds
    // booked and 43.6 on the stopwatch, 42 + (43 - 42) gives 43.
    const qint64 whole = std::chrono::duration_cast<std::chrono::seconds>(m_stopwatch.elapsed()).count();
    return m_sessionSeconds + int(whole - m_accountedSeconds);
}

QString QuranReadingViewModel::elapsedLabel() const { return elapsedLabel(seconds()); }

QString QuranReadingViewModel::elapsedLabel(int seconds)
{
    // 65 seconds give "01:05" and 6125 give "102:05"; there is no hours part.
    return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

int QuranReadingViewModel::todayCount() const { return int(m_progress.day(m_repository->now()).ayahs.size()); }

QVariantMap QuranReadingViewModel::positionValue() const
{
    return m_progress.position ? m_progress.position->toJson().toVariantMap() : QVariantMap();
}

void QuranReadingViewModel::notify()
{
    if (!m_disposed)
        emit changed();
}

QCoro::Task<> QuranReadingViewModel::load()
{
    QPointer<QuranReadingViewModel> self(this);
    std::shared_ptr<QuranReadingRepository> repository = m_repository;
    std::optional<QuranReadingProgress> progress;
    try {
        QCoro::Task<QuranReadingProgress> loading = repository->load();
        progress = co_await std::move(loading);
    } catch (...) {
    }
    if (!self)
        co_return;
    // A failed load leaves the earlier record and m_loaded alone, so a session that was loaded
    // once can go on being timed.
    if (progress) {
        m_progress = *progress;
        m_loaded = true;
        m_error.clear();
    } else {
        m_error = kLoadFailed;
    }
    notify();
}

void QuranReadingViewModel::resume()
{
    // The check for a running stopwatch also keeps a second call from arming a second tick beside
    // the first, whose id would then be lost.
    if (m_disposed || !m_loaded || m_stopwatch.isRunning())
        return;
    m_stopwatch.start();
    armTick();
}

void QuranReadingViewModel::armTick()
{
    m_tick = m_ticks->start(1s, [this]() { runGuarded(QStringLiteral("Quran reading tick"), [this]() { tick(); }); });
}

void QuranReadingViewModel::tick()
{
    // The timer that just fired is spent, so its id goes first. Re-arming comes before the work,
    // so that a throw further down still leaves the next tick armed.
    m_tick.reset();
    armTick();
    account();
    // Tests the booked total of the session: with one second booked per tick, saves start at 15,
    // 30, 45 and so on.
    if (m_sessionSeconds % kFlushEverySeconds == 0)
        spawnGuarded(QStringLiteral("Quran reading time save"), startFlush());
    notify();
}

void QuranReadingViewModel::stopTiming()
{
    // pause and dispose call account after this, which books the seconds run since the last tick.
    m_stopwatch.stop();
    if (m_tick)
        m_ticks->cancel(*m_tick);
    m_tick.reset();
}

void QuranReadingViewModel::account()
{
    const qint64 whole = std::chrono::duration_cast<std::chrono::seconds>(m_stopwatch.elapsed()).count();
    // The difference is taken between running totals, so fractions are carried over and not lost:
    // at 7.9 seconds with 5 booked, 2 are booked now, and the remaining 0.9 counts towards the
    // next whole second.
    const qint64 delta = whole - m_accountedSeconds;
    if (delta <= 0)
        return;
    // Both counters move together with the ledger. seconds() relies on this, or it would count the
    // same time twice or drop it.
    m_accountedSeconds = whole;
    m_sessionSeconds += int(delta);
    // The day each tick falls on: time across midnight is split between the days.
    m_ledger->book(m_repository->now(), int(delta));
}

QCoro::Task<> QuranReadingViewModel::flush()
{
    QCoro::Task<> flushing = startFlush();
    co_await std::move(flushing);
}

QCoro::Task<> QuranReadingViewModel::startFlush()
{
    // The hooks reach the model only while it is there and not disposed: a
    // save still running after the screen has gone touches nothing of it.
    QPointer<QuranReadingViewModel> self(this);
    ReadingTimeLedger::Hooks hooks;
    hooks.started = [self]() {
        // A new attempt clears the message about time alone; one about an ayah or the place stays
        // up.
        if (self && !self->m_disposed && self->m_error == kTimeFailed)
            self->m_error.clear();
    };
    hooks.failed = [self]() {
        if (self && !self->m_disposed)
            self->m_error = kTimeFailed;
    };
    return ReadingTimeLedger::flush(m_ledger, std::move(hooks));
}

QCoro::Task<> QuranReadingViewModel::pause()
{
    // The order matters: stop first so that no more time runs, then book what has run, then flush
    // what was booked.
    stopTiming();
    account();
    QCoro::Task<> flushing = startFlush();
    co_await std::move(flushing);
}

QCoro::Task<bool> QuranReadingViewModel::read(QString verseKey, QuranReadingPosition position)
{
    QCoro::Task<bool> reading = readMany({verseKey}, position);
    const bool recorded = co_await std::move(reading);
    co_return recorded;
}

QCoro::Task<bool> QuranReadingViewModel::readMany(QStringList verseKeys, QuranReadingPosition position)
{
    // One read in flight: a tap while the last is saving is dropped.
    if (m_disposed || m_saving || !m_loaded)
        co_return false;
    QPointer<QuranReadingViewModel> self(this);
    std::shared_ptr<QuranReadingRepository> repository = m_repository;
    // The day is fixed before the save is awaited, so a save that runs past midnight still counts
    // for the day on which it began.
    const QString day = dayKey(repository->now().date());
    m_saving = true;
    m_error.clear();
    notify();

    std::optional<QStringList> fresh;
    try {
        QCoro::Task<QStringList> recording = repository->recordReads(verseKeys, position);
        fresh = co_await std::move(recording);
    } catch (...) {
    }
    // With the model gone there is no state left to update, but the caller still learns whether
    // the ayahs were recorded.
    if (!self)
        co_return fresh.has_value();
    m_saving = false;
    if (!fresh) {
        m_error = kReadFailed;
        notify();
        co_return false;
    }
    // The set counts a key once per day. The same ayah recorded as new on two days makes two
    // entries, since the day is part of the key.
    for (const QString &key : std::as_const(*fresh))
        m_sessionAyahs.insert(day + QLatin1Char('/') + key);
    // Started apart from this read, so the caller does not wait for it. It is given the locator
    // and not the model, and so can outlast the model.
    if (!fresh->isEmpty())
        spawnGuarded(QStringLiteral("Quran achievement re-check"), recheckAchievements(m_locator));
    notify();
    // True means saved, even if none of the ayahs was new.
    co_return true;
}

QCoro::Task<> QuranReadingViewModel::savePosition(QuranReadingPosition position)
{
    // Place saves are not held back by m_saving, so one can run beside a read or another place
    // save.
    QPointer<QuranReadingViewModel> self(this);
    std::shared_ptr<QuranReadingRepository> repository = m_repository;
    bool saved = false;
    try {
        QCoro::Task<> saving = repository->savePosition(position);
        co_await std::move(saving);
        saved = true;
    } catch (...) {
    }
    if (!self)
        co_return;
    if (saved)
        m_error.clear();
    else
        m_error = kPlaceFailed;
    notify();
}

QCoro::Task<QuranSessionSummary> QuranReadingViewModel::finish()
{
    QPointer<QuranReadingViewModel> self(this);
    std::shared_ptr<QuranReadingRepository> repository = m_repository;
    QCoro::Task<> pausing = pause();
    // Waiting for the pause puts its flush ahead of the load below, so the summary's record is
    // read after the last seconds were sent to be saved.
    co_await std::move(pausing);
    // The counts below live in the model, so without it there is no summary to give.
    if (!self)
        throw std::logic_error("the reading session has ended");
    QuranSessionSummary summary;
    // Both counts are taken before the next await, while the model is known to exist. After it,
    // the summary is completed from local values alone.
    summary.ayahsRead = int(m_sessionAyahs.size());
    summary.seconds = seconds();

    QCoro::Task<QuranReadingProgress> loading = repository->load();
    // A failed load throws out of here to the caller, and the session is then not logged as
    // completed.
    summary.progress = co_await std::move(loading);
    if (self) {
        m_progress = summary.progress;
        notify();
    }
    AnalyticsService::logQuranReadingSessionCompleted();
    summary.endedAt = repository->now();
    co_return summary;
}

void QuranReadingViewModel::restartSession()
{
    // The stopwatch and m_accountedSeconds must return to zero together. With 100 left as
    // accounted and 3 on the stopwatch, account would see -97 and book nothing until the old total
    // was passed. The ledger is left alone, as it may still hold unsaved seconds.
    m_stopwatch.reset();
    m_accountedSeconds = 0;
    m_sessionSeconds = 0;
    m_sessionAyahs.clear();
    resume();
    notify();
}

void QuranReadingViewModel::dispose()
{
    if (m_disposed)
        return;
    stopTiming();
    account();
    m_disposed = true;
    // No hooks are passed, and the ledger is shared, not owned by the model alone, so this save
    // can finish after the model is destroyed.
    spawnGuarded(QStringLiteral("Quran reading time save"), ReadingTimeLedger::flush(m_ledger, {}));
    disconnect(m_repository.get(), nullptr, this, nullptr);
}

QCoro::Task<QMap<QString, QString>> QuranReadingViewModel::loadNotesForChapter(int chapter)
{
    // The note and reciter calls pass straight through: a failure reaches the caller as an
    // exception and leaves errorMessage as it is. They touch no member after the await.
    QCoro::Task<QMap<QString, QString>> reading = m_repository->loadNotesForChapter(chapter);
    const QMap<QString, QString> notes = co_await std::move(reading);
    co_return notes;
}

QCoro::Task<> QuranReadingViewModel::saveNote(QString verseKey, QString text)
{
    QCoro::Task<> saving = m_repository->saveNote(verseKey, text);
    co_await std::move(saving);
}

QCoro::Task<> QuranReadingViewModel::deleteNote(QString verseKey)
{
    QCoro::Task<> removing = m_repository->deleteNote(verseKey);
    co_await std::move(removing);
}

QCoro::Task<std::optional<qint64>> QuranReadingViewModel::loadSelectedReciterId()
{
    QCoro::Task<std::optional<qint64>> reading = m_repository->loadSelectedReciterId();
    const std::optional<qint64> id = co_await std::move(reading);
    co_return id;
}

QCoro::Task<> QuranReadingViewModel::saveSelectedReciterId(qint64 reciterId)
{
    QCoro::Task<> saving = m_repository->saveSelectedReciterId(reciterId);
    co_await std::move(saving);
}

#include "moc_quran_reading_view_model.cpp"
