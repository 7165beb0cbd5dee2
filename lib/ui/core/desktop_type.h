#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_text_style.h"

class QJSEngine;
class QQmlEngine;

// The text styles of the desktop pages at one text scale. Sizes are logical
// pixels and need not be whole; every size is multiplied by the scale.
struct DesktopStyles {
    Q_GADGET
    QML_VALUE_TYPE(desktopStyles)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)
    Q_PROPERTY(AppTextStyle bodySmall READ bodySmall CONSTANT)

public:
    static constexpr int kDefaultWeight = 400;
    static constexpr int kNumeralWeight = 300;
    static constexpr double kEyebrowSize = 11;

    double scale = 1.0;

    // Inter; a height of 0 keeps the typeface's own line height.
    Q_INVOKABLE AppTextStyle sans(double size, int weight = kDefaultWeight, double height = 0) const;
    // Instrument Serif, slightly tightened.
    Q_INVOKABLE AppTextStyle serif(double size, double height = 1.1) const;
    // The application's small body style set in Inter.
    AppTextStyle bodySmall() const;
    // Small capitals-style labels, widely spaced; callers write the text in capitals.
    Q_INVOKABLE AppTextStyle eyebrow(double size = kEyebrowSize) const;
    // Figures for clocks and counters: every digit has one advance, so a
    // ticking time never jitters.
    Q_INVOKABLE AppTextStyle numeral(double size, int weight = kNumeralWeight) const;
    Q_INVOKABLE AppTextStyle arabic(double size) const;
    Q_INVOKABLE AppTextStyle arabicDate(double size) const;

    bool operator==(const DesktopStyles &) const = default;

private:
    double scaled(double size) const { return size * scale; }
};

// The application-wide text scale, which the desktop root sets from the
// user's choice, and the styles at it. QML takes the styles from the
// DesktopType singleton, whose every style reads `styles` here, so that a
// binding holding a style is evaluated again when the scale changes.
class DesktopTextScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double textScale READ textScale NOTIFY changed)
    Q_PROPERTY(DesktopStyles styles READ styles NOTIFY changed)

public:
    static DesktopTextScale &instance();

    double textScale() const { return m_styles.scale; }
    // Non-finite or non-positive scales are ignored.
    void setTextScale(double scale);
    DesktopStyles styles() const { return m_styles; }

    static DesktopTextScale *create(QQmlEngine *, QJSEngine *);

signals:
    void changed();

private:
    DesktopTextScale() = default;

    DesktopStyles m_styles;
};
