#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

class AssetBundle;
class QQmlApplicationEngine;
class RootProviders;

// The kit gallery, shown by the Linux runner with --gallery instead of the
// application: every kit block in light and dark, side by side, in the
// shipped typefaces and the default colour theme (a theme chosen in the
// gallery is only previewed, never saved).
class KitGallery : public QObject {
    Q_OBJECT
public:
    explicit KitGallery(QQmlApplicationEngine &engine, QObject *parent = nullptr);
    ~KitGallery() override;

    void start();

signals:
    // Once the window is up and its entrance animations have settled, so a
    // screenshot shows the finished kit; null when it could not be loaded.
    void windowShown(QQuickWindow *window);

private:
    QQmlApplicationEngine &m_engine;
    std::unique_ptr<AssetBundle> m_assets;
    std::unique_ptr<RootProviders> m_providers;
    QPointer<QQuickWindow> m_window;
};
