#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

#include "ui/features/tasbih/view_models/tasbih_selector.h"

// Where the counter leads: its sheet, its dialog and the management screen,
// over the phone's navigator in the application and a fake in tests.
class TasbihCounterHost {
public:
    virtual ~TasbihCounterHost() = default;
    // The selector over the content: the position chosen, or none.
    virtual QCoro::Task<std::optional<int>> chooseDhikr(TasbihSelectorContent content) = 0;
    // The target dialog holding the current target: the text set, or none
    // when it was cancelled.
    virtual QCoro::Task<std::optional<QString>> askTarget(qint64 current) = 0;
    // The management screen, until it is closed.
    virtual QCoro::Task<> openManagement() = 0;
};

// The routes "TasbihSelectorSheet", "TasbihTargetDialog" and
// "TasbihManagementScreen".
class PhoneTasbihCounterHost : public TasbihCounterHost {
public:
    QCoro::Task<std::optional<int>> chooseDhikr(TasbihSelectorContent content) override;
    QCoro::Task<std::optional<QString>> askTarget(qint64 current) override;
    QCoro::Task<> openManagement() override;
};
