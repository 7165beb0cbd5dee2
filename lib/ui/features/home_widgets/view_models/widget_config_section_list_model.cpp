/*
 * Gives QML the sections as flat rows, turning each section's control into an int that matches the
 * header's Kind. The switches travel as plain maps, which QML reads by property name. setSections
 * replaces all rows through a model reset, so views read everything again.
 */
#include "ui/features/home_widgets/view_models/widget_config_section_list_model.h"

#include <QVariantMap>

WidgetConfigSectionListModel::WidgetConfigSectionListModel(QList<WidgetConfigSection> sections, QObject *parent)
    : QAbstractListModel(parent), m_sections(std::move(sections))
{
}

int WidgetConfigSectionListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children; returning the size for a valid parent would make the list look like a
    // tree.
    return parent.isValid() ? 0 : int(m_sections.size());
}

QVariant WidgetConfigSectionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_sections.size())
        return {};
    const WidgetConfigSection &section = m_sections.at(index.row());
    switch (role) {
    case KindRole:
        return int(section.control);
    case TitleRole:
        return section.title;
    case IconRole:
        return section.icon;
    case SwitchesRole: {
        // A section without switches yields an empty list, so a delegate can iterate it without a
        // check.
        QVariantList switches;
        for (const WidgetConfigSwitch &toggle : section.switches)
            switches.append(QVariantMap{{QStringLiteral("title"), toggle.title},
                                        {QStringLiteral("subtitle"), toggle.subtitle},
                                        {QStringLiteral("field"), toggle.field}});
        return switches;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> WidgetConfigSectionListModel::roleNames() const
{
    return {{KindRole, "kind"}, {TitleRole, "title"}, {IconRole, "icon"}, {SwitchesRole, "switches"}};
}

void WidgetConfigSectionListModel::setSections(QList<WidgetConfigSection> sections)
{
    beginResetModel();
    m_sections = std::move(sections);
    endResetModel();
}

#include "moc_widget_config_section_list_model.cpp"
