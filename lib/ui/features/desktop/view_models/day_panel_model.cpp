#include "day_panel_model.h"

#include <QPointer>

#include <stdexcept>

#include "ui/features/desktop/services/calendar_day_sources.h"
#include "utils/guarded.h"

DayPanelModel::DayPanelModel(std::shared_ptr<PrayerDaySource> source, const Clock &clock, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_clock(clock)
{
}

void DayPanelModel::setDay(QDate date, QString city, QString country)
{
    const bool sameDay = m_date.isValid() && m_date == date;
    m_date = date;
    m_city = std::move(city);
    m_country = std::move(country);
    if (!sameDay)
        spawnGuarded(QStringLiteral("Desktop day panel load failed"), _loadTimes());
}

QCoro::Task<> DayPanelModel::_loadTimes()
{
    const int generation = ++m_timesGeneration;
    m_times.reset();
    m_failed = false;
    emit changed();
    if (m_date == m_clock.now().date())
        co_return;

    QPointer<DayPanelModel> self(this);
    const std::shared_ptr<PrayerDaySource> source = m_source;
    const QDate date = m_date;
    std::optional<QList<PrayerTime>> times;
    try {
        auto fetching = source->fetchDay(m_city, m_country, date);
        const PrayerDayMap day = co_await fetching;
        QList<PrayerTime> list;
        for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"}) {
            const QString key = QString::fromLatin1(name).toLower();
            const QVariant value = day.value(key);
            const QDateTime time = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd'T'HH:mm"));
            if (value.typeId() != QMetaType::QString || !time.isValid())
                throw std::runtime_error("the day has no valid " + key.toStdString() + " time");
            list.append({QString::fromLatin1(name), time});
        }
        times = std::move(list);
    } catch (...) {
    }
    if (!self || generation != m_timesGeneration)
        co_return;
    if (times)
        m_times = std::move(times);
    else
        m_failed = true;
    emit changed();
}
