#pragma once

#include <QDateTime>
#include <QList>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "data/repositories/cycle_local_storage.h"
#include "domain/models/cycle_period.h"
#include "utils/clock.h"

// Rest periods that pause prayer marking and keep the streak. Whether they
// count at all (a woman tracking her cycle) is for the callers to decide.
//
// Keeps no copy: every operation reads the whole stored list and every change
// writes it back. Refusals fail with a Refusal carrying the user's sentence;
// a refused change writes nothing.
class CycleTrackingRepository {
public:
    explicit CycleTrackingRepository(std::shared_ptr<CycleLocalStorage> storage,
                                     const Clock &clock = SystemClock::instance())
        : m_storage(std::move(storage)), m_clock(clock)
    {
    }
    virtual ~CycleTrackingRepository() = default;

    // Newest start first. Never fails: an unreadable stored list, or one
    // malformed entry in it, reads as no periods (and is left as it is).
    QCoro::Task<QList<CyclePeriod>> getAllCycles();
    virtual QCoro::Task<bool> isDateInCycle(QDateTime date);
    QCoro::Task<bool> isTodayInCycle();
    // The first period in stored order that holds today: on a day shared by
    // two periods, the later-starting one.
    QCoro::Task<std::optional<CyclePeriod>> getActiveCycle();
    // Every day of every period once, as local midnight, newest first.
    QCoro::Task<QList<QDateTime>> getAllCycleDates();

    QCoro::Task<> addCycle(CyclePeriod cycle);
    QCoro::Task<> updateCycle(int index, CyclePeriod cycle);
    // Moves the end of the period holding today by whole days.
    QCoro::Task<> adjustCurrentCycle(int days);
    QCoro::Task<> deleteCycle(int index);

private:
    QCoro::Task<> _saveCycles(QList<CyclePeriod> cycles);
    static bool overlaps(const CyclePeriod &a, const CyclePeriod &b);
    // Throws when the stored text cannot be read; callers decide what that means.
    QCoro::Task<QList<CyclePeriod>> readStoredCycles();

    std::shared_ptr<CycleLocalStorage> m_storage;
    const Clock &m_clock;
};
