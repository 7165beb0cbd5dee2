#pragma once

#include <QDate>

#include <optional>

#include "domain/models/hijri_date_info.h"
#include "ui/core/islamic_events_data.h"

// The occasion a day of the Hijri calendar page shows: a fixed yearly event
// first, else a possible Laylat al-Qadr on Ramadan's odd nights from the
// 21st, else Friday.
namespace HijriDayEvent {

const IslamicEvent &laylatAlQadr();
const IslamicEvent &friday();

std::optional<IslamicEvent> of(const HijriDateInfo &hijri, QDate gregorian);

} // namespace HijriDayEvent
