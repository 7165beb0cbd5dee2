#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include "ui/features/desktop/view_models/today_view_model.h"

// What the calendar shows of today: the Today view's five prayers and the
// current one, followed through changed().
class TodayPrayerSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<PrayerSlot> prayerSlots() const = 0;
    virtual std::optional<QString> currentPrayer() const = 0;
    // The high-latitude rule today's times follow, or empty.
    virtual QString highLatitudeRule() const { return {}; }

signals:
    void changed();
};

// The root's Today view model as the calendar's source of today.
class TodayViewModelPrayerSource : public TodayPrayerSource {
    Q_OBJECT
public:
    explicit TodayViewModelPrayerSource(TodayViewModel *today, QObject *parent = nullptr);

    QList<PrayerSlot> prayerSlots() const override;
    std::optional<QString> currentPrayer() const override;
    QString highLatitudeRule() const override;

private:
    QPointer<TodayViewModel> m_today;
};
