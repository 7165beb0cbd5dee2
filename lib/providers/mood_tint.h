#pragma once

#include <QColor>
#include <QString>

#include <optional>

// A small colour-grading recipe for the time of day.
struct MoodTint {
    double hueShift = 0.0;        // degrees of hue rotation
    double saturationDelta = 0.0; // a fraction
    double brightnessDelta = 0.0; // a fraction
    QColor tintColor = QColor(0, 0, 0, 0);
    double tintOpacity = 0.0;
    QString label = QStringLiteral("neutral");

    // The recipe of a prayer period ("Fajr" … "Isha"); neutral for anything else.
    static MoodTint forPrayer(const std::optional<QString> &prayer);
    // Nudged by the sun: brighter and richer while it is high, muted below
    // the horizon.
    MoodTint refinedBySunAltitude(double altitudeDegrees) const;

    friend bool operator==(const MoodTint &, const MoodTint &) = default;
};
