/*
 * Gives each prayer period a fixed tint and then shifts its saturation and brightness slightly
 * with the sun's height. A missing or unknown prayer name gets the default tint.
 */
#include "providers/mood_tint.h"

#include <algorithm>

MoodTint MoodTint::forPrayer(const std::optional<QString> &prayer)
{
    struct Row {
        const char16_t *prayer;
        MoodTint tint;
    };
    static const Row rows[] = {
        {u"Fajr", {-8.0, -0.05, -0.05, QColor(0x1A, 0x23, 0x7E), 0.08, QStringLiteral("fajr")}},
        {u"Dhuhr", {4.0, 0.02, 0.03, QColor(0xFF, 0xF8, 0xE1), 0.05, QStringLiteral("dhuhr")}},
        {u"Asr", {8.0, 0.04, 0.01, QColor(0xFF, 0xCC, 0x80), 0.06, QStringLiteral("asr")}},
        {u"Maghrib", {14.0, 0.06, -0.02, QColor(0xD8, 0x43, 0x15), 0.1, QStringLiteral("maghrib")}},
        {u"Isha", {-12.0, -0.03, -0.06, QColor(0x0D, 0x47, 0xA1), 0.09, QStringLiteral("isha")}},
    };
    if (prayer) {
        for (const Row &row : rows) {
            if (*prayer == row.prayer)
                return row.tint;
        }
    }
    return MoodTint{};
}

MoodTint MoodTint::refinedBySunAltitude(double altitudeDegrees) const
{
    // The effect grows evenly up to 45 degrees above or below the horizon and then stays level. At
    // 22.5 degrees v is 0.5, which adds 0.0075 to saturation and 0.01 to brightness; below the
    // horizon both are lowered.
    const double v = std::clamp(altitudeDegrees / 45.0, -1.0, 1.0);
    MoodTint refined = *this;
    refined.saturationDelta = std::clamp(saturationDelta + 0.015 * v, -0.1, 0.1);
    refined.brightnessDelta = std::clamp(brightnessDelta + 0.02 * v, -0.1, 0.1);
    return refined;
}
