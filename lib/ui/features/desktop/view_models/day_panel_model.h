#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

#include "utils/clock.h"

class PrayerDaySource;

// The calendar's day panel: the five prayer times of the selected day. Today
// needs no fetch (the page shows the Today view's times); another day is
// fetched, and a slower earlier fetch never overwrites a later one.
class DayPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the calendar page")
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool hasTimes READ hasTimes NOTIFY changed)
public:
    using PrayerTime = std::pair<QString, QDateTime>;

    DayPanelModel(std::shared_ptr<PrayerDaySource> source, const Clock &clock, QObject *parent = nullptr);

    // The panel's day and place; a new day that is not the same date loads.
    void setDay(QDate date, QString city, QString country);

    QDate date() const { return m_date; }
    const std::optional<QList<PrayerTime>> &times() const { return m_times; }
    bool hasTimes() const { return m_times.has_value(); }
    bool failed() const { return m_failed; }

    QCoro::Task<> _loadTimes();

signals:
    void changed();

private:
    std::shared_ptr<PrayerDaySource> m_source;
    const Clock &m_clock;
    QDate m_date;
    QString m_city;
    QString m_country;
    std::optional<QList<PrayerTime>> m_times;
    bool m_failed = false;
    int m_timesGeneration = 0;
};
