#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_text_style.h"

class QJSEngine;
class QQmlEngine;

// The text styles of the desktop pages. Sizes are logical pixels and need not
// be whole; every size is multiplied by one application-wide text scale,
// which the desktop root sets from the user's choice.
class DesktopType : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double textScale READ textScale NOTIFY changed)
    Q_PROPERTY(AppTextStyle bodySmall READ bodySmall NOTIFY changed)

public:
    static constexpr int kDefaultWeight = 400;
    static constexpr int kNumeralWeight = 300;
    static constexpr double kEyebrowSize = 11;

    // The process's styles (the QML singleton).
    static DesktopType &instance();

    double textScale() const { return m_textScale; }
    // Non-finite or non-positive scales are ignored.
    void setTextScale(double scale);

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

    static DesktopType *create(QQmlEngine *, QJSEngine *);

signals:
    void changed();

private:
    DesktopType() = default;
    double scaled(double size) const { return size * m_textScale; }

    double m_textScale = 1.0;
};
