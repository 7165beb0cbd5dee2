/*
 * Turns a month of days into finished grid cells and serves them to a view as list roles. build()
 * is static and reads only its input: it fills the cells through the two helpers and pads them to
 * whole weeks. Its list is meant for setCells(), which compares it with the held cells and chooses
 * between an in-place update and a model reset. data() then only hands out stored fields, so a new
 * selection, date, calendar mode or compact state shows up only after another build() and
 * setCells().
 */
#include "calendar_cells_model.h"

#include <algorithm>

#include "ui/core/hijri_month_names.h"
#include "utils/desktop_date_format.h"

namespace {


// Fills one day's cell in dependency order: the tags come before the mark, chip and label that
// read them, and the fill before the hover fill derived from it.
CalendarCell dayCell(const CalendarDay &day, const CalendarGridInput &input)
{
    CalendarCell cell;
    cell.kind = CalendarCell::Kind::day;
    cell.date = day.date;
    cell.today = day.date == input.today;
    cell.selected = day.date == input.selected;
    const bool past = day.date < input.today;
    const std::optional<HijriDateInfo> &hijri = day.hijriDate;

    // In Hijri mode a day without a Hijri date gets neither a number nor a second line, since both
    // need the date; its accessible label still names the Gregorian day.
    if (input.hijriMode)
        cell.number = hijri ? QString::number(hijri->day) : QString();
    else
        cell.number = QString::number(day.date.day());

    if (hijri) {
        if (input.hijriMode) {
            cell.secondLine = DesktopDateFormat::format(day.date, input.compact ? u"d" : u"d MMM");
        } else if (hijri->day == 1) {
            // The clamp keeps the table index within 0 to 11, so month 0 reads the first name and
            // month 13 the last instead of running past the table.
            cell.secondLine = QStringLiteral("1 ") + hijriMonthNames().at(std::clamp(hijri->month, 1, 12) - 1);
        } else {
            cell.secondLine = QString::number(hijri->day);
        }
    }

    // Must stay ahead of the Hijri tags: the first tag alone decides the mark and chip, so today's
    // cell shows "Today" even when it is also a white day.
    if (cell.today)
        cell.tags << QStringLiteral("Today");
    if (hijri)
        cell.tags << hijriDayTags(hijri->month, hijri->day, day.date.dayOfWeek() == Qt::Friday);
    // value(0) gives an empty string when there are no tags, which the checks below take as no dot
    // and no chip.
    const QString tag = cell.tags.value(0);
    const bool whiteDay = tag == QLatin1String("White day");

    // A dot replaces the moon only when a compact cell has a tag. A compact cell without tags
    // still gets the moon on Hijri day 1 or 14.
    if (input.compact && !tag.isEmpty()) {
        cell.mark = QStringLiteral("dot");
        cell.markColor = whiteDay ? QStringLiteral("positiveText") : QStringLiteral("highlight");
    } else if (hijri && (hijri->day == 1 || hijri->day == 14)) {
        cell.mark = QStringLiteral("moon");
        cell.moonDay = hijri->day;
    }

    if (!tag.isEmpty()) {
        cell.chipText = tag;
        if (cell.today) {
            cell.chipBackground = QStringLiteral("highlight");
            cell.chipForeground = QStringLiteral("onHighlight");
        } else if (whiteDay) {
            cell.chipBackground = QStringLiteral("positiveSoft");
            cell.chipForeground = QStringLiteral("positiveText");
        } else {
            cell.chipBackground = QStringLiteral("highlightSoft");
            cell.chipForeground = QStringLiteral("highlight");
        }
    }

    cell.numberColor = cell.today ? QStringLiteral("highlight") : past ? QStringLiteral("text2") : QStringLiteral("text");
    // The order sets the priority: today wins over selected, and selected over past. A selected
    // past day is therefore "raised", while an unselected one has no fill.
    if (cell.today)
        cell.fill = QStringLiteral("highlightSoft");
    else if (cell.selected)
        cell.fill = QStringLiteral("raised");
    else if (past)
        cell.fill = QString();
    else
        cell.fill = QStringLiteral("card");
    // Hover only lights cells that nothing else colours.
    cell.hoverFill = cell.fill == QLatin1String("card") ? QStringLiteral("raised") : cell.fill;
    // Today keeps its own border when it is also selected, so selection shows on that cell only
    // through the selected flag.
    if (cell.today) {
        cell.border = QStringLiteral("highlight");
        cell.borderWidth = 1.5;
    } else {
        cell.border = cell.selected ? QStringLiteral("lineStrong") : QStringLiteral("line");
    }

    cell.accessibleLabel = DesktopDateFormat::format(day.date, u"EEEE d MMMM");
    if (hijri) {
        cell.accessibleLabel += QStringLiteral(", %1 %2 %3")
                                    .arg(hijri->day)
                                    .arg(hijriMonthName(hijri->month, hijri->monthName))
                                    .arg(hijri->year);
    }
    // The label reads out all the tags, including those the chip leaves out because it shows only
    // the first.
    if (!cell.tags.isEmpty())
        cell.accessibleLabel += QStringLiteral(", ") + cell.tags.join(QStringLiteral(", "));
    return cell;
}

// Builds a cell for a day after the shown Hijri month. Tags, chip, mark, fill and accessible label
// stay at their empty defaults.
CalendarCell outsideCell(const QDate &date, int hijriDay, const QString &monthLabel, bool compact)
{
    CalendarCell cell;
    cell.kind = CalendarCell::Kind::outside;
    cell.date = date;
    cell.number = QString::number(hijriDay);
    cell.monthLabel = monthLabel;
    cell.secondLine = DesktopDateFormat::format(date, compact ? u"d" : u"d MMM");
    cell.border = QStringLiteral("line");
    return cell;
}

} // namespace

