#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Rows of one shape for a home list (the date strip, the timeline, the heat
// map), each a map under fixed role names. The screen recomputes them every
// second: a row that did not change sends nothing, so delegates rebuild only
// when what they show moved.
class HomeRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit HomeRowsModel(QByteArrayList roles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<QVariantMap> &rows() const { return m_rows; }
    QVariantMap row(int index) const { return m_rows.value(index); }
    // The value of one role in one row (for tests and QML alike).
    Q_INVOKABLE QVariant get(int index, const QString &role) const;
    void setRows(QList<QVariantMap> rows);

signals:
    void countChanged();

private:
    QByteArrayList m_roles;
    QList<QVariantMap> m_rows;
};
