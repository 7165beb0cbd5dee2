/*
 * Both list models answer a view's queries from lists that their setter swaps whole, between the
 * begin and end of a model reset. Views therefore drop every row and read again rather than follow
 * single insertions. A valid parent has no rows, which keeps the lists flat.
 */
#include "ui/features/places/view_models/place_row_list_model.h"

int PlaceRowListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant PlaceRowListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PlaceRow &row = m_rows[index.row()];
    switch (role) {
    case LabelRole:
        return row.label;
    case SecondaryRole:
        return row.secondary;
    case AccessibleNameRole:
        return row.secondary.isEmpty() ? row.label : row.label + QStringLiteral(", ") + row.secondary;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaceRowListModel::roleNames() const
{
    return {{LabelRole, "label"}, {SecondaryRole, "secondary"}, {AccessibleNameRole, "accessibleName"}};
}

void PlaceRowListModel::setRows(QList<PlaceRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int CountryListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

QVariant CountryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size() || role != NameRole)
        return {};
    // The row goes through m_shown to reach the name: with shown {0, 2}, row 1 reads name 2. An
    // index outside m_names gives an empty string.
    return m_names.value(m_shown[index.row()]);
}

QHash<int, QByteArray> CountryListModel::roleNames() const { return {{NameRole, "name"}}; }

void CountryListModel::setShown(QList<QString> names, QList<qsizetype> shown)
{
    beginResetModel();
    m_names = std::move(names);
    m_shown = std::move(shown);
    endResetModel();
}

#include "moc_place_row_list_model.cpp"
