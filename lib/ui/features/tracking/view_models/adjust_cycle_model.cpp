/*
 * Derives a period's new end, length and their wording from one day offset, which the two step
 * methods change; nothing is stored back into the period.
 */
#include "ui/features/tracking/view_models/adjust_cycle_model.h"

#include <cstdlib>

#include "ui/features/tracking/view_models/cycle_texts.h"

QString AdjustCycleModel::offsetLabel() const
{
    // A negative number brings its own sign, so the label runs "-1 day", "+0 days", "+1 day".
    const QString sign = m_offset >= 0 ? QStringLiteral("+") : QString();
    const QString unit = std::abs(m_offset) == 1 ? QStringLiteral(" day") : QStringLiteral(" days");
    return sign + QString::number(m_offset) + unit;
}

QDateTime AdjustCycleModel::newEnd() const { return m_period.endDate.addSecs(qint64(m_offset) * 24 * 3600); }

int AdjustCycleModel::duration() const
{
    // Both end days count: 1 March to 5 March at the same hour is four days apart and gives 5.
    const qint64 days = m_period.startDate.msecsTo(newEnd()) / (24 * 3600 * 1000LL);
    return int(std::abs(days)) + 1;
}

QString AdjustCycleModel::newEndText() const { return QStringLiteral("New end date: ") + cycle_texts::date(newEnd()); }

QString AdjustCycleModel::durationText() const
{
    return QStringLiteral("Duration: %1 days (max %2)").arg(duration()).arg(CyclePeriod::kMaximumDays);
}

void AdjustCycleModel::decrease()
{
    --m_offset;
    emit changed();
}

void AdjustCycleModel::increase()
{
    ++m_offset;
    emit changed();
}

#include "moc_adjust_cycle_model.cpp"
