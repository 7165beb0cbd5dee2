#pragma once

#include "utils/ordered_variant_map.h"

// One day of prayer times: `date`, `city`, `fajr`, `sunrise`, `dhuhr`, `asr`,
// `maghrib`, `isha` (local "yyyy-MM-dd'T'HH:mm" texts for a calculated day) and
// the `hijri` sub-map, in that order. A backend day carries its row's columns.
using PrayerDayMap = OrderedVariantMap;
