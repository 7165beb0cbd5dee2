/*
 * Serves a list of maps to QML under role names fixed at construction. setRows() compares the new
 * rows with those held: another number of rows resets the model, an equal number sends dataChanged
 * just for the rows that differ.
 */
#include "ui/features/home/view_models/home_rows_model.h"

HomeRowsModel::HomeRowsModel(QByteArrayList roles, QObject *parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

int HomeRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant HomeRowsModel::data(const QModelIndex &index, int role) const
{
    // Role numbers start at Qt::UserRole + 1 in the order of m_roles. roleNames() uses the same
    // start, so the two must change together.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roles.size())
        return {};
    return m_rows[index.row()].value(QString::fromLatin1(m_roles[column]));
}

QHash<int, QByteArray> HomeRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles[i]);
    return names;
}

// An index out of range or an unknown role gives an invalid QVariant.
QVariant HomeRowsModel::get(int index, const QString &role) const { return m_rows.value(index).value(role); }

void HomeRowsModel::setRows(QList<QVariantMap> rows)
{
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        emit countChanged();
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = std::move(rows[i]);
        emit dataChanged(index(i), index(i));
    }
}

#include "moc_home_rows_model.cpp"
