#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

// Dates and times of the desktop screens, in the application's one locale,
// English (United States), with ICU date patterns ("EEEE, d MMMM y", "h:mm a").
//
// The value's own wall-clock fields are formatted as they stand: zone
// arithmetic is Qt's (system tzdata), never ICU's older built-in zone data.
// ICU puts a narrow no-break space before AM and PM; the screens and the host
// expect a plain ASCII space there, so every space ICU emits is made ASCII.
namespace DesktopDateFormat {

QString format(const QDateTime &dateTime, QStringView pattern);
QString format(const QDate &date, QStringView pattern);

} // namespace DesktopDateFormat
