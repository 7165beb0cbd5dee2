#pragma once

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "domain/models/quran/quran_reading_progress.h"
#include "domain/models/quran/quran_session_summary.h"
#include "utils/stopwatch.h"
#include "utils/timer_driver.h"

class QuranReadingRepository;
class ReadingTimeLedger;
class ServiceLocator;

// One reading session, shared by the readers of one screen: it times the
// reading, books the seconds per local day and saves them about every 15
// seconds, marks ayahs read, saves the place, counts what this session added
// and sums the session up at its end. Failures show as one message, which
// the next success of the same kind clears.
class QuranReadingViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant progress READ progressValue NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(int seconds READ seconds NOTIFY changed)
    Q_PROPERTY(QString elapsedLabel READ elapsedLabel NOTIFY changed)
    Q_PROPERTY(int todayCount READ todayCount NOTIFY changed)
    Q_PROPERTY(int dailyGoal READ dailyGoal NOTIFY changed)
    // {chapter, ayah, page, surahName}, or empty before the first save.
    Q_PROPERTY(QVariantMap position READ positionValue NOTIFY changed)

public:
    static const QString kLoadFailed;
    static const QString kReadFailed;
    static const QString kPlaceFailed;
    static const QString kTimeFailed;

    // Every member left empty takes the process's own.
    struct Dependencies {
        std::shared_ptr<QuranReadingRepository> repository;
        ServiceLocator *locator = nullptr;
        const MonotonicClock *stopwatchClock = nullptr;
        // Arms the one-second tick.
        TimerDriver *ticks = nullptr;
    };

    explicit QuranReadingViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~QuranReadingViewModel() override;

    const QuranReadingProgress &progress() const { return m_progress; }
    QVariant progressValue() const { return QVariant::fromValue(m_progress); }
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }
    QString errorMessage() const { return m_error; }
    // Booked seconds plus those run since the last booking.
    int seconds() const;
    // "mm:ss", minutes widening past 99.
    QString elapsedLabel() const;
    static QString elapsedLabel(int seconds);
    int todayCount() const;
    int dailyGoal() const { return m_progress.dailyGoal; }
    QVariantMap positionValue() const;

    QCoro::Task<> load();
    // Starts or continues timing; nothing before a successful load.
    void resume();
    // Stops timing and saves the time run.
    QCoro::Task<> pause();
    // Saves the pending seconds, after every earlier flush.
    QCoro::Task<> flush();
    // False when refused (not loaded, another read still saving) or failed.
    QCoro::Task<bool> read(QString verseKey, QuranReadingPosition position);
    QCoro::Task<bool> readMany(QStringList verseKeys, QuranReadingPosition position);
    QCoro::Task<> savePosition(QuranReadingPosition position);
    // Pauses and answers the summary with the record after the last save;
    // fails when that record cannot be read.
    QCoro::Task<QuranSessionSummary> finish();
    // A new count of time and ayahs on the same screen; time not yet saved
    // still belongs to its days.
    void restartSession();
    // Ends the model: the last seconds are still booked and saved, and
    // nothing of the model is touched afterwards.
    void dispose();

    QCoro::Task<QMap<QString, QString>> loadNotesForChapter(int chapter);
    QCoro::Task<> saveNote(QString verseKey, QString text);
    QCoro::Task<> deleteNote(QString verseKey);
    QCoro::Task<std::optional<qint64>> loadSelectedReciterId();
    QCoro::Task<> saveSelectedReciterId(qint64 reciterId);

signals:
    void changed();

private:
    void tick();
    void armTick();
    void stopTiming();
    // Books the whole seconds run since the last booking to today.
    void account();
    QCoro::Task<> startFlush();
    void notify();

    std::shared_ptr<QuranReadingRepository> m_repository;
    ServiceLocator *m_locator;
    TimerDriver *m_ticks;
    Stopwatch m_stopwatch;
    std::optional<TimerDriver::TimerId> m_tick;
    std::shared_ptr<ReadingTimeLedger> m_ledger;

    QuranReadingProgress m_progress;
    bool m_loaded = false;
    bool m_saving = false;
    bool m_disposed = false;
    QString m_error;
    qint64 m_accountedSeconds = 0;
    int m_sessionSeconds = 0;
    // "<day key>/<verse key>" for every ayah the session added to a day.
    QSet<QString> m_sessionAyahs;
};
