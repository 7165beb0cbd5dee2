#pragma once

#include <QIODevice>

#include "data/services/geo/geo_tables.h"

// The city part of GeoTables as one compact file, made at build time from the
// JSON city list: its arrays as they lie in memory, so the first lookup of a
// run reads them straight into place instead of parsing some 23 MB of JSON.
//
// Layout, every number little-endian:
//   "MQCITY01"
//   u32 cities, names bytes, country codes, country code bytes, state codes, state code bytes
//   f64 latitude, f64 longitude     per city (NaN: no point)
//   u32 name end                    per city (into the names)
//   u32 country code                per city (index into the country codes)
//   u32 state code                  per city (index into the state codes)
//   u32 population                  per city
//   u32 end                         per country code, then the codes' UTF-8
//   u32 end                         per state code, then the codes' UTF-8
//   the names' UTF-8
namespace CityTableFile {

inline constexpr char kMagic[8] = {'M', 'Q', 'C', 'I', 'T', 'Y', '0', '1'};

// Whether the device's next bytes start a city table (it is read from where it stands).
bool startsTable(QIODevice &device);

// Writes the tables' cities; throws GeoListError when the device fails.
void write(const GeoTables &tables, QIODevice &device);

// Fills the tables' cities (points, names, codes and populations, with the
// code indexes) from a whole city table file of `size` bytes, read from the
// device's start into memory the tables keep. Everything is checked before
// it is used: counts against the size, every index against its list,
// offsets in order, text valid UTF-8. Throws GeoListError when the file is
// not such a table.
void read(QIODevice &device, qint64 size, GeoTables &tables);

// As read(), from the file mapped into memory, which the tables then keep
// mapped: its pages come from the system's file cache rather than being
// copied into fresh memory, which is most of what a first lookup costs.
void map(const QString &path, GeoTables &tables);

} // namespace CityTableFile
