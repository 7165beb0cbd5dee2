/*
 * Turns taps and month steps into grid state. A tap only reports a range; the marked days follow
 * m_start and m_end, which change through setRange() alone, so the listener has to hand the range
 * back for it to be drawn. m_focused decides the month shown and m_today the days that can be
 * tapped, and lookOf() weighs these with the range and the periods for data().
 */
#include "ui/features/tracking/view_models/range_calendar_model.h"

#include <QLocale>

namespace {

// An invalid day stays an invalid QDateTime, which is how a range without an end is reported.
QDateTime utcMidnight(QDate day) { return day.isValid() ? day.startOfDay(Qt::UTC) : QDateTime(); }
QDate firstOfMonth(QDate day) { return QDate(day.year(), day.month(), 1); }

} // namespace

RangeCalendarModel::RangeCalendarModel(QObject *parent) : QAbstractListModel(parent)
{
    m_today = QDate::currentDate();
    m_focused = m_today;
}

void RangeCalendarModel::setToday(QDate today)
{
    beginResetModel();
    m_today = today;
    endResetModel();
    // The title does not depend on today, but both canShow properties do.
    emit monthChanged();
}

void RangeCalendarModel::setFocusedDay(QDate day)
{
    if (!day.isValid())
        return;
    beginResetModel();
    m_focused = day;
    endResetModel();
    emit monthChanged();
}

void RangeCalendarModel::setRange(QDate start, QDate end)
{
    beginResetModel();
    m_start = start;
    m_end = end;
    endResetModel();
}

void RangeCalendarModel::setPeriods(const QList<CyclePeriod> &periods)
{
    beginResetModel();
    m_periods = periods;
    endResetModel();
}

QString RangeCalendarModel::title() const { return QLocale(QLocale::English).toString(m_focused, QStringLiteral("MMMM yyyy")); }

bool RangeCalendarModel::canShowPrevious() const
{
    // Whole months are compared, so the month holding the edge of the window can still be reached:
    // with today at 15 March 2025 the edge is 15 March 2024, and March 2024 is the last month
    // back.
    return firstOfMonth(m_focused) > firstOfMonth(m_today.addDays(-kWindowDays));
}

bool RangeCalendarModel::canShowNext() const
{
    return firstOfMonth(m_focused) < firstOfMonth(m_today.addDays(kWindowDays));
}

void RangeCalendarModel::showPreviousMonth()
{
    // Stepping from the first of the month keeps addMonths() from clamping a day such as the 31st.
    if (canShowPrevious())
        showMonth(firstOfMonth(m_focused).addMonths(-1));
}

void RangeCalendarModel::showNextMonth()
{
    if (canShowNext())
        showMonth(firstOfMonth(m_focused).addMonths(1));
}

void RangeCalendarModel::showMonth(QDate day) { setFocusedDay(day); }

QDate RangeCalendarModel::firstShown() const
{
    const QDate first = firstOfMonth(m_focused);
    // dayOfWeek() is 1 for Monday, so a month starting on a Wednesday goes back 1 - 3 = -2 days,
    // leaving two absent cells in front.
    return first.addDays(1 - first.dayOfWeek());
}

QDate RangeCalendarModel::dateAt(int cell) const
{
    if (cell < 0 || cell >= kCells)
        return {};
    const QDate day = firstShown().addDays(cell);
    // Six weeks hold any month: at most 6 leading cells and 31 days make 37 of the 42.
    return day.month() == m_focused.month() ? day : QDate();
}

bool RangeCalendarModel::isEnabled(QDate day) const
{
    return day >= m_today.addDays(-kWindowDays) && day <= m_today.addDays(kWindowDays);
}

void RangeCalendarModel::tap(int cell)
{
    const QDate day = dateAt(cell);
    // A second tap on the pending day is ignored, so a completed range covers at least two days.
    if (!day.isValid() || !isEnabled(day) || day == m_pending)
        return;
    QDate start = day;
    QDate end;
    // The taps may come in either order: 12 then 9 reports 9 to 12 with the focus on 9. Clearing
    // the pending day makes the next tap start a new range.
    if (m_pending.isValid()) {
        start = std::min(m_pending, day);
        end = std::max(m_pending, day);
        m_pending = {};
    } else {
        m_pending = day;
    }
    emit rangeReported(utcMidnight(day), utcMidnight(start), utcMidnight(end));
}

RangeCalendarModel::Look RangeCalendarModel::lookOf(QDate day) const
{
    const auto inPeriod = [this, day]() {
        const QDateTime moment = utcMidnight(day);
        return std::any_of(m_periods.cbegin(), m_periods.cend(),
                           [&moment](const CyclePeriod &p) { return p.containsDate(moment); });
    };
    if (!isEnabled(day))
        return Look::Disabled;
    if (day == m_start || day == m_end)
        return Look::PickedEnd;
    // Tested before Between, so today keeps its own look inside a picked range, though not as one
    // of its ends.
    if (day == m_today)
        return inPeriod() ? Look::TodayInPeriod : Look::Today;
    if (m_start.isValid() && m_end.isValid() && day > m_start && day < m_end)
        return Look::Between;
    if (inPeriod())
        return Look::InPeriod;
    return Look::Plain;
}

int RangeCalendarModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kCells; }

QVariant RangeCalendarModel::data(const QModelIndex &index, int role) const
{
    const QDate day = dateAt(index.row());
    switch (role) {
    case DayRole:
        return day.isValid() ? day.day() : 0;
    case PresentRole:
        return day.isValid();
    case LookRole:
        return day.isValid() ? int(lookOf(day)) : int(Look::Plain);
    default:
        return {};
    }
}

QHash<int, QByteArray> RangeCalendarModel::roleNames() const
{
    return {{DayRole, "day"}, {PresentRole, "present"}, {LookRole, "look"}};
}

#include "moc_range_calendar_model.cpp"
