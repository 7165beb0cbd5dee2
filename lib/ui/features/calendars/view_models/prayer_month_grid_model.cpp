/*
 * Answers for a month grid, cell by cell, which day number, look and bar a cell gets. Nothing is
 * kept per cell: data() turns the row into a date and tests it against the month, today, the
 * selection, the rest days and the completion map. A setter replaces one of these inputs and then
 * announces it. A new month resets the model, since the number of rows may differ, while the other
 * inputs redraw the cells in place.
 */
#include "ui/features/calendars/view_models/prayer_month_grid_model.h"

#include <algorithm>

#include "ui/features/calendars/view_models/month_grid_layout.h"

PrayerMonthGridModel::PrayerMonthGridModel(QObject *parent) : QAbstractListModel(parent)
{
    m_today = QDate::currentDate();
    m_month = MonthGridLayout::firstOfMonth(m_today);
}

void PrayerMonthGridModel::setMonth(QDate month)
{
    const QDate first = MonthGridLayout::firstOfMonth(month);
    if (!first.isValid() || first == m_month)
        return;
    beginResetModel();
    m_month = first;
    endResetModel();
    emit layoutChangedMonth();
}

void PrayerMonthGridModel::setToday(QDate today)
{
    m_today = today;
    refreshCells();
}

void PrayerMonthGridModel::setSelected(QDate day)
{
    m_selected = day;
    refreshCells();
}

void PrayerMonthGridModel::setRestDays(const QSet<QString> &keys)
{
    m_restDays = keys;
    refreshCells();
}

void PrayerMonthGridModel::setCompletion(const QHash<QString, Completion> &byDay)
{
    m_completion = byDay;
    refreshCells();
}

void PrayerMonthGridModel::refreshCells()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

int PrayerMonthGridModel::rows() const { return MonthGridLayout::rows(m_month); }

QDate PrayerMonthGridModel::dateAt(int cell) const
{
    const int day = MonthGridLayout::dayInCell(m_month, cell);
    return day ? QDate(m_month.year(), m_month.month(), day) : QDate();
}

PrayerMonthGridModel::Look PrayerMonthGridModel::lookOf(QDate day) const
{
    if (!day.isValid())
        return Look::Blank;
    // The selection is tested before today and the rest days, so a selected rest day loses its
    // rest look while selected.
    if (day == m_selected)
        return Look::Selected;
    const bool rest = m_restDays.contains(dayKey(day));
    if (day == m_today)
        return rest ? Look::TodayRest : Look::Today;
    return rest ? Look::Rest : Look::Plain;
}

double PrayerMonthGridModel::barOpacity(QDate day) const
{
    // A day after today has no bar, even when the completion map holds an entry for it.
    if (!day.isValid() || day > m_today)
        return 0;
    const auto found = m_completion.constFind(dayKey(day));
    if (found == m_completion.cend())
        return 0;
    const auto logged = std::count(found->cbegin(), found->cend(), true);
    // A day map has five prayers; a malformed one with more still tops out.
    const double fraction = std::min(1.0, double(logged) / 5.0);
    // Three prayers logged give 0.35 + 0.65 * 0.6 = 0.74, one gives 0.48 and five give 1. With
    // none logged the result is 0, not 0.35, so the bar disappears.
    return fraction > 0 ? 0.35 + 0.65 * fraction : 0;
}

int PrayerMonthGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows() * 7; }

QVariant PrayerMonthGridModel::data(const QModelIndex &index, int role) const
{
    const QDate day = dateAt(index.row());
    switch (role) {
    case DayRole:
        return day.isValid() ? day.day() : 0;
    case LookRole:
        return int(lookOf(day));
    case BarOpacityRole:
        return barOpacity(day);
    default:
        return {};
    }
}

QHash<int, QByteArray> PrayerMonthGridModel::roleNames() const
{
    return {{DayRole, "day"}, {LookRole, "look"}, {BarOpacityRole, "barOpacity"}};
}

#include "moc_prayer_month_grid_model.cpp"
