/*
 * Loads one Gregorian month of Hijri dates and presents it as grid cells, with a blank cell for
 * each weekday before the 1st. refresh() starts load(), which asks the source, swaps the answer in
 * under a model reset and then has report() announce the month names. Cell content is not stored:
 * data() works it out from the row through dateAt(), hijriOf() and lookOf(). Loads may overlap,
 * and a generation counter decides which answer is kept.
 */
#include "ui/features/calendars/view_models/hijri_month_grid_model.h"

#include <QPointer>
#include <QStringList>

#include "data/services/hijri/umm_al_qura_calendar.h"
#include "data/services/refresh_service.h"
#include "ui/core/hijri_month_names.h"
#include "ui/features/calendars/view_models/hijri_day_event.h"
#include "ui/features/calendars/view_models/month_grid_layout.h"
#include "utils/guarded.h"

HijriMonthGridModel::HijriMonthGridModel(int page, QDate month, HijriMonthSource source, QObject *parent)
    : QAbstractListModel(parent), m_page(page), m_month(MonthGridLayout::firstOfMonth(month)),
      m_source(std::move(source)), m_today(QDate::currentDate())
{
    // The constructor starts no load; the first one comes from setRegion() with a non-empty region
    // or from a refresh signal.
    connect(RefreshService::instance().getRefreshStream(kRefreshKey), &RefreshStream::refreshed, this,
            &HijriMonthGridModel::refresh);
}

int HijriMonthGridModel::rows() const { return MonthGridLayout::rows(m_month); }

void HijriMonthGridModel::setRegion(const QString &region)
{
    if (region == m_region)
        return;
    m_region = region;
    refresh();
}

void HijriMonthGridModel::setSelected(QDate day)
{
    m_selected = day;
    // Announcing the whole range covers both the cell that loses the selection and the one that
    // gains it.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

void HijriMonthGridModel::setToday(QDate today)
{
    m_today = today;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

bool HijriMonthGridModel::withinTable() const
{
    // Both ends of the month must lie in the table, so a partly covered month counts as outside.
    return m_month >= UmmAlQuraCalendar::firstDate()
        && QDate(m_month.year(), m_month.month(), m_month.daysInMonth()) <= UmmAlQuraCalendar::lastDate();
}

void HijriMonthGridModel::refresh() { spawnGuarded(QStringLiteral("Hijri calendar month"), load()); }

QCoro::Task<> HijriMonthGridModel::load()
{
    // If the region changes while load 1 is waiting, load 2 raises the counter to 2; load 1 then
    // resumes holding 1, sees the mismatch and drops its answer.
    const quint64 generation = ++m_generation;
    QMap<int, HijriDateInfo> data;
    // Past the converter's table there is nothing to ask: the page shows "-"
    // in every cell rather than waiting for ever.
    if (withinTable()) {
        // The model may be destroyed during the wait, so self has to be tested before the member
        // m_generation is read.
        QPointer<HijriMonthGridModel> self(this);
        const QString region = m_region == kSriLanka ? kSriLanka : QStringLiteral("Global");
        QCoro::Task<QMap<int, HijriDateInfo>> asking = m_source(m_month, region);
        data = co_await std::move(asking);
        if (!self || generation != m_generation)
            co_return;
    }
    // An empty map is stored too: loaded() turns true and the days show "-". If the source throws,
    // this point is not reached and the earlier data stays.
    beginResetModel();
    m_data = data;
    endResetModel();
    emit loadedChanged();
    report();
}

void HijriMonthGridModel::report()
{
    // Relies on m_data being set, which load() does just before the call. An empty month inside
    // the table is still reported for other regions, with three empty strings.
    if (m_data->isEmpty() && (m_region == kSriLanka || !withinTable()))
        return;
    QStringList english;
    QStringList arabic;
    QStringList years;
    const QStringList &arabicNames = hijriMonthNamesArabic();
    // The map iterates by day of month, so names and years are joined in the order they occur: a
    // month crossing a new year gives "1446 / 1447".
    for (const HijriDateInfo &info : std::as_const(*m_data)) {
        if (!english.contains(info.monthName))
            english << info.monthName;
        if (info.month >= 1 && info.month <= 12 && !arabic.contains(arabicNames[info.month - 1]))
            arabic << arabicNames[info.month - 1];
        if (!years.contains(QString::number(info.year)))
            years << QString::number(info.year);
    }
    const QString separator = QStringLiteral(" / ");
    emit monthNamesReported(m_page, english.join(separator), arabic.join(separator), years.join(separator));
}

QDate HijriMonthGridModel::dateAt(int cell) const
{
    const int day = MonthGridLayout::dayInCell(m_month, cell);
    return day ? QDate(m_month.year(), m_month.month(), day) : QDate();
}

std::optional<HijriDateInfo> HijriMonthGridModel::hijriOf(QDate day) const
{
    if (!m_data || !day.isValid())
        return std::nullopt;
    const auto found = m_data->constFind(day.day());
    // The key is the day of the month alone, so callers must pass a day of this model's month.
    return found == m_data->cend() ? std::nullopt : std::optional<HijriDateInfo>(*found);
}

HijriMonthGridModel::Look HijriMonthGridModel::lookOf(QDate day) const
{
    if (!day.isValid())
        return Look::Blank;
    if (day == m_selected)
        return Look::Selected;
    // Selected and Today win over a missing date or an event; the event's colour still reaches the
    // view through EventColorRole.
    const std::optional<HijriDateInfo> hijri = hijriOf(day);
    if (day == m_today)
        return Look::Today;
    if (!hijri)
        return Look::Missing;
    return HijriDayEvent::of(*hijri, day) ? Look::Event : Look::Plain;
}

// A height of 400 gives (400 - 40) / 6 = 60; below 256 the minimum of 36 takes over.
double HijriMonthGridModel::cellHeight(double gridHeight) { return std::max(kMinimumCellHeight, (gridHeight - 40) / 6); }

int HijriMonthGridModel::rowCount(const QModelIndex &parent) const
{
    // Blanks lead but do not trail: a 30-day month starting on a Wednesday has 2 + 30 = 32 cells.
    return parent.isValid() ? 0 : MonthGridLayout::leadingBlanks(m_month) + m_month.daysInMonth();
}

QVariant HijriMonthGridModel::data(const QModelIndex &index, int role) const
{
    const QDate day = dateAt(index.row());
    const std::optional<HijriDateInfo> hijri = hijriOf(day);
    switch (role) {
    case DayRole:
        return day.isValid() ? day.day() : 0;
    case TextRole:
        return !day.isValid() ? QString() : hijri ? QString::number(hijri->day) : QStringLiteral("-");
    case LookRole:
        return int(lookOf(day));
    case EventColorRole: {
        const std::optional<IslamicEvent> event = hijri ? HijriDayEvent::of(*hijri, day) : std::nullopt;
        return event ? event->color : QColor(Qt::transparent);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> HijriMonthGridModel::roleNames() const
{
    return {{DayRole, "day"}, {TextRole, "label"}, {LookRole, "look"}, {EventColorRole, "eventColor"}};
}

#include "moc_hijri_month_grid_model.cpp"
