#pragma once

#include <QIODevice>

#include "data/services/geo/geo_tables.h"

// The city and state parts of GeoTables as one compact file, made at build
// time from the JSON lists: its arrays as they lie in memory, so the first
// lookup of a run uses them where the file is mapped instead of parsing some
// 27 MB of JSON or building anything of its own.
//
// Layout, every number little-endian, every array aligned to its numbers:
//   "MQCITY02"
//   u32 cities, names bytes, country codes, country code bytes, region codes, region code bytes,
//       states, state name bytes, state country code bytes, state code bytes
//   f64 latitude, f64 longitude     per city (NaN: no point)
//   u32 name end                    per city (into the names)
//   u32 country code                per city (index into the country codes)
//   u32 region code                 per city (index into the region codes)
//   u32 population                  per city
//   u32 group start                 per country code, then one more: the cities
//   u32 city                        per city, grouped by country code, in list order within one
//   u32 end                         per country code
//   u32 end                         per region code
//   u32 name end                    per state
//   u32 country code end            per state
//   u32 code end                    per state
//   the UTF-8 of the country codes, the region codes, the states' names, their
//   country codes and their codes, then the cities' names
namespace CityTableFile {

inline constexpr char kMagic[8] = {'M', 'Q', 'C', 'I', 'T', 'Y', '0', '2'};

// Whether the device's next bytes start a city table (it is read from where it stands).
bool startsTable(QIODevice &device);

// Writes the tables' cities and states; throws GeoListError when the device fails.
void write(const GeoTables &tables, QIODevice &device);

// Fills the tables' cities (points, names, codes and populations, with the
// code indexes and the grouping by country) and states from a whole city
// table file of `size` bytes, read from the device's start into memory the
// tables keep. Everything is checked before it is used: counts against the
// size, every index against its list, offsets in order, every group holding
// its own country's cities, text valid UTF-8. Throws GeoListError when the
// file is not such a table.
void read(QIODevice &device, qint64 size, GeoTables &tables);

// As read(), from the file mapped into memory, which the tables then keep
// mapped: its pages come from the system's file cache rather than being
// copied into fresh memory, which is most of what a first lookup costs.
void map(const QString &path, GeoTables &tables);

} // namespace CityTableFile
