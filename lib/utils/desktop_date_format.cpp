#include "desktop_date_format.h"

#include <memory>
#include <unordered_map>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

// Formatters are costly to build and the screens format the same handful of
// patterns on every tick, so each pattern keeps its own (UI thread only).
class FormatterCache {
public:
    icu::SimpleDateFormat *get(QStringView pattern)
    {
        const QString key = pattern.toString();
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second.get();

        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString icuPattern(reinterpret_cast<const char16_t *>(pattern.utf16()),
                                            static_cast<int32_t>(pattern.size()));
        auto format = std::make_unique<icu::SimpleDateFormat>(icuPattern, icu::Locale("en", "US"), status);
        if (U_FAILURE(status))
            return nullptr;
        // The instant handed to ICU carries the wall-clock fields in UTC, and a
        // proleptic Gregorian calendar keeps old dates on the same fields.
        format->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
        if (auto *calendar = dynamic_cast<icu::GregorianCalendar *>(
                const_cast<icu::Calendar *>(format->getCalendar()))) {
            calendar->setGregorianChange(-1e300, status);
        }
        return m_formats.emplace(key, std::move(format)).first->second.get();
    }

private:
    struct Hash {
        size_t operator()(const QString &s) const noexcept { return qHash(s); }
    };
    std::unordered_map<QString, std::unique_ptr<icu::SimpleDateFormat>, Hash> m_formats;
};

FormatterCache &cache()
{
    static FormatterCache instance;
    return instance;
}

QString withAsciiSpaces(const icu::UnicodeString &text)
{
    QString result(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
    for (QChar &c : result) {
        if (c == QChar(0x202F) || c == QChar(0x00A0) || c == QChar(0x2009))
            c = QLatin1Char(' ');
    }
    return result;
}

} // namespace

namespace DesktopDateFormat {

QString format(const QDateTime &dateTime, QStringView pattern)
{
    if (!dateTime.isValid())
        return {};
    icu::SimpleDateFormat *formatter = cache().get(pattern);
    if (!formatter)
        return {};
    // The same fields read as UTC give the instant ICU formats back as those fields.
    const QDateTime wallClock(dateTime.date(), dateTime.time(), Qt::UTC);
    icu::UnicodeString out;
    formatter->format(static_cast<UDate>(wallClock.toMSecsSinceEpoch()), out);
    return withAsciiSpaces(out);
}

QString format(const QDate &date, QStringView pattern)
{
    if (!date.isValid())
        return {};
    return format(QDateTime(date, QTime(0, 0), Qt::UTC), pattern);
}

} // namespace DesktopDateFormat
