#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A city or country list that cannot be read, or is not the JSON it should be.
class GeoListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GeoPoint {
    double latitude;
    double longitude;
};

struct GeoCountry {
    std::string name;
    std::string normalizedName;
    std::string isoCode;
    // Common and former names ("UK", "Turkey", "Swaziland") and the names
    // earlier lists gave it, as users may have stored them.
    std::vector<std::string> otherNames;
    std::vector<std::string> normalizedOtherNames;

    // Whether the country goes by this normalised name (normalizedPlaceName).
    bool isCalled(std::string_view normalized) const
    {
        if (normalized.empty())
            return false;
        if (normalizedName == normalized)
            return true;
        for (const std::string &other : normalizedOtherNames) {
            if (other == normalized)
                return true;
        }
        return false;
    }
};

// Texts one after another in one UTF-8 buffer: each ends at its end and
// starts where the previous one ends.
struct TextColumn {
    std::span<const uint32_t> ends;
    std::string_view text;

    size_t size() const { return ends.size(); }
    std::string_view operator[](size_t index) const
    {
        const uint32_t start = index == 0 ? 0 : ends[index - 1];
        return text.substr(start, ends[index] - start);
    }
};

// A first-level division of a country; cities name theirs by `isoCode`.
struct GeoState {
    std::string_view name;
    std::string_view countryCode;
    std::string_view isoCode;
};

// The state list in list order, as three columns of equal length.
struct GeoStates {
    TextColumn names;
    TextColumn countryCodes;
    TextColumn isoCodes;

    size_t size() const { return names.size(); }
    bool empty() const { return size() == 0; }
    GeoState operator[](size_t index) const { return {names[index], countryCodes[index], isoCodes[index]}; }
};

// The world city and country lists in the compact form that lookups scan.
// The whole list stays in memory for the life of the process, so a city is a
// few fixed-size values and its name part of one UTF-8 buffer, in list
// order. A city whose coordinates do not parse is kept (it can still be
// chosen by name) with a point that is not finite; lookups by position or
// for coordinates pass over it.
struct GeoTables {
    // Per city, in list order, and the cities grouped by country. They look
    // into what cityStorage keeps: the compact city table mapped from its
    // file, or the columns a JSON list was parsed into.
    std::span<const GeoPoint> points;
    std::span<const uint32_t> nameEnds;  // a city's name ends here in names and starts where the previous one ends
    std::span<const uint32_t> cityCodes; // index into codes
    std::string_view names;
    std::span<const uint32_t> cityStates;  // index into stateCodes
    std::span<const uint32_t> populations; // inhabitants, 0 where the list names none
    std::span<const uint32_t> codeCities;  // cities grouped by code, in list order within a code
    std::span<const uint32_t> codeStarts;  // per code, where its group starts in codeCities; one more at the end
    std::shared_ptr<const void> cityStorage;

    std::vector<GeoCountry> countries; // in list order, every entry

    // In list order, every entry: from the compact city table, or from a
    // JSON state list into what stateStorage keeps.
    GeoStates states;
    std::shared_ptr<const void> stateStorage;

    std::vector<std::string> stateCodes;                        // distinct city state codes
    std::unordered_map<std::string, uint32_t> stateCodeIndexes; // code → index into stateCodes

    std::vector<std::string> codes;                        // distinct city country codes
    std::unordered_map<std::string, uint32_t> codeIndexes; // code → index into codes

    size_t cityCount() const { return points.size(); }
    std::string_view name(size_t city) const
    {
        const uint32_t start = city == 0 ? 0 : nameEnds[city - 1];
        return {names.data() + start, nameEnds[city] - start};
    }
    std::string_view countryCode(size_t city) const { return codes[cityCodes[city]]; }
    std::string_view stateCode(size_t city) const { return stateCodes[cityStates[city]]; }
    bool hasPoint(size_t city) const { return std::isfinite(points[city].latitude) && std::isfinite(points[city].longitude); }
    std::span<const uint32_t> citiesOf(const std::string &code) const;
};
