#pragma once

#include <QString>
#include <QVariantList>

#include <QCoroSignal>
#include <QCoroTimer>
#include <QCoroTask>

#include <optional>
#include <vector>

#include "ui/features/desktop/services/desktop_dialogs.h"
#include "gate_signal.h"

// Desktop dialogs that record what was asked and answer what the test set.
// With holdOpen set, every dialog stays "open" until release(), so a test
// can act while a model waits on one.
class RecordingDesktopDialogs : public DesktopDialogs {
public:

    struct Call {
        QString dialog; // "city", "method", "confirmLocation", "chooseMethod", "milestone"
        QVariantList arguments;
    };

    std::vector<Call> calls;
    bool cityAnswer = false;
    std::optional<bool> methodAnswer;
    bool confirmAnswer = false;
    std::optional<bool> milestoneAnswer;
    bool holdOpen = false;

    int count(const QString &dialog) const
    {
        int n = 0;
        for (const Call &call : calls)
            n += call.dialog == dialog ? 1 : 0;
        return n;
    }
    // Lets every dialog held open answer (at the next turn of the event loop).
    void release() { m_release.raise(); }

    QCoro::Task<bool> showCitySelectionDialog() override
    {
        calls.push_back({QStringLiteral("city"), {}});
        auto waiting = wait();
        co_await std::move(waiting);
        co_return cityAnswer;
    }
    QCoro::Task<std::optional<bool>> showCalculationMethodDialog(QString city, QString country) override
    {
        calls.push_back({QStringLiteral("method"), {city, country}});
        auto waiting = wait();
        co_await std::move(waiting);
        co_return methodAnswer;
    }
    QCoro::Task<bool> confirmDetectedLocation(DetectedLocationChange change) override
    {
        calls.push_back({QStringLiteral("confirmLocation"),
                         {change.city, change.country, change.latitude, change.longitude}});
        auto waiting = wait();
        co_await std::move(waiting);
        co_return confirmAnswer;
    }
    QCoro::Task<> chooseMethodForDetectedLocation(DetectedLocationChange change) override
    {
        calls.push_back({QStringLiteral("chooseMethod"), {change.city, change.country}});
        auto waiting = wait();
        co_await std::move(waiting);
    }
    QCoro::Task<std::optional<bool>> showSupportMilestoneDialog(int days) override
    {
        calls.push_back({QStringLiteral("milestone"), {days}});
        auto waiting = wait();
        co_await std::move(waiting);
        co_return milestoneAnswer;
    }

private:
    GateSignal m_release;

    QCoro::Task<> wait()
    {
        if (!holdOpen)
            co_return;
        auto releasing = qCoro(&m_release, &GateSignal::raised);
        co_await std::move(releasing);
    }
};
