/*
 * Runs each change to the stored rest periods as a coroutine: the repository call is awaited
 * first, then load() reads the list and the active period back. A load emits changed() once as it
 * begins and once after both reads, with m_loading telling the two apart.
 */
#include "ui/features/tracking/view_models/cycle_management_view_model.h"

QCoro::Task<> CycleManagementViewModel::load()
{
    m_loading = true;
    emit changed();
    QCoro::Task<QList<CyclePeriod>> all = m_repository->getAllCycles();
    m_cycles = co_await std::move(all);
    QCoro::Task<std::optional<CyclePeriod>> active = m_repository->getActiveCycle();
    // m_cycles is already new here while m_active is still the old value; changed() waits until
    // both are in.
    m_active = co_await std::move(active);
    m_loading = false;
    emit changed();
}

QCoro::Task<> CycleManagementViewModel::addCycle(CyclePeriod cycle)
{
    QCoro::Task<> add = m_repository->addCycle(std::move(cycle));
    co_await std::move(add);
    QCoro::Task<> reload = load();
    co_await std::move(reload);
}

QCoro::Task<> CycleManagementViewModel::adjustCurrentCycle(int days)
{
    QCoro::Task<> adjust = m_repository->adjustCurrentCycle(days);
    co_await std::move(adjust);
    QCoro::Task<> reload = load();
    co_await std::move(reload);
}

QCoro::Task<> CycleManagementViewModel::deleteCycle(int index)
{
    QCoro::Task<> remove = m_repository->deleteCycle(index);
    co_await std::move(remove);
    QCoro::Task<> reload = load();
    co_await std::move(reload);
}

#include "moc_cycle_management_view_model.cpp"
