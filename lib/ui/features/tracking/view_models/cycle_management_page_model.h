#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

#include "ui/features/tracking/view_models/adjust_cycle_model.h"
#include "ui/features/tracking/view_models/cycle_history_model.h"
#include "ui/features/tracking/view_models/cycle_management_view_model.h"
#include "ui/features/tracking/view_models/range_calendar_model.h"
#include "utils/clock.h"

// What the rest-period page reaches outside itself; defaults() gives the
// process's own, tests replace them.
struct CycleManagementServices {
    std::shared_ptr<CycleTrackingRepository> repository;
    const Clock *clock = nullptr;
    std::function<void(const QString &name)> triggerRefresh;
    // A transient bar; notices raised together wait their turn.
    std::function<void(const QString &message, bool error)> notice;

    static CycleManagementServices defaults();
};

// The rest-period page: the picked range and its save rules, the running
// period's day count, the adjust and delete flows, and the history. The
// view model it loads through lives as long as the page; an action that ends
// after the page has gone shows nothing.
class CycleManagementPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(RangeCalendarModel *calendar READ calendar CONSTANT)
    Q_PROPERTY(CycleHistoryModel *history READ history CONSTANT)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY changed)
    Q_PROPERTY(bool hasActive READ hasActive NOTIFY changed)
    Q_PROPERTY(int activeDay READ activeDay NOTIFY changed)
    Q_PROPERTY(QString protectedLabel READ protectedLabel NOTIFY changed)
    Q_PROPERTY(QString dayOfText READ dayOfText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString protectedUntilText READ protectedUntilText NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(bool rangeComplete READ rangeComplete NOTIFY changed)
    Q_PROPERTY(int span READ span NOTIFY changed)
    Q_PROPERTY(QString spanText READ spanText NOTIFY changed)
    Q_PROPERTY(bool spanTooLong READ spanTooLong NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(AdjustCycleModel *adjust READ adjust NOTIFY adjustChanged)

public:
    // Over the process's services; starts loading at once.
    explicit CycleManagementPageModel(QObject *parent = nullptr);
    explicit CycleManagementPageModel(CycleManagementServices services, QObject *parent = nullptr);

    bool loading() const { return m_vm->isLoading(); }
    RangeCalendarModel *calendar() { return &m_calendar; }
    CycleHistoryModel *history() { return &m_history; }
    bool hasHistory() const { return !m_vm->cycles().isEmpty(); }
    const CycleManagementViewModel &viewModel() const { return *m_vm; }

    bool hasActive() const { return m_vm->activeCycle().has_value(); }
    int activeDay() const;
    QString protectedLabel() const;
    QString dayOfText() const;
    double progress() const;
    QString protectedUntilText() const;

    bool hasSelection() const { return m_start.isValid() || m_end.isValid(); }
    QString startText() const;
    QString endText() const;
    bool rangeComplete() const { return m_start.isValid() && m_end.isValid(); }
    int span() const;
    QString spanText() const;
    bool spanTooLong() const { return span() > CyclePeriod::kMaximumDays; }
    bool canSave() const { return span() >= 1 && span() <= CyclePeriod::kMaximumDays; }

    AdjustCycleModel *adjust() const { return m_adjust; }

    // The save pill: inert unless canSave.
    Q_INVOKABLE void save();
    // The sliders button: opens the adjust dialog (adjustRequested) or says
    // there is nothing to adjust.
    Q_INVOKABLE void startAdjust();
    // The adjust dialog closed: a number of days, or nothing for a tap outside.
    Q_INVOKABLE void finishAdjust(const QVariant &result);
    Q_INVOKABLE void startDelete(int index) { emit deleteRequested(index); }
    // The confirmation closed: true to delete, false or nothing to keep.
    Q_INVOKABLE void finishDelete(int index, const QVariant &confirmed);

    // The picked range as the grid reported it (focus moves with it).
    void setRange(const QDateTime &focus, const QDateTime &start, const QDateTime &end);
    void clearRange();
    void showNotice(const QString &message, bool error) const;

signals:
    void changed();
    void adjustChanged();
    void adjustRequested();
    void deleteRequested(int index);

private:
    void refreshParts();
    QDate today() const;

    CycleManagementServices m_services;
    std::shared_ptr<CycleManagementViewModel> m_vm;
    RangeCalendarModel m_calendar;
    CycleHistoryModel m_history;
    QPointer<AdjustCycleModel> m_adjust;
    QDateTime m_start;
    QDateTime m_end;
};
