/*
 * Collects reading seconds per local day in memory through book, and lets flush move them to the
 * repository one day at a time under a queue lock; seconds leave the map only after their save has
 * succeeded.
 */
#include "ui/features/quran/view_models/reading_time_ledger.h"

#include "data/repositories/quran/quran_reading_repository.h"
#include "utils/day_key.h"

ReadingTimeLedger::ReadingTimeLedger(std::shared_ptr<QuranReadingRepository> repository)
    : m_repository(std::move(repository))
{
}

void ReadingTimeLedger::book(const QDateTime &moment, int seconds)
{
    Entry &entry = m_pending[dayKey(moment.toLocalTime().date())];
    entry.moment = moment;
    entry.seconds += seconds;
}

QCoro::Task<> ReadingTimeLedger::flush(std::shared_ptr<ReadingTimeLedger> ledger, Hooks hooks)
{
    AsyncLock::Guard guard = co_await ledger->m_queue.lock();
    if (hooks.started)
        hooks.started();
    // Walking a copy lets book change the map while a save is suspended.
    const QMap<QString, Entry> snapshot = ledger->m_pending;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        const Entry saving = it.value();
        bool saved = false;
        if (saving.seconds > 0) {
            try {
                QCoro::Task<> adding = ledger->m_repository->addReadingTime(saving.moment, saving.seconds);
                co_await std::move(adding);
                saved = true;
            } catch (...) {
                if (hooks.failed)
                    hooks.failed();
            }
        }
        if (!saved && saving.seconds > 0)
            continue;
        // Seconds booked during the save are still to be saved.
        const auto now = ledger->m_pending.find(it.key());
        if (now == ledger->m_pending.end())
            continue;
        // With 40 seconds sent and 15 booked meanwhile, the entry holds 55, so 15 stay; with
        // nothing new it is erased.
        const int rest = now->seconds - saving.seconds;
        if (rest > 0)
            *now = Entry{saving.moment, rest};
        else
            ledger->m_pending.erase(now);
    }
}
