#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <functional>
#include <memory>

class AssetBundle;
class QQmlApplicationEngine;
class QQmlEngine;
class RootProviders;

// The kit gallery, shown by the Linux runner with --gallery instead of the
// application: every kit block in light and dark, side by side, in the
// shipped typefaces and the default colour theme (a theme chosen in the
// gallery is only previewed, never saved).
class KitGallery : public QObject {
    Q_OBJECT
public:
    // Adds the image providers the kit's pictures come from (the screens own
    // their glyphs) to the engine, given the folder holding "assets/...".
    using ImageProviders = std::function<void(QQmlEngine &engine, const QString &assetRoot)>;

    KitGallery(QQmlApplicationEngine &engine, ImageProviders imageProviders, QObject *parent = nullptr);
    ~KitGallery() override;

    void start();

signals:
    // Once the window is up and its entrance animations have settled, so a
    // screenshot shows the finished kit; null when it could not be loaded.
    void windowShown(QQuickWindow *window);

private:
    QQmlApplicationEngine &m_engine;
    ImageProviders m_imageProviders;
    std::unique_ptr<AssetBundle> m_assets;
    std::unique_ptr<RootProviders> m_providers;
    QPointer<QQuickWindow> m_window;
};
