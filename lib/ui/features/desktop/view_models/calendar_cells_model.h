#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "ui/features/desktop/view_models/calendar_day.h"

// One cell of the month grid. Colours are desktop palette role names ("card",
// "highlight", …); an empty name is no colour.
struct CalendarCell {
    enum class Kind { blank, day, outside };

    Kind kind = Kind::blank;
    QDate date;
    QString number;
    QString secondLine;
    QStringList tags;
    // "dot", "moon" or empty.
    QString mark;
    QString markColor;
    int moonDay = 0;
    QString chipText;
    QString chipBackground;
    QString chipForeground;
    QString numberColor;
    QString fill;
    // The fill while the pointer is over the cell.
    QString hoverFill;
    QString border;
    double borderWidth = 1;
    bool selected = false;
    bool today = false;
    // The next Hijri month's name, on the first outside cell.
    QString monthLabel;
    QString accessibleLabel;

    bool operator==(const CalendarCell &) const = default;
};

// What the grid is built from.
struct CalendarGridInput {
    QList<CalendarDay> days;
    bool hijriMode = true;
    QDate selected;
    QDate today;
    bool compact = false;
};

// The month grid's cells, weeks starting on Sunday: leading blanks, one cell
// per day, in Hijri mode the first days of the next month to finish the last
// week, then blanks to a whole number of weeks.
class CalendarCellsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the calendar model")
    Q_PROPERTY(int rows READ rows NOTIFY rowsChanged)
public:
    enum Roles {
        KindRole = Qt::UserRole + 1,
        NumberRole,
        SecondLineRole,
        TagsRole,
        MarkRole,
        MarkColorRole,
        MoonDayRole,
        ChipTextRole,
        ChipBackgroundRole,
        ChipForegroundRole,
        NumberColorRole,
        FillRole,
        HoverFillRole,
        BorderRole,
        BorderWidthRole,
        SelectedRole,
        TodayRole,
        MonthLabelRole,
        AccessibleLabelRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    static QList<CalendarCell> build(const CalendarGridInput &input);

    // Replaces the cells; cells of the same shape are updated in place, so
    // delegates keep their hover and animate the change.
    void setCells(QList<CalendarCell> cells);
    const QList<CalendarCell> &cells() const { return m_cells; }
    // Weeks in the grid.
    int rows() const { return int(m_cells.size() / 7); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void rowsChanged();

private:
    QList<CalendarCell> m_cells;
};
