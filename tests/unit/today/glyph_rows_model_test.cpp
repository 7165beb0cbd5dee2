#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "ui/core/glyph_rows_model.h"

namespace {

// Every row's roles, as a view reads them.
QStringList shown(const GlyphRowsModel &rows)
{
    QStringList cells;
    for (int i = 0; i < rows.rowCount(); ++i) {
        for (int role : {GlyphRowsModel::GlyphRole, GlyphRowsModel::MeasuredRole})
            cells << rows.data(rows.index(i), role).toString();
    }
    return cells;
}

} // namespace

// Countdowns one after another: the rows always read as those of a model
// given the text afresh, and a text of the same length tells exactly the rows
// whose character changed, their box's measure only where it moved.
TEST(GlyphRowsModel, TellsOnlyTheFiguresThatMoved)
{
    struct Step {
        QString text;
        QList<int> told; // rows told of a change; empty with a reset
        QList<int> remeasured = {};
        bool reset = false;
    };
    const Step steps[] = {
        {"02:05:00", {}, {}, true},
        {"02:04:59", {4, 6, 7}},              // a minute turns
        {"02:04:58", {7}},                    // a second
        {"02:00:00", {4, 6, 7}},              // the clock set forward
        {"01:59:59", {1, 3, 4, 6, 7}},        // an hour turns
        {"00:00:01", {1, 3, 4, 6, 7}},        // the clock set forward
        {"02:49:59", {1, 3, 4, 6, 7}},        // a prayer passes
        {"100:00:00", {}, {}, true},          // three figures of hours
        {"99:59:59", {}, {}, true},
        {"9:59:599", {1, 2, 3, 4, 5, 6}, {1, 2, 4, 5}}, // figures and colons trade places
    };
    GlyphRowsModel rows;
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy told(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.text.toStdString());
        told.clear();
        reset.clear();
        rows.setText(step.text);
        GlyphRowsModel fresh;
        fresh.setText(step.text);
        EXPECT_EQ(shown(rows), shown(fresh));
        EXPECT_EQ(rows.data(rows.index(0), GlyphRowsModel::GlyphRole).toString(), step.text.left(1));
        EXPECT_EQ(reset.count(), step.reset ? 1 : 0);
        QList<int> toldRows;
        for (const QList<QVariant> &change : told) {
            const int row = change.at(0).value<QModelIndex>().row();
            EXPECT_EQ(change.at(1).value<QModelIndex>().row(), row);
            toldRows << row;
            const QList<int> roles = step.remeasured.contains(row)
                                         ? QList<int>{GlyphRowsModel::GlyphRole, GlyphRowsModel::MeasuredRole}
                                         : QList<int>{GlyphRowsModel::GlyphRole};
            EXPECT_EQ(change.at(2).value<QList<int>>(), roles) << row;
        }
        EXPECT_EQ(toldRows, step.told);
    }
}
