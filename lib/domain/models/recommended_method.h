#pragma once

#include <QString>

#include <optional>

// The calculation method that a country's own authorities or its mosques
// mostly follow, by the country's English name as the country list gives
// it; the Muslim World League for every country not in the table. Nothing
// for an empty name.
namespace RecommendedMethod {

// The Muslim World League's method, for a country not in the table.
inline constexpr int kWorldwide = 3;

std::optional<int> forCountry(const QString &country);

} // namespace RecommendedMethod
