/*
 * Gives QML one shared object for the Quran screens' text scale and for the small choices their
 * components make. Control enters through create(), which attaches the current theme provider.
 * From then on a change in that provider or in the platform's factor runs update(), which
 * recomputes the scale. The static calls keep no state and mostly forward to the kit's free
 * functions.
 */
#include "ui/features/quran/kit/quran_kit.h"

#include <algorithm>
#include <cmath>

#include "asset_bundle/asset_bundle.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/kit_text_scale.h"
#include "ui/core/root_providers.h"
#include "ui/features/quran/kit/quran_icons.h"
#include "ui/features/quran/kit/quran_style.h"
#include "utils/qml_singleton.h"

QuranKit::QuranKit()
{
    // The platform's own factor is the one the phone kit reads.
    connect(&KitTextScale::instance(), &KitTextScale::changed, this, &QuranKit::update);
}

QuranKit &QuranKit::instance()
{
    static QuranKit kit;
    return kit;
}

QuranKit *QuranKit::create(QQmlEngine *, QJSEngine *)
{
    QuranKit &kit = instance();
    // A provider set earlier through follow() is kept; the root one is only taken when none is
    // held.
    if (!kit.m_provider && RootProviders::current())
        kit.follow(RootProviders::current()->themeProvider());
    return exposeToQml(kit);
}

void QuranKit::follow(ThemeProvider *provider)
{
    // Without this, a replaced provider would go on triggering updates. Disconnecting the empty
    // initial handle does nothing.
    disconnect(m_followed);
    m_provider = provider;
    if (provider)
        m_followed = connect(provider, &ThemeProvider::changed, this, &QuranKit::update);
    update();
}

void QuranKit::update()
{
    // The minimum divides out to 1 in quranTextScale(), so without a provider the platform's
    // factor stands alone.
    const double fontScale = m_provider ? m_provider->fontScale() : ThemeProvider::kMinFontScale;
    const double scale = quranTextScale(fontScale, KitTextScale::instance().systemScale());
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    emit changed();
}

QUrl QuranKit::streakImage()
{
    const QString path = QStringLiteral("assets/icons/streak.png");
    if (AssetBundle *assets = AssetBundle::shared())
        return QUrl::fromLocalFile(assets->filePath(path));
    return QUrl::fromLocalFile(AssetBundle(AssetBundle::defaultRoot()).filePath(path));
}

QuranPalette QuranKit::palette(const AppThemeColors &colors, bool dark) { return QuranPalette::of(colors, dark); }

AppTextStyle QuranKit::style(qreal size, qreal height, int weight)
{
    return quranStyle(size, height > 0 ? std::optional<qreal>(height) : std::nullopt, weight);
}

int QuranKit::juzForPage(int page) { return quranJuzForPage(page); }

// The finiteness test comes first because std::clamp lets NaN through; infinity gives 0 too, not a
// full bar.
qreal QuranKit::progressFill(qreal value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

QString QuranKit::iconSource(const QString &name, const QColor &color) { return quran_icons::source(name, color); }

QuranKit::Transport QuranKit::transport(bool loading, bool playing)
{
    if (loading)
        return Spinner;
    return playing ? Pause : Play;
}

#include "moc_quran_kit.cpp"