QList<CalendarCell> CalendarCellsModel::build(const CalendarGridInput &input)
{
    QList<CalendarCell> cells;
    // Needed before first() and last() below, which must not be called on an empty list.
    if (input.days.isEmpty())
        return cells;
    // dayOfWeek() is Monday 1 … Sunday 7; the grid counts from Sunday 0.
    const int leading = input.days.first().date.dayOfWeek() % 7;
    // Resizing adds default cells, which are blanks. A month starting on Wednesday (3) gets 3 of
    // them; one starting on Sunday gets 7 % 7 = 0.
    cells.resize(leading);
    for (const CalendarDay &day : input.days)
        cells.append(dayCell(day, input));

    if (input.hijriMode) {
        const CalendarDay &last = input.days.last();
        // Month 0 stands for an unknown Hijri date and, like any month outside 1 to 12, leads to
        // month 1 below. Month 12 also wraps to 1, and month 9 gives 10.
        const int month = last.hijriDate ? last.hijriDate->month : 0;
        const int nextMonth = month >= 1 && month <= 12 ? month % 12 + 1 : 1;
        // The outer % 7 covers a full last week: 33 cells leave 5 over and need 2 more, while 35
        // leave 0 and need 0 rather than 7.
        const int missing = (7 - int(cells.size() % 7)) % 7;
        for (int i = 1; i <= missing; ++i) {
            // The loop counter serves as both the day offset and the Hijri day number, as these
            // cells continue straight after the last day. Only the first carries the month name.
            cells.append(outsideCell(last.date.addDays(i), i, i == 1 ? hijriMonthNames().at(nextMonth - 1) : QString(),
                                     input.compact));
        }
    }
    // Fills the last week in Gregorian mode. After the Hijri branch the size is already a multiple
    // of 7, so nothing is added.
    while (cells.size() % 7 != 0)
        cells.append(CalendarCell{});
    return cells;
}

void CalendarCellsModel::setCells(QList<CalendarCell> cells)
{
    // Besides saving needless signals, this takes care of two empty lists, so the in-place branch
    // below always has at least one cell and a valid last index.
    if (cells == m_cells)
        return;
    // Shape means the same count and the same kind at each position. A month with as many cells
    // but one more leading blank differs in shape and causes a reset.
    bool sameShape = cells.size() == m_cells.size();
    for (qsizetype i = 0; sameShape && i < cells.size(); ++i)
        sameShape = cells[i].kind == m_cells[i].kind;
    // Read before m_cells is replaced, because rows() is worked out from its size.
    const int oldRows = rows();
    if (sameShape) {
        m_cells = std::move(cells);
        emit dataChanged(index(0), index(int(m_cells.size()) - 1));
    } else {
        beginResetModel();
        m_cells = std::move(cells);
        endResetModel();
    }
    if (rows() != oldRows)
        emit rowsChanged();
}

int CalendarCellsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_cells.size());
}

QVariant CalendarCellsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_cells.size())
        return {};
    const CalendarCell &cell = m_cells.at(index.row());
    switch (role) {
    case KindRole:
        switch (cell.kind) {
        case CalendarCell::Kind::blank: return QStringLiteral("blank");
        case CalendarCell::Kind::day: return QStringLiteral("day");
        case CalendarCell::Kind::outside: return QStringLiteral("outside");
        }
        return {};
    case NumberRole: return cell.number;
    case SecondLineRole: return cell.secondLine;
    case TagsRole: return cell.tags;
    case MarkRole: return cell.mark;
    case MarkColorRole: return cell.markColor;
    case MoonDayRole: return cell.moonDay;
    case ChipTextRole: return cell.chipText;
    case ChipBackgroundRole: return cell.chipBackground;
    case ChipForegroundRole: return cell.chipForeground;
    case NumberColorRole: return cell.numberColor;
    case FillRole: return cell.fill;
    case HoverFillRole: return cell.hoverFill;
    case BorderRole: return cell.border;
    case BorderWidthRole: return cell.borderWidth;
    case SelectedRole: return cell.selected;
    case TodayRole: return cell.today;
    case MonthLabelRole: return cell.monthLabel;
    case AccessibleLabelRole: return cell.accessibleLabel;
    default: return {};
    }
}

QHash<int, QByteArray> CalendarCellsModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {NumberRole, "number"},
        {SecondLineRole, "secondLine"},
        {TagsRole, "tags"},
        {MarkRole, "mark"},
        {MarkColorRole, "markColor"},
        {MoonDayRole, "moonDay"},
        {ChipTextRole, "chipText"},
        {ChipBackgroundRole, "chipBackground"},
        {ChipForegroundRole, "chipForeground"},
        {NumberColorRole, "numberColor"},
        {FillRole, "fill"},
        {HoverFillRole, "hoverFill"},
        {BorderRole, "border"},
        {BorderWidthRole, "borderWidth"},
        {SelectedRole, "selected"},
        {TodayRole, "today"},
        {MonthLabelRole, "monthLabel"},
        {AccessibleLabelRole, "accessibleLabel"},
    };
}

#include "moc_calendar_cells_model.cpp"
