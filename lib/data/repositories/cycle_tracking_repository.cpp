#include "data/repositories/cycle_tracking_repository.h"

#include <QSet>

#include <algorithm>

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

} // namespace

bool CycleTrackingRepository::overlaps(const CyclePeriod &a, const CyclePeriod &b)
{
    // Equal instants do not overlap: a period may begin on the day another ends.
    return a.startDate < b.endDate && a.endDate > b.startDate;
}

QCoro::Task<QList<CyclePeriod>> CycleTrackingRepository::readStoredCycles()
{
    auto storage = m_storage;
    const QList<QVariantMap> stored = co_await storage->readCycles();
    QList<CyclePeriod> cycles;
    for (const QVariantMap &entry : stored)
        cycles.append(CyclePeriod::fromJson(entry));
    co_return cycles;
}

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
        for (QDate day = shownDate(cycle.startDate); day <= last; day = day.addDays(1))
            days.insert(day);
    }
    QList<QDate> sorted(days.cbegin(), days.cend());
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
    if (cycle.exceedsMaximumDuration())
        throw Refusal(kTooLong);
    for (const CyclePeriod &stored : cycles) {
        if (overlaps(cycle, stored))
            throw Refusal(kOverlap);
    }
    cycles.append(cycle);
    std::stable_sort(cycles.begin(), cycles.end(),
                     [](const CyclePeriod &a, const CyclePeriod &b) { return a.startDate > b.startDate; });
    QCoro::Task<> save = _saveCycles(cycles);
    co_await std::move(save);
}

QCoro::Task<> CycleTrackingRepository::updateCycle(int index, CyclePeriod cycle)
{
    QList<CyclePeriod> cycles = co_await getAllCycles();
    if (index < 0 || index >= cycles.size())
        throw Refusal(kBadIndex);
    if (cycle.durationInDays() > CyclePeriod::kMaximumDays)
        throw Refusal(kTooLong);
    for (int i = 0; i < cycles.size(); ++i) {
        if (i != index && overlaps(cycle, cycles[i]))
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
    const CyclePeriod adjusted = current.copyWith(current.endDate.addMSecs(qint64(days) * 24 * 3600 * 1000));
    if (adjusted.endDate < adjusted.startDate)
        throw Refusal(kEndBeforeStart);
    if (adjusted.exceedsMaximumDuration())
        throw Refusal(kTooLong);
    QCoro::Task<> update = updateCycle(index, adjusted);
    co_await std::move(update);
}

QCoro::Task<> CycleTrackingRepository::deleteCycle(int index)
{
    QList<CyclePeriod> cycles = co_await getAllCycles();
    if (index < 0 || index >= cycles.size())
        throw Refusal(kBadIndex);
    cycles.removeAt(index);
    QCoro::Task<> save = _saveCycles(cycles);
    co_await std::move(save);
}

QCoro::Task<> CycleTrackingRepository::_saveCycles(QList<CyclePeriod> cycles)
{
    QList<OrderedVariantMap> list;
    for (const CyclePeriod &cycle : cycles)
        list.append(cycle.toJson());
    auto storage = m_storage;
    QCoro::Task<> write = storage->writeCycles(list);
    co_await std::move(write);
}
