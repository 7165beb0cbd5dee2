#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "domain/models/cycle_period.h"

// The adjust dialog: moves the active period's end by whole days, without
// bounds. The repository judges the result (an end before the start is
// refused there); here only a choice over the longest period is held back.
class AdjustCycleModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rest-period page")
    Q_PROPERTY(int offset READ offset NOTIFY changed)
    Q_PROPERTY(QString offsetLabel READ offsetLabel NOTIFY changed)
    Q_PROPERTY(QString newEndText READ newEndText NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(bool tooLong READ tooLong NOTIFY changed)

public:
    explicit AdjustCycleModel(CyclePeriod period, QObject *parent = nullptr)
        : QObject(parent), m_period(std::move(period))
    {
    }

    int offset() const { return m_offset; }
    QString offsetLabel() const;
    QDateTime newEnd() const;
    int duration() const;
    QString newEndText() const;
    QString durationText() const;
    bool tooLong() const { return duration() > CyclePeriod::kMaximumDays; }

    Q_INVOKABLE void decrease();
    Q_INVOKABLE void increase();

signals:
    void changed();

private:
    CyclePeriod m_period;
    int m_offset = 0;
};
