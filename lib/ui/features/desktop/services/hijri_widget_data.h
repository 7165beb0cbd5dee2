#pragma once

#include <QDateTime>

#include <optional>

#include "domain/models/hijri_date_info.h"
#include "ui/features/desktop/services/windows_tray_channel.h"

// The nine keys of the Hijri desktop widget for today's Hijri date: the date,
// the month's English and Arabic names, the moon's lit fraction and whether
// it waxes, and the next month's start with the days until it. All empty
// text when there is no date.
DisplayMap hijriWidgetData(const std::optional<HijriDateInfo> &info, const QDateTime &now);
