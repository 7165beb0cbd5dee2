#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// One of the two fixed numeric patterns shared by day keys and day maps. It
// writes ASCII digits whatever the locale and takes the fields of a date-time
// as they are, with no conversion between time zones. Invalid input gives "".
class AppDateFormat
{
public:
    enum class Pattern { Date, IsoDateTime };

    explicit AppDateFormat(Pattern pattern) : m_pattern(pattern) { }

    // "yyyy-MM-dd" or "yyyy-MM-dd'T'HH:mm".
    QString pattern() const;
    QString format(const QDateTime &dateTime) const;
    // A date alone is taken at 00:00.
    QString format(QDate date) const;
    QString format(QDate date, QTime time) const;

private:
    Pattern m_pattern;
};

class AppFormatters
{
public:
    AppFormatters() = delete;

    // "yyyy-MM-dd": day keys, backend date filters, the `date` of a day map.
    static const AppDateFormat &date();
    // "yyyy-MM-dd'T'HH:mm": the six times of a calculated day map.
    static const AppDateFormat &isoDateTime();
};
