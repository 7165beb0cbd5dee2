#pragma once

#include <QString>

#include <optional>

// The calculation method that a country's own authorities or its mosques
// mostly follow, by the country's English name as the country list gives
// it; the Muslim World League for every country not in the table. Nothing
// for an empty name.
namespace RecommendedMethod {

std::optional<int> forCountry(const QString &country);

} // namespace RecommendedMethod
