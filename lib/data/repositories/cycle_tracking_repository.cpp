/*
 * Answers questions about rest periods and changes them, reading the list afresh from the storage
 * each time and writing it back whole. Callers name a period by its index in the stored list, so
 * an add or a delete can shift it. Questions go through getAllCycles, which takes an unreadable
 * store for an empty one; addCycle reads through readStoredCycles and refuses instead. Each change
 * runs its checks first and throws a Refusal before anything is written.
 */
#include "data/repositories/cycle_tracking_repository.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>

#include "utils/day_key.h"
#include "utils/refusal.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

const QString kTooLong = QStringLiteral("Cycle duration cannot exceed 15 days");
const QString kOverlap = QStringLiteral("This cycle overlaps with an existing cycle");
const QString kBadIndex = QStringLiteral("Invalid cycle index");
const QString kNoActive = QStringLiteral("No active cycle found to adjust");
const QString kEndBeforeStart = QStringLiteral("Cycle end date cannot be before start date");
const QString kUnreadable = QStringLiteral("Stored rest periods cannot be read");

// The first and last calendar day two periods both hold; none when they
// share no day.
std::optional<std::pair<QDate, QDate>> sharedDays(const CyclePeriod &a, const CyclePeriod &b)
{
    // The later start and the earlier end bound the shared days: the 1st to 5th and the 5th to 9th
    // share just the 5th, while the 1st to 4th and the 5th to 9th give first 5 and last 4, so
    // none.
    const QDate first = std::max(shownDate(a.startDate), shownDate(b.startDate));
    const QDate last = std::min(shownDate(a.endDate), shownDate(b.endDate));
    if (first > last)
        return std::nullopt;
    return std::pair{first, last};
}

} // namespace

bool CycleTrackingRepository::overlaps(const CyclePeriod &a, const CyclePeriod &b)
{
    // A period holds its first and its last day whole: two that share a day
    // overlap, or that day would be counted twice.
    return sharedDays(a, b).has_value();
}

QCoro::Task<QList<CyclePeriod>> CycleTrackingRepository::readStoredCycles()
{
    // Taken into a local so that no member is touched after the wait.
    auto storage = m_storage;
    const QList<QVariantMap> stored = co_await storage->readCycles();
    QList<CyclePeriod> cycles;
    for (const QVariantMap &entry : stored)
        cycles.append(CyclePeriod::fromJson(entry));
    co_return cycles;
}

// An empty result can also mean that reading failed, so code that appends to the list and saves it
// must use readStoredCycles.
QCoro::Task<QList<CyclePeriod>> CycleTrackingRepository::getAllCycles()
{
    QList<CyclePeriod> cycles;
    try {
        cycles = co_await readStoredCycles();
    } catch (...) {
        cycles.clear();
    }
    co_return cycles;
}

QCoro::Task<bool> CycleTrackingRepository::isDateInCycle(QDateTime date)
{
    const QList<CyclePeriod> cycles = co_await getAllCycles();
    const bool inside = std::any_of(cycles.cbegin(), cycles.cend(),
                                    [&](const CyclePeriod &cycle) { return cycle.containsDate(date); });
    co_return inside;
}

QCoro::Task<bool> CycleTrackingRepository::isTodayInCycle()
{
    // Read before the wait, so the answer is for the moment of the question even if midnight
    // passes during the read.
    const QDateTime now = m_clock.now();
    QCoro::Task<bool> check = isDateInCycle(now);
    const bool inside = co_await std::move(check);
    co_return inside;
}

QCoro::Task<std::optional<CyclePeriod>> CycleTrackingRepository::getActiveCycle()
{
    const QDateTime now = m_clock.now();
    const QList<CyclePeriod> cycles = co_await getAllCycles();
    std::optional<CyclePeriod> active;
    // The first match in stored order wins when two periods share today; adjustCurrentCycle picks
    // by the same rule, so both mean the same period.
    for (const CyclePeriod &cycle : cycles) {
        if (cycle.containsDate(now)) {
            active = cycle;
            break;
        }
    }
    co_return active;
}

QCoro::Task<QList<QDateTime>> CycleTrackingRepository::getAllCycleDates()
{
    const QList<CyclePeriod> cycles = co_await getAllCycles();
    // By calendar date, so a 23- or 25-hour day is still one day.
    QSet<QDate> days;
    for (const CyclePeriod &cycle : cycles) {
        const QDate last = shownDate(cycle.endDate);
        // Both ends are included, and the set keeps a day shared by two periods once: the 1st to
        // 3rd and the 3rd to 4th give four days.
        for (QDate day = shownDate(cycle.startDate); day <= last; day = day.addDays(1))
            days.insert(day);
    }
    QList<QDate> sorted(days.cbegin(), days.cend());
    // Latest day first.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    QList<QDateTime> midnights;
    for (const QDate &day : sorted)
        midnights.append(day.startOfDay());
    co_return midnights;
}

