/*
 * Keeps one text factor for all kit texts, worked out from the system scale and the followed
 * provider's font scale. Each input ends in update(), which signals only a real change.
 */
#include "ui/core/kit_text_scale.h"

#include <cmath>

#include "providers/desktop_theme_provider.h"
#include "ui/core/root_providers.h"
#include "utils/edition.h"
#include "utils/qml_singleton.h"

KitTextScale &KitTextScale::instance()
{
    static KitTextScale scale;
    return scale;
}

double KitTextScale::textScaleFor(double systemScale, double fontScale)
{
    // With a smallest font scale of 0.8, a font scale of 1.0 under a system scale of 1.3 gives 1.3
    // × 1.25 = 1.625.
    return systemScale * (fontScale / ThemeProvider::kMinFontScale);
}

void KitTextScale::follow(ThemeProvider *provider)
{
    // Otherwise the provider followed before would go on calling update().
    disconnect(m_followed);
    m_provider = provider;
    if (provider)
        m_followed = connect(provider, &ThemeProvider::changed, this, &KitTextScale::update);
    update();
}

void KitTextScale::setSystemScale(double scale)
{
    if (!std::isfinite(scale) || scale <= 0)
        return;
    m_systemScale = scale;
    update();
}

void KitTextScale::update()
{
    // A destroyed provider reads as null here, which gives 1.
    const double scale =
        m_provider && !isDesktopEdition() ? textScaleFor(m_systemScale, m_provider->fontScale()) : 1.0;
    if (scale == m_scale)
        return;
    m_scale = scale;
    emit changed();
}

AppTextStyle KitTextScale::scaled(const AppTextStyle &style, double factor)
{
    // An unusable factor leaves the style as it is.
    if (factor == 1.0 || !std::isfinite(factor) || factor <= 0)
        return style;
    return style.resized(style.size() * factor);
}

KitTextScale *KitTextScale::create(QQmlEngine *, QJSEngine *)
{
    KitTextScale &scale = instance();
    // The running root's look, unless something was followed already.
    if (!scale.m_provider && RootProviders::current())
        scale.follow(RootProviders::current()->themeProvider());
    return exposeToQml(scale);
}

#include "moc_kit_text_scale.cpp"
