#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppearanceSync;
class SystemAppearance;
class ThemeProvider;

// The root of the desktop edition: at start and on every change of the theme
// provider it hands the host the appearance and sets the text scale of every
// desktop page to the system's scale times the user's (font scale ÷ 0.8, so
// the default 0.8 keeps the system's).
class DesktopApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double textScale READ textScale NOTIFY changed)
public:
    // The running root's provider, the shared sync and this system.
    explicit DesktopApp(QObject *parent = nullptr);
    DesktopApp(ThemeProvider *provider, AppearanceSync *sync, std::shared_ptr<SystemAppearance> system,
               QObject *parent = nullptr);

    double textScale() const { return m_textScale; }
    static double textScaleFor(double systemScale, double fontScale);

signals:
    void changed();

private:
    void build();

    QPointer<ThemeProvider> m_provider;
    AppearanceSync *m_sync;
    std::shared_ptr<SystemAppearance> m_system;
    double m_textScale = 1.0;
};
