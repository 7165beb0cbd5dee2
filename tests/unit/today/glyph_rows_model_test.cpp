#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "ui/core/glyph_rows_model.h"

namespace {

QString shown(const GlyphRowsModel &rows)
{
    QString text;
    for (int i = 0; i < rows.rowCount(); ++i)
        text += rows.data(rows.index(i), GlyphRowsModel::GlyphRole).toString();
    return text;
}

} // namespace

// Countdowns one after another: the rows always read as the text, and a
// text of the same length tells exactly the rows whose figure changed.
TEST(GlyphRowsModel, TellsOnlyTheFiguresThatMoved)
{
    struct Step {
        QString text;
        QList<int> told; // rows told of a change; empty with reset
        bool reset = false;
    };
    const Step steps[] = {
        {"02:05:00", {}, true},
        {"02:04:59", {4, 6, 7}},             // a minute turns
        {"02:04:58", {7}},                   // a second
        {"02:00:00", {4, 6, 7}},             // the clock set forward
        {"01:59:59", {1, 3, 4, 6, 7}},       // an hour turns
        {"00:00:01", {1, 3, 4, 6, 7}},       // the clock set forward
        {"02:49:59", {1, 3, 4, 6, 7}},       // a prayer passes
        {"100:00:00", {}, true},             // three figures of hours
        {"99:59:59", {}, true},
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
        EXPECT_EQ(shown(rows), step.text);
        EXPECT_EQ(reset.count(), step.reset ? 1 : 0);
        QList<int> toldRows;
        for (const QList<QVariant> &change : told) {
            EXPECT_EQ(change.at(0).value<QModelIndex>(), change.at(1).value<QModelIndex>());
            toldRows << change.at(0).value<QModelIndex>().row();
        }
        EXPECT_EQ(toldRows, step.told);
    }
}
