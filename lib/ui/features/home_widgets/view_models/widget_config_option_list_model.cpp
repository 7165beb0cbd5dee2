/*
 * Serves a flat list of choices to QML and works out the selected mark on each read by comparing
 * an option's id with the stored current value, so no option carries a flag of its own. Choosing a
 * row only emits its id; the mark moves when setCurrent is called. The current value outlives
 * setOptions, so a new list is marked against it at once.
 */
#include "ui/features/home_widgets/view_models/widget_config_option_list_model.h"

WidgetConfigOptionListModel::WidgetConfigOptionListModel(QList<WidgetConfigOption> options, QObject *parent)
    : QAbstractListModel(parent), m_options(std::move(options))
{
}

int WidgetConfigOptionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_options.size());
}

QVariant WidgetConfigOptionListModel::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row, but one kept from before a shorter setOptions can point
    // past the end.
    if (!index.isValid() || index.row() >= m_options.size())
        return {};
    const WidgetConfigOption &option = m_options.at(index.row());
    switch (role) {
    case OptionIdRole:
        return option.id;
    case LabelRole:
        return option.label;
    case DescriptionRole:
        return option.description;
    case IconRole:
        return option.icon;
    case ColorRole:
        return option.color;
    case SampleBackgroundRole:
        return option.sampleBackground;
    case SelectedRole:
        return option.id == m_current;
    default:
        return {};
    }
}

QHash<int, QByteArray> WidgetConfigOptionListModel::roleNames() const
{
    return {{OptionIdRole, "optionId"}, {LabelRole, "label"},
            {DescriptionRole, "description"}, {IconRole, "icon"},
            {ColorRole, "swatchColor"}, {SampleBackgroundRole, "sampleBackground"},
            {SelectedRole, "selected"}};
}

void WidgetConfigOptionListModel::setCurrent(const QString &value)
{
    if (value == m_current)
        return;
    m_current = value;
    // The old and the new marked row both change, so the whole range is announced, for three
    // options rows 0 to 2. An empty list has no last row to name.
    if (!m_options.isEmpty())
        emit dataChanged(index(0), index(int(m_options.size()) - 1), {SelectedRole});
}

int WidgetConfigOptionListModel::selectedRow() const
{
    for (qsizetype row = 0; row < m_options.size(); ++row) {
        if (m_options.at(row).id == m_current)
            return int(row);
    }
    return -1;
}

void WidgetConfigOptionListModel::choose(int row)
{
    if (row >= 0 && row < m_options.size())
        emit chosen(m_options.at(row).id);
}

void WidgetConfigOptionListModel::setOptions(QList<WidgetConfigOption> options)
{
    beginResetModel();
    m_options = std::move(options);
    endResetModel();
    // Sent after the reset so that a reader of count gets the new size; it is also sent when the
    // size stays the same.
    emit countChanged();
}

#include "moc_widget_config_option_list_model.cpp"
