#pragma once

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/repositories/quran/quran_reading_local_storage.h"
#include "domain/models/quran/quran_reading_progress.h"
#include "utils/async_lock.h"
#include "utils/clock.h"

// The reading progress at run time: the last saved record in memory and one
// queue through which every change passes, so that the session timer, ayah
// marks and place saves from any screen apply one after another to the
// latest saved record. Each change saves the whole record; a failed save
// drops that change only, and later ones build on the last saved record.
class QuranReadingRepository : public QObject {
    Q_OBJECT

public:
    QuranReadingRepository(std::shared_ptr<QuranReadingLocalStorage> storage, const Clock &clock,
                           QObject *parent = nullptr);
    ~QuranReadingRepository() override;

    // The record, after every change queued before the call.
    virtual QCoro::Task<QuranReadingProgress> load();
    QDateTime now() const { return m_clock.now(); }

    // Marks the keys read on today's day (the day of the call, even when the
    // change runs after midnight) and stores the position; answers the keys
    // that were new to the day, in the order given. Saves even when none was.
    QCoro::Task<QStringList> recordReads(QStringList verseKeys, QuranReadingPosition position);
    // Adds seconds to the moment's day; 0 or less changes nothing.
    QCoro::Task<> addReadingTime(QDateTime moment, int seconds);
    QCoro::Task<> savePosition(QuranReadingPosition position);
    // 1..100, else QuranRangeError before anything is queued. A day whose goal
    // was reached stays reached.
    QCoro::Task<> setGoal(int goal);

    QCoro::Task<QMap<QString, QString>> loadNotesForChapter(int chapter);
    QCoro::Task<> saveNote(QString verseKey, QString text);
    QCoro::Task<> deleteNote(QString verseKey);
    QCoro::Task<std::optional<qint64>> loadSelectedReciterId();
    QCoro::Task<> saveSelectedReciterId(qint64 reciterId);

signals:
    // Each saved record, from the event loop once its save has completed.
    void changed(const QuranReadingProgress &progress);

private:
    using Change = std::function<QuranReadingProgress(const QuranReadingProgress &)>;

    QCoro::Task<QuranReadingProgress> _load();
    QCoro::Task<QuranReadingProgress> _readStored();
    // Runs the change on the queue and saves what it builds.
    QCoro::Task<> _mutate(QString what, Change change);
    QCoro::Task<> _save(QuranReadingProgress progress);

    std::shared_ptr<QuranReadingLocalStorage> m_storage;
    const Clock &m_clock;
    std::optional<QuranReadingProgress> m_cached;
    AsyncLock m_queue;
};