QCoro::Task<> CycleTrackingRepository::addCycle(CyclePeriod cycle)
{
    // Unlike the reads, an add must see the stored list: taking an unreadable
    // text for "no periods" would overwrite every stored period with this one.
    QList<CyclePeriod> cycles;
    try {
        cycles = co_await readStoredCycles();
    } catch (...) {
        throw Refusal(kUnreadable);
    }
    // Length is tested before overlap, so a period that fails both is refused as too long.
    if (cycle.exceedsMaximumDuration())
        throw Refusal(kTooLong);
    for (const CyclePeriod &stored : cycles) {
        if (overlaps(cycle, stored))
            throw Refusal(kOverlap);
    }
    cycles.append(cycle);
    // Newest start first; this order sets the indexes that updateCycle and deleteCycle take.
    std::stable_sort(cycles.begin(), cycles.end(),
                     [](const CyclePeriod &a, const CyclePeriod &b) { return a.startDate > b.startDate; });
    QCoro::Task<> save = _saveCycles(cycles);
    co_await std::move(save);
}

QCoro::Task<> CycleTrackingRepository::updateCycle(int index, CyclePeriod cycle)
{
    // An unreadable store arrives here as an empty list, so any index is refused and the stored
    // text stays untouched.
    QList<CyclePeriod> cycles = co_await getAllCycles();
    if (index < 0 || index >= cycles.size())
        throw Refusal(kBadIndex);
    if (cycle.durationInDays() > CyclePeriod::kMaximumDays)
        throw Refusal(kTooLong);
    for (int i = 0; i < cycles.size(); ++i) {
        // The period being replaced is no obstacle to its own new dates.
        if (i == index)
            continue;
        // Periods stored by earlier versions may share a day with their
        // neighbour; a change may keep that day but share no other.
        const std::optional<std::pair<QDate, QDate>> after = sharedDays(cycle, cycles[i]);
        const std::optional<std::pair<QDate, QDate>> before = sharedDays(cycles[index], cycles[i]);
        // With a neighbour from the 5th to the 9th and an old period from the 1st to the 5th, the
        // shared day is the 5th. Changing to the 2nd to 5th passes; the 1st to 6th shares the 5th
        // and 6th, reaches past the old shared day and is refused. Without an earlier shared day,
        // any shared day is refused.
        if (after && (!before || after->first < before->first || after->second > before->second))
            throw Refusal(kOverlap);
    }
    cycles[index] = cycle;
    QCoro::Task<> save = _saveCycles(cycles);
    co_await std::move(save);
}

QCoro::Task<> CycleTrackingRepository::adjustCurrentCycle(int days)
{
    const QList<CyclePeriod> cycles = co_await getAllCycles();
    const QDateTime now = m_clock.now();
    int index = -1;
    for (int i = 0; i < cycles.size(); ++i) {
        if (cycles[i].containsDate(now)) {
            index = i;
            break;
        }
    }
    if (index < 0)
        throw Refusal(kNoActive);
    const CyclePeriod &current = cycles[index];
    // A negative number of days shortens the period. The widening comes first because 25 days are
    // already 2,160,000,000 ms, more than a 32-bit int holds.
    const CyclePeriod adjusted = current.copyWith(current.endDate.addMSecs(qint64(days) * 24 * 3600 * 1000));
    if (adjusted.endDate < adjusted.startDate)
        throw Refusal(kEndBeforeStart);
    if (adjusted.exceedsMaximumDuration())
        throw Refusal(kTooLong);
    // updateCycle reads the list again and adds the overlap check, so the index relies on the
    // stored order being the same in both reads.
    QCoro::Task<> update = updateCycle(index, adjusted);
    co_await std::move(update);
}

QCoro::Task<> CycleTrackingRepository::deleteCycle(int index)
{
    QList<CyclePeriod> cycles = co_await getAllCycles();
    // Refuses every index when the store is unreadable, since the list is then empty, and so
    // writes nothing over it.
    if (index < 0 || index >= cycles.size())
        throw Refusal(kBadIndex);
    cycles.removeAt(index);
    QCoro::Task<> save = _saveCycles(cycles);
    co_await std::move(save);
}

// Replaces the whole stored list, so the caller must pass every period that is to remain, in the
// order to be kept.
QCoro::Task<> CycleTrackingRepository::_saveCycles(QList<CyclePeriod> cycles)
{
    QList<OrderedVariantMap> list;
    for (const CyclePeriod &cycle : cycles)
        list.append(cycle.toJson());
    auto storage = m_storage;
    QCoro::Task<> write = storage->writeCycles(list);
    co_await std::move(write);
}
