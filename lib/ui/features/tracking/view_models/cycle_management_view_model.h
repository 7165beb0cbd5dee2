#pragma once

#include <QList>
#include <QObject>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "data/repositories/cycle_tracking_repository.h"
#include "domain/models/cycle_period.h"

// The stored rest periods as the rest-period page shows them. Every change
// goes through the repository and is followed by a fresh load; a refused
// change reaches the caller as it was thrown, and nothing is reloaded.
class CycleManagementViewModel : public QObject {
    Q_OBJECT

public:
    explicit CycleManagementViewModel(std::shared_ptr<CycleTrackingRepository> repository, QObject *parent = nullptr)
        : QObject(parent), m_repository(std::move(repository))
    {
    }

    bool isLoading() const { return m_loading; }
    // Newest start first, as stored.
    QList<CyclePeriod> cycles() const { return m_cycles; }
    const std::optional<CyclePeriod> &activeCycle() const { return m_active; }

    QCoro::Task<> load();
    QCoro::Task<> addCycle(CyclePeriod cycle);
    QCoro::Task<> adjustCurrentCycle(int days);
    // index: in stored order.
    QCoro::Task<> deleteCycle(int index);

signals:
    void changed();

private:
    std::shared_ptr<CycleTrackingRepository> m_repository;
    bool m_loading = true;
    QList<CyclePeriod> m_cycles;
    std::optional<CyclePeriod> m_active;
};
