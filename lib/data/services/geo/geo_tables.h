#pragma once

#include <QString>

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

// One listed city whose coordinates parse. Its texts live in the tables'
// shared text buffer, so a city costs one fixed-size row.
struct GeoCity {
    double latitude;
    double longitude;
    uint32_t textOffset;     // the UTF-8 name, followed by its normalised form
    uint32_t nameSize;
    uint32_t normalizedSize;
    uint32_t code;           // index into the tables' country codes
};

struct GeoCountry {
    std::string name;
    std::string normalizedName;
    std::string isoCode;
};

// The world city and country lists in the compact form that lookups scan.
// The whole list stays in memory for the life of the process, so it holds
// UTF-8 texts in one buffer instead of a string object per field.
struct GeoTables {
    std::vector<GeoCity> cities;      // in list order
    std::vector<GeoCountry> countries; // in list order, every entry
    std::string text;
    std::vector<std::string> codes;                        // distinct city country codes
    std::unordered_map<std::string, uint32_t> codeIndexes; // code → index into codes
    std::vector<uint32_t> codeCities; // indexes into cities, grouped by code, in list order within a code
    std::vector<uint32_t> codeStarts; // per code, where its group starts in codeCities; one more at the end

    std::string_view name(const GeoCity &city) const { return {text.data() + city.textOffset, city.nameSize}; }
    std::string_view normalizedName(const GeoCity &city) const
    {
        return {text.data() + city.textOffset + city.nameSize, city.normalizedSize};
    }
    std::string_view countryCode(const GeoCity &city) const { return codes[city.code]; }
    std::span<const uint32_t> citiesOf(const std::string &code) const;
};

// The largest list file read. The shipped city list is about 17 MB; the cap
// bounds what a damaged or replaced file can make the parser allocate.
inline constexpr qint64 kMaxGeoListBytes = 64LL * 1024 * 1024;

// Reads and parses the two list files (run it on a worker: it takes tens of
// milliseconds). Cities: a JSON array of {name, countryCode, latitude,
// longitude}, coordinates as decimal texts or numbers; an entry whose
// coordinates do not both parse to finite numbers is left out. Countries: a
// JSON array of {name, isoCode}. Throws GeoListError when a file cannot be
// read, is larger than maxBytes or is not such JSON.
std::shared_ptr<const GeoTables> loadGeoTables(const QString &citiesPath, const QString &countriesPath,
                                               qint64 maxBytes = kMaxGeoListBytes);
