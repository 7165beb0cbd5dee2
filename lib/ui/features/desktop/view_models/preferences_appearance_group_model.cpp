/*
 * Presents the theme provider's mode, colour theme and text scale as lists of choices, and passes
 * the user's choice back to it. The model stores no setting of its own: a setter calls the
 * provider, whose changed signal is forwarded as this model's changed, and the getters then read
 * the provider afresh. Without a provider the getters fall back to defaults and the setters do
 * nothing.
 */
#include "ui/features/desktop/view_models/preferences_appearance_group_model.h"

#include <cmath>

#include "providers/desktop_theme_provider.h"
#include "ui/core/root_providers.h"

// For 0.87 the distances to 0.85 and 0.9 are 0.02 and 0.03, so 0.85 is returned. A scale beyond
// either end gives the option at that end.
double nearestTextSize(double scale)
{
    // Reduced pairwise: a later option wins only when it is strictly nearer.
    double best = kPreferencesTextSizes[0];
    for (const double option : kPreferencesTextSizes) {
        // The 1e-9 margin absorbs rounding: 0.825 lies midway between 0.8 and 0.85, and without it
        // floating-point noise could let the larger one win.
        if (std::abs(option - scale) < std::abs(best - scale) - 1e-9)
            best = option;
    }
    return best;
}

QList<PreferencesColorThemeTile> colorThemeTiles(bool dark, const QString &selectedId)
{
    QList<PreferencesColorThemeTile> tiles;
    for (const AppTheme &theme : AppThemes::all()) {
        // Resolved per theme, so a tile previews its own colours and not those of the theme in
        // use.
        const DesktopPalette palette = ThemeProvider::resolve(dark, theme.id);
        PreferencesColorThemeTile tile;
        tile.id = theme.id;
        tile.name = theme.name;
        tile.description = theme.description;
        tile.selected = theme.id == selectedId;
        tile.base = palette.base;
        tile.panel = palette.sidebar;
        tile.card = palette.card;
        tile.positive = palette.positive;
        tile.highlight = palette.highlight;
        tiles.append(tile);
    }
    return tiles;
}

PreferencesAppearanceGroupModel::PreferencesAppearanceGroupModel(QObject *parent) : QObject(parent)
{
    // Without a running root the model starts with no provider, and one can be set later.
    if (RootProviders *root = RootProviders::current())
        setProvider(root->themeProvider());
}

ThemeProvider *PreferencesAppearanceGroupModel::provider() const { return m_provider; }

void PreferencesAppearanceGroupModel::setProvider(ThemeProvider *provider)
{
    if (m_provider == provider)
        return;
    // The former provider must be let go first, or its changes would still refresh this model.
    QObject::disconnect(m_following);
    m_provider = provider;
    if (provider)
        m_following = connect(provider, &ThemeProvider::changed, this, &PreferencesAppearanceGroupModel::changed);
    emit changed();
}

QVariantList PreferencesAppearanceGroupModel::themeTiles() const
{
    // With no provider, System is shown as selected.
    const int current = m_provider ? int(m_provider->themeMode()) : int(ThemeProvider::System);
    const struct {
        ThemeProvider::ThemeMode mode;
        const char *name;
    } modes[] = {{ThemeProvider::System, "System"}, {ThemeProvider::Light, "Light"}, {ThemeProvider::Dark, "Dark"}};
    QVariantList tiles;
    for (const auto &mode : modes) {
        tiles.append(QVariantMap{{QStringLiteral("mode"), int(mode.mode)},
                                 {QStringLiteral("name"), QString::fromLatin1(mode.name)},
                                 {QStringLiteral("selected"), int(mode.mode) == current}});
    }
    // The mode travels as a plain int, the same value setThemeMode() takes back.
    return tiles;
}

QList<PreferencesColorThemeTile> PreferencesAppearanceGroupModel::colorTiles() const
{
    if (!m_provider)
        return colorThemeTiles(false, AppThemes::defaultTheme().id);
    return colorThemeTiles(m_provider->isDarkMode(), m_provider->currentTheme().id);
}

QVariantList PreferencesAppearanceGroupModel::textSizeOptions() const
{
    QVariantList options;
    // Grows by 2 per option, in step with the table: a sixth scale would be drawn at 21 pixels.
    int pixelSize = 11;
    for (const double size : kPreferencesTextSizes) {
        // Each choice is the letter drawn bigger; said aloud, it is its scale.
        options.append(QVariantMap{{QStringLiteral("value"), size},
                                   {QStringLiteral("label"), QStringLiteral("A")},
                                   {QStringLiteral("size"), pixelSize},
                                   {QStringLiteral("spoken"),
                                    QStringLiteral("Text size %1 %").arg(qRound(size * 100))}});
        pixelSize += 2;
    }
    return options;
}

double PreferencesAppearanceGroupModel::selectedTextSize() const
{
    // The provider's scale need not be one of the options; the nearest is marked and the scale
    // itself stays as it is.
    return nearestTextSize(m_provider ? m_provider->fontScale() : ThemeProvider::kMinFontScale);
}

void PreferencesAppearanceGroupModel::setThemeMode(int mode)
{
    // The range check relies on System being the lowest and Dark the highest mode, and keeps the
    // cast below within the enum.
    if (!m_provider || mode < ThemeProvider::System || mode > ThemeProvider::Dark)
        return;
    m_provider->setThemeMode(static_cast<ThemeProvider::ThemeMode>(mode));
}

void PreferencesAppearanceGroupModel::setColorTheme(const QString &id)
{
    if (!m_provider)
        return;
    // The id is looked up in the catalogue because the provider takes the whole theme; an unknown
    // id changes nothing.
    for (const AppTheme &theme : AppThemes::all()) {
        if (theme.id == id) {
            m_provider->setColorTheme(theme);
            return;
        }
    }
}

void PreferencesAppearanceGroupModel::setTextSize(double scale)
{
    if (m_provider)
        m_provider->setFontScale(scale);
}

#include "moc_preferences_appearance_group_model.cpp"
