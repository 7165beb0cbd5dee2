/*
 * Formats dates, with or without hours and minutes, by writing digits straight into a stack
 * buffer. The overloads funnel into the one taking a date and a time, which returns an empty
 * string for invalid input.
 */
#include "utils/app_formatters.h"

namespace {

// Writes `value` zero-padded to `width` digits (more when it needs them) and
// returns the position after it. Day maps are written thousands of times in a
// method comparison, so this avoids QString::arg and QDate::toString.
QChar *writeNumber(QChar *out, int value, int width)
{
    char16_t digits[12];
    int count = 0;
    // Unsigned negation also handles the smallest int, whose positive counterpart does not fit in
    // an int.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[count++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *out++ = u'-';
    // The sign is not counted in the width: 7 at width 2 gives "07", -5 at width 4 gives "-0005".
    for (int pad = count; pad < width; ++pad)
        *out++ = u'0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

} // namespace

QString AppDateFormat::pattern() const
{
    return m_pattern == Pattern::Date ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd'T'HH:mm");
}

QString AppDateFormat::format(const QDateTime &dateTime) const
{
    if (!dateTime.isValid())
        return {};
    return format(dateTime.date(), dateTime.time());
}

QString AppDateFormat::format(QDate date) const
{
    // Under IsoDateTime a bare date therefore ends in T00:00.
    return format(date, QTime(0, 0));
}

QString AppDateFormat::format(QDate date, QTime time) const
{
    // The Date pattern ignores the time, even an invalid one.
    if (!date.isValid() || (m_pattern == Pattern::IsoDateTime && !time.isValid()))
        return {};
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);

    // The longest result is 23 characters: 11 for a signed ten-digit year, 12 for the rest.
    QChar buffer[32];
    QChar *out = writeNumber(buffer, year, 4);
    *out++ = u'-';
    out = writeNumber(out, month, 2);
    *out++ = u'-';
    out = writeNumber(out, day, 2);
    if (m_pattern == Pattern::IsoDateTime) {
        *out++ = u'T';
        out = writeNumber(out, time.hour(), 2);
        *out++ = u':';
        out = writeNumber(out, time.minute(), 2);
    }
    return QString(buffer, out - buffer);
}

const AppDateFormat &AppFormatters::date()
{
    static const AppDateFormat format(AppDateFormat::Pattern::Date);
    return format;
}

const AppDateFormat &AppFormatters::isoDateTime()
{
    static const AppDateFormat format(AppDateFormat::Pattern::IsoDateTime);
    return format;
}
