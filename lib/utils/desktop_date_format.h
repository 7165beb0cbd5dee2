#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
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

// Builds the formatters of these patterns on a worker thread, for a screen
// that formats with them soon on the UI thread, which then takes them ready
// (or waits for the rest): a formatter costs the UI thread a few hundred
// microseconds to build, the first one several times that (it reads the
// locale's data). Patterns already built are left alone.
void prepareAside(const QStringList &patterns);

} // namespace DesktopDateFormat
