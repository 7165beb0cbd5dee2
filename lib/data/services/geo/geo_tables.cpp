/*
 * Looks up one country code's cities without copying them.
 */
#include "data/services/geo/geo_tables.h"

std::span<const uint32_t> GeoTables::citiesOf(const std::string &code) const
{
    const auto found = codeIndexes.find(code);
    if (found == codeIndexes.end())
        return {};
    const uint32_t start = codeStarts[found->second];
    // The extra last start ends the final code's group.
    return {codeCities.data() + start, codeStarts[found->second + 1] - start};
}
