#include "ui/core/gallery/kit_gallery.h"

#include <QQmlApplicationEngine>
#include <QTimer>

#include "asset_bundle/asset_bundle.h"
#include "ui/core/app_fonts.h"
#include "ui/core/root_providers.h"

namespace {
// Longer than the slowest entrance (the offline animation's one-second fade).
constexpr int kSettleMs = 2200;
} // namespace

KitGallery::KitGallery(QQmlApplicationEngine &engine, ImageProviders imageProviders, QObject *parent)
    : QObject(parent), m_engine(engine), m_imageProviders(std::move(imageProviders))
{
}

KitGallery::~KitGallery()
{
    if (RootProviders::current() == m_providers.get())
        RootProviders::setCurrent(nullptr);
}

void KitGallery::start()
{
    m_assets = std::make_unique<AssetBundle>(AssetBundle::defaultRoot());
    AppFonts::loadBundled(*m_assets);
    // No preferences store: the theme provider starts at its defaults and
    // nothing the gallery does is saved.
    m_providers = std::make_unique<RootProviders>();
    RootProviders::setCurrent(m_providers.get());

    if (m_imageProviders)
        m_imageProviders(m_engine, m_assets->root());
    m_engine.load(QUrl(QStringLiteral("qrc:/Miqvera/ui/core/gallery/KitGalleryWindow.qml")));
    const auto roots = m_engine.rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constLast());
    if (!m_window) {
        emit windowShown(nullptr);
        return;
    }
    QTimer::singleShot(kSettleMs, this, [this]() { emit windowShown(m_window); });
}

#include "moc_kit_gallery.cpp"
