#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_text_style.h"

class QJSEngine;
class QQmlEngine;
class ThemeProvider;

// The factor every kit text (AppText and the styles it draws) is scaled by in
// the phone edition: the user's font scale over its smallest value, so 0.8
// is the designed size and 1.0 a quarter larger, times the system's own text
// scale. The desktop edition sizes its texts itself (DesktopApp), so there
// the factor stays 1 and its pages keep their sizes.
class KitTextScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double scale READ scale NOTIFY changed)

public:
    static KitTextScale &instance();

    // The text scale for a font scale (0.8 .. 1.0) under a system text scale.
    static double textScaleFor(double systemScale, double fontScale);

    double scale() const { return m_scale; }
    double systemScale() const { return m_systemScale; }

    // Follows this provider's font scale from now on (null: none, factor 1).
    void follow(ThemeProvider *provider);
    // The system's text scale; this machine's phone stand-in has none (1).
    void setSystemScale(double scale);

    // The style with its size times the factor (fractions kept).
    Q_INVOKABLE static AppTextStyle scaled(const AppTextStyle &style, double factor);

    static KitTextScale *create(QQmlEngine *, QJSEngine *);

signals:
    void changed();

private:
    KitTextScale() = default;
    void update();

    QPointer<ThemeProvider> m_provider;
    QMetaObject::Connection m_followed;
    double m_systemScale = 1.0;
    double m_scale = 1.0;
};
