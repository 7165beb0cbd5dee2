/*
 * Formats numbers with a fixed count of decimals by rounding their decimal digits as text. The
 * absolute value is expanded to 80 decimals, cut to the wanted length and rounded by the first
 * dropped digit, then the point and sign are put back. coordinateLabel joins two such numbers.
 */
#include "ui/features/travel/picker/coordinate_label.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

QString fixedDecimals(double value, int decimals)
{
    // Infinity and NaN have no decimal point for the digit work below.
    if (!std::isfinite(value))
        return QString::number(value);
    decimals = std::clamp(decimals, 0, 17);
    // Far more digits than a coordinate's exact expansion needs to tell a
    // true half-way value from a near one.
    constexpr int kExact = 80;
    // The largest double has 309 integer digits, so with the point and 80 decimals it needs 390
    // characters.
    std::array<char, 512> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::fixed, kExact);
    if (error != std::errc())
        return QString::number(value, 'f', decimals);
    std::string digits(buffer.data(), end);
    const size_t point = digits.find('.');
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, size_t(decimals));
    // The clamp to 17 decimals keeps this index inside the 80 expanded ones.
    const bool roundUp = digits[point + 1 + size_t(decimals)] >= '5';
    if (roundUp) {
        size_t at = kept.size();
        // Carries leftwards through nines. For 9.96875 with one decimal, "99" becomes "00", then
        // "100" once a leading 1 is inserted, and the result is "10.0".
        while (at > 0) {
            --at;
            if (kept[at] == '9') {
                kept[at] = '0';
            } else {
                ++kept[at];
                break;
            }
            if (at == 0)
                kept.insert(kept.begin(), '1');
        }
    }
    const size_t integerDigits = kept.size() - size_t(decimals);
    std::string text = kept.substr(0, integerDigits);
    if (decimals > 0)
        text += '.' + kept.substr(integerDigits);
    // The sign comes from the original value, so -0.00001 with four decimals gives "-0.0000".
    if (std::signbit(value))
        text.insert(text.begin(), '-');
    return QString::fromStdString(text);
}

QString coordinateLabel(double latitude, double longitude, int decimals)
{
    return fixedDecimals(latitude, decimals) + QStringLiteral(", ") + fixedDecimals(longitude, decimals);
}
