/*
 * Drives the theme selector by passing taps to the theme provider as previews and copying the
 * provider's state back into two card lists. The provider's change signal leads to refresh(),
 * which updates both lists and then announces the model's own properties. Leaving goes through the
 * close callback, with true only after a successful apply. A missing provider is tolerated
 * throughout: selecting and applying then do nothing, and cancelling still closes.
 */
#include "ui/features/settings/view_models/theme_selector_model.h"

#include "data/services/messages/toast_service.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"

namespace {

// Glyphs of the icon font.
const IconData kPaletteIcon{0xE40A, std::nullopt, std::nullopt};
const IconData kErrorIcon{0xE000, std::nullopt, std::nullopt};


// Keeps the catalogue's order. Called once with true and once with false, it puts each theme in
// exactly one of the two lists.
QList<AppTheme> themesWhere(bool signature)
{
    QList<AppTheme> themes;
    for (const AppTheme &theme : AppThemes::all()) {
        if (ThemeCardListModel::isSignature(theme.id) == signature)
            themes.append(theme);
    }
    return themes;
}

} // namespace

ThemeSelectorModel::ThemeSelectorModel(QObject *parent)
    : ThemeSelectorModel(RootProviders::currentTheme(), [](bool applied) { PhoneNavigator::instance().pop(applied); }, parent)
{
}

ThemeSelectorModel::ThemeSelectorModel(ThemeProvider *theme, Close close, QObject *parent)
    : QObject(parent),
      m_theme(theme),
      m_close(std::move(close)),
      m_signature(new ThemeCardListModel(themesWhere(true), this)),
      m_others(new ThemeCardListModel(themesWhere(false), this))
{
    // Selected and original start equal, so hasChanges() is false until another theme is tapped,
    // and false again when the original is tapped once more.
    m_originalId = m_theme ? m_theme->currentTheme().id : AppThemes::defaultTheme().id;
    m_selectedId = m_originalId;
    if (m_theme)
        connect(m_theme, &ThemeProvider::changed, this, &ThemeSelectorModel::refresh);
    refresh();
}

ThemeSelectorModel::~ThemeSelectorModel()
{
    // The provider is held by a QPointer, so the check also covers one that was destroyed before
    // this model.
    if (m_theme && m_theme->isPreviewing())
        m_theme->cancelPreview();
}

bool ThemeSelectorModel::previewing() const { return m_theme && m_theme->isPreviewing(); }

QString ThemeSelectorModel::headerName() const { return m_theme ? m_theme->activeTheme().name : QString(); }

QString ThemeSelectorModel::headerDescription() const
{
    return m_theme ? m_theme->activeTheme().description : QString();
}

void ThemeSelectorModel::refresh()
{
    const bool dark = m_theme && m_theme->isDarkMode();
    // This is the applied theme, not the previewed one, so the "current" mark stays put while
    // previews change. The header reads activeTheme() instead.
    const QString current = m_theme ? m_theme->currentTheme().id : QString();
    m_signature->setState(dark, m_selectedId, current);
    m_others->setState(dark, m_selectedId, current);
    emit changed();
}

void ThemeSelectorModel::select(const QString &themeId)
{
    if (!m_theme)
        return;
    // An id the catalogue does not know is not a card; nothing to preview.
    const AppTheme &theme = AppThemes::getThemeById(themeId);
    // The lookup returns a reference whatever the id, so an unknown id shows only as a theme whose
    // own id differs from the one asked for.
    if (theme.id != themeId)
        return;
    // Set before the preview starts: a change signal sent during that call runs refresh(), which
    // hands this id to both lists.
    m_selectedId = themeId;
    m_theme->previewTheme(theme);
}

void ThemeSelectorModel::apply()
{
    if (!m_theme)
        return;
    if (!m_theme->applyPreviewedTheme()) {
        // Closing as if applied would hide that the choice is lost at the
        // next start.
        ToastService::instance().show(QStringLiteral("Could not save the theme"), QColor::fromRgba(kErrorColor),
                                      kErrorIcon);
        m_close(false);
        return;
    }
    ToastService::instance().show(QStringLiteral("Theme applied: ") + m_theme->currentTheme().name,
                                  m_theme->colors().primary, kPaletteIcon);
    m_close(true);
}

void ThemeSelectorModel::cancel()
{
    if (m_theme)
        m_theme->cancelPreview();
    m_close(false);
}

MIQVERA_PHONE_ROUTE(Page, "ThemeSelectorScreen", "qrc:/Miqvera/ui/features/settings/views/ThemeSelectorScreen.qml")

#include "moc_theme_selector_model.cpp"
