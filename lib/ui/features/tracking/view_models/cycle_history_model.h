/*
 * Declares a read-only list model whose rows change only as a whole, through setPeriods.
 */
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "domain/models/cycle_period.h"

// The stored periods, newest start first; a row's index is its stored index.
class CycleHistoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rest-period page")

public:
    // Numbers from Qt::UserRole up are free for a model's own use, so these cannot clash with Qt's
    // built-in roles.
    enum Role { DatesRole = Qt::UserRole + 1, DurationRole };

    using QAbstractListModel::QAbstractListModel;

    void setPeriods(const QList<CyclePeriod> &periods);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<CyclePeriod> m_periods;
};
