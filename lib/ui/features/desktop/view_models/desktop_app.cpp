/*
 * Keeps the host's appearance and the desktop text scale in step with the theme provider. All the
 * work runs through build(), called once by the constructor and again on each change of the
 * provider.
 */
#include "ui/features/desktop/view_models/desktop_app.h"

#include "providers/desktop_theme_provider.h"
#include "ui/core/desktop_type.h"
#include "ui/core/kit_text_scale.h"
#include "ui/core/root_providers.h"
#include "ui/features/desktop/services/appearance_sync.h"
#include "ui/features/desktop/services/system_appearance.h"
#include "utils/guarded.h"

DesktopApp::DesktopApp(QObject *parent)
    : DesktopApp(RootProviders::currentTheme(),
                 &AppearanceSync::shared(), std::make_shared<LinuxSystemAppearance>(), parent)
{
}

DesktopApp::DesktopApp(ThemeProvider *provider, AppearanceSync *sync, std::shared_ptr<SystemAppearance> system,
                       QObject *parent)
    : QObject(parent), m_provider(provider), m_sync(sync), m_system(std::move(system))
{
    // The provider and the sync are not owned here, and without a provider build() does nothing.
    if (m_provider)
        connect(m_provider, &ThemeProvider::changed, this, &DesktopApp::build);
    build();
}

double DesktopApp::textScaleFor(double systemScale, double fontScale)
{
    return KitTextScale::textScaleFor(systemScale, fontScale);
}

void DesktopApp::build()
{
    if (!m_provider)
        return;
    if (m_sync)
        spawnGuarded(QStringLiteral("Could not send the appearance to the host"), m_sync->sync(*m_provider));
    const double scale = textScaleFor(m_system ? m_system->textScale() : 1.0, m_provider->fontScale());
    // Set before the comparison: m_textScale starts at 1.0, so a first scale of 1.0 returns early
    // below but must still reach the shared instance.
    DesktopTextScale::instance().setTextScale(scale);
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    emit changed();
}

#include "moc_desktop_app.cpp"
