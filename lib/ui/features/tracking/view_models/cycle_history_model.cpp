/*
 * Presents a list of periods as rows of ready-made text, one for the dates and one for the length.
 */
#include "ui/features/tracking/view_models/cycle_history_model.h"

#include "ui/features/tracking/view_models/cycle_texts.h"

void CycleHistoryModel::setPeriods(const QList<CyclePeriod> &periods)
{
    // Every row may differ after a reload, so views are told to start over.
    beginResetModel();
    m_periods = periods;
    endResetModel();
}

// A flat list has no children, hence zero rows under any valid index.
int CycleHistoryModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_periods.size()); }

QVariant CycleHistoryModel::data(const QModelIndex &index, int role) const
{
    // A view may still ask for a row that is gone.
    if (!index.isValid() || index.row() >= m_periods.size())
        return {};
    const CyclePeriod &period = m_periods.at(index.row());
    switch (role) {
    case DatesRole:
        return cycle_texts::date(period.startDate) + QStringLiteral(" – ") + cycle_texts::date(period.endDate);
    case DurationRole:
        // "days" for one day too, as the history has always read.
        return QString::number(period.durationInDays()) + QStringLiteral(" days");
    default:
        return {};
    }
}

QHash<int, QByteArray> CycleHistoryModel::roleNames() const { return {{DatesRole, "dates"}, {DurationRole, "duration"}}; }

#include "moc_cycle_history_model.cpp"
