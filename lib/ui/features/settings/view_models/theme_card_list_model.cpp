/*
 * Serves a list of themes, fixed at construction, to views as rows. Each role is worked out on
 * request from the theme and three pieces of shared state: the brightness, the selected id and the
 * current id. Only setState() changes that state, and since no row caches a result, its change
 * signal is enough to make views read fresh values.
 */
#include "ui/features/settings/view_models/theme_card_list_model.h"

namespace {
const QStringList kSignatureIds{QStringLiteral("emerald_mihrab"), QStringLiteral("midnight_kaaba"),
                                QStringLiteral("verse_ink")};
} // namespace

bool ThemeCardListModel::isSignature(const QString &themeId) { return kSignatureIds.contains(themeId); }

ThemeCardListModel::ThemeCardListModel(QList<AppTheme> themes, QObject *parent)
    : QAbstractListModel(parent), m_themes(std::move(themes))
{
}

// The list is flat: a valid parent is itself a row, and rows have no children.
int ThemeCardListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_themes.size()); }

QVariant ThemeCardListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_themes.size())
        return {};
    const AppTheme &theme = m_themes.at(index.row());
    // The sample comes from the card's own theme, so only the brightness is shared between cards.
    const AppThemeColors &sample = m_dark ? theme.dark : theme.light;
    const bool selected = theme.id == m_selectedId;
    switch (role) {
    case ThemeIdRole:
        return theme.id;
    case NameRole:
        return theme.name;
    case DescriptionRole:
        return theme.description;
    case ArabicNameRole:
        return theme.arabicName;
    case SignatureRole:
        return isSignature(theme.id);
    case SamplePrimaryRole:
        return sample.primary;
    case SamplePrimaryDarkRole:
        return sample.primaryDark;
    case SampleAccentRole:
        return sample.accent;
    case SampleAccentSecondaryRole:
        return sample.accentSecondary;
    case SelectedRole:
        return selected;
    case ShowCurrentRole:
        // With A applied and B tapped, A shows the mark and B is selected. While A is both, it is
        // only selected, so a card never carries the two marks together.
        return theme.id == m_currentId && !selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> ThemeCardListModel::roleNames() const
{
    return {{ThemeIdRole, "themeId"},
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {ArabicNameRole, "arabicName"},
            {SignatureRole, "signature"},
            {SamplePrimaryRole, "samplePrimary"},
            {SamplePrimaryDarkRole, "samplePrimaryDark"},
            {SampleAccentRole, "sampleAccent"},
            {SampleAccentSecondaryRole, "sampleAccentSecondary"},
            {SelectedRole, "selected"},
            {ShowCurrentRole, "showCurrent"}};
}

void ThemeCardListModel::setState(bool dark, const QString &selectedId, const QString &currentId)
{
    // An unchanged state ends here, so repeated refreshes do not make the views read every card
    // again.
    if (dark == m_dark && selectedId == m_selectedId && currentId == m_currentId)
        return;
    m_dark = dark;
    m_selectedId = selectedId;
    m_currentId = currentId;
    // An empty list has no row 0 to name. The signal lists no roles, which tells views that all of
    // them may have changed.
    if (!m_themes.isEmpty())
        emit dataChanged(index(0), index(int(m_themes.size()) - 1));
}

#include "moc_theme_card_list_model.cpp"
