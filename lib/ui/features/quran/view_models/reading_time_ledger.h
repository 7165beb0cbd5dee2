#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "utils/async_lock.h"

class QuranReadingRepository;

// Reading seconds booked per local day and not yet saved. Saves run one
// after another, so two never save the same seconds; seconds booked while a
// save waits stay for the next one, and seconds whose save failed are tried
// again by it. A save in progress keeps the ledger alive, also after the
// session that booked them has ended.
class ReadingTimeLedger {
public:
    explicit ReadingTimeLedger(std::shared_ptr<QuranReadingRepository> repository);

    // Adds seconds to the moment's day, which takes the moment as its own.
    void book(const QDateTime &moment, int seconds);
    int pendingSeconds(const QString &dayKey) const { return m_pending.value(dayKey).seconds; }

    struct Hooks {
        // When this save starts, after the ones before it.
        std::function<void()> started;
        // Once for each day whose seconds could not be saved.
        std::function<void()> failed;
    };
    // Saves what is pending when its turn comes.
    static QCoro::Task<> flush(std::shared_ptr<ReadingTimeLedger> ledger, Hooks hooks);

private:
    struct Entry {
        QDateTime moment;
        int seconds = 0;
    };

    std::shared_ptr<QuranReadingRepository> m_repository;
    QMap<QString, Entry> m_pending;
    AsyncLock m_queue;
};
