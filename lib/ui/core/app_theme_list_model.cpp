/*
 * Serves the constant theme catalogue to views as a flat list, read in place: row numbers are
 * catalogue indexes, and no change is ever signalled. A view takes the role names, counts the rows
 * and fetches each value by role.
 */
#include "ui/core/app_theme_list_model.h"

#include "ui/core/app_theme.h"

int AppThemeListModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent counts 0.
    return parent.isValid() ? 0 : int(AppThemes::all().size());
}

QVariant AppThemeListModel::data(const QModelIndex &index, int role) const
{
    // An index outside the catalogue gives an empty QVariant before at() could go out of bounds.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const AppTheme &theme = AppThemes::all().at(index.row());
    switch (role) {
    case ThemeIdRole:
        return theme.id;
    case NameRole:
    case Qt::DisplayRole:
        return theme.name;
    case DescriptionRole:
        return theme.description;
    case ArabicNameRole:
        return theme.arabicName;
    case LightPrimaryRole:
        return theme.light.primary;
    case DarkPrimaryRole:
        return theme.dark.primary;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppThemeListModel::roleNames() const
{
    return {{ThemeIdRole, "themeId"},          {NameRole, "name"},
            {DescriptionRole, "description"},  {ArabicNameRole, "arabicName"},
            {LightPrimaryRole, "lightPrimary"}, {DarkPrimaryRole, "darkPrimary"}};
}

#include "moc_app_theme_list_model.cpp"
