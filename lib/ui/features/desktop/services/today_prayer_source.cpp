/*
 * Lets the calendar follow the Today view model without owning it. Changes are passed on signal to
 * signal, and each getter answers with an empty value once the model is gone or if there never was
 * one.
 */
#include "today_prayer_source.h"

TodayViewModelPrayerSource::TodayViewModelPrayerSource(TodayViewModel *today, QObject *parent)
    : TodayPrayerSource(parent), m_today(today)
{
    if (today)
        connect(today, &TodayViewModel::changed, this, &TodayPrayerSource::changed);
}

QList<PrayerSlot> TodayViewModelPrayerSource::prayerSlots() const
{
    return m_today ? m_today->prayerSlots() : QList<PrayerSlot>();
}

std::optional<QString> TodayViewModelPrayerSource::currentPrayer() const
{
    return m_today ? m_today->currentPrayer() : std::nullopt;
}

QString TodayViewModelPrayerSource::highLatitudeRule() const
{
    return m_today ? m_today->highLatitudeRule() : QString();
}

#include "moc_today_prayer_source.cpp"
