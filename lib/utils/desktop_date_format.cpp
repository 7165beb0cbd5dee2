#include "desktop_date_format.h"

#include <QFuture>
#include <QtConcurrent>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

QString withAsciiSpaces(const icu::UnicodeString &text)
{
    QString result(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
    for (QChar &c : result) {
        if (c == QChar(0x202F) || c == QChar(0x00A0) || c == QChar(0x2009))
            c = QLatin1Char(' ');
    }
    return result;
}

// One pattern's formatter and its last few texts: the screens format the
// same prayer times and the same date again on every one-second tick, and an
// ICU format costs far more than the lookup.
class PatternFormat {
public:
    explicit PatternFormat(std::unique_ptr<icu::SimpleDateFormat> formatter) : m_formatter(std::move(formatter)) {}

    QString format(UDate instant)
    {
        for (const auto &entry : m_recent) {
            if (entry && entry->first == instant)
                return entry->second;
        }
        icu::UnicodeString out;
        m_formatter->format(instant, out);
        QString text = withAsciiSpaces(out);
        m_recent[m_next] = std::make_pair(instant, text);
        m_next = (m_next + 1) % m_recent.size();
        return text;
    }

private:
    std::unique_ptr<icu::SimpleDateFormat> m_formatter;
    std::array<std::optional<std::pair<UDate, QString>>, 8> m_recent;
    size_t m_next = 0;
};

std::unique_ptr<icu::SimpleDateFormat> newFormatter(QStringView pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString icuPattern(reinterpret_cast<const char16_t *>(pattern.utf16()),
                                        static_cast<int32_t>(pattern.size()));
    auto format = std::make_unique<icu::SimpleDateFormat>(icuPattern, icu::Locale("en", "US"), status);
    if (U_FAILURE(status))
        return nullptr;
    // The instant handed to ICU carries the wall-clock fields in UTC, and a
    // proleptic Gregorian calendar keeps old dates on the same fields.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
    if (auto *calendar =
            dynamic_cast<icu::GregorianCalendar *>(const_cast<icu::Calendar *>(format->getCalendar()))) {
        calendar->setGregorianChange(-1e300, status);
    }
    return format;
}

// Formatters built on a worker, handed over whole once it is done.
using Built = std::vector<std::pair<QString, std::unique_ptr<icu::SimpleDateFormat>>>;

// Formatters are costly to build and the screens format the same handful of
// patterns on every tick, so each pattern keeps its own (UI thread only).
class FormatterCache {
public:
    PatternFormat *get(QStringView pattern)
    {
        const QString key = pattern.toString();
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second.get();
        if (m_aside) {
            adopt(m_aside->result());
            m_aside.reset();
            found = m_formats.find(key);
            if (found != m_formats.end())
                return found->second.get();
        }
        auto format = newFormatter(pattern);
        if (!format)
            return nullptr;
        return m_formats.emplace(key, std::make_unique<PatternFormat>(std::move(format))).first->second.get();
    }

    void prepareAside(const QStringList &patterns)
    {
        QStringList wanted;
        for (const QString &pattern : patterns) {
            if (!m_formats.contains(pattern))
                wanted.append(pattern);
        }
        if (wanted.isEmpty() || m_aside)
            return;
        m_aside = QtConcurrent::run([wanted]() {
            auto built = std::make_shared<Built>();
            for (const QString &pattern : wanted)
                built->emplace_back(pattern, newFormatter(pattern));
            return built;
        });
    }

private:
    void adopt(const std::shared_ptr<Built> &built)
    {
        for (auto &[pattern, format] : *built) {
            if (format && !m_formats.contains(pattern))
                m_formats.emplace(pattern, std::make_unique<PatternFormat>(std::move(format)));
        }
    }

    struct Hash {
        size_t operator()(const QString &s) const noexcept { return qHash(s); }
    };
    std::unordered_map<QString, std::unique_ptr<PatternFormat>, Hash> m_formats;
    std::optional<QFuture<std::shared_ptr<Built>>> m_aside;
};

FormatterCache &cache()
{
    static FormatterCache instance;
    return instance;
}

} // namespace

namespace DesktopDateFormat {

QString format(const QDateTime &dateTime, QStringView pattern)
{
    if (!dateTime.isValid())
        return {};
    PatternFormat *formatter = cache().get(pattern);
    if (!formatter)
        return {};
    // The same fields read as UTC give the instant ICU formats back as those fields.
    const QDateTime wallClock(dateTime.date(), dateTime.time(), Qt::UTC);
    return formatter->format(static_cast<UDate>(wallClock.toMSecsSinceEpoch()));
}

QString format(const QDate &date, QStringView pattern)
{
    if (!date.isValid())
        return {};
    return format(QDateTime(date, QTime(0, 0), Qt::UTC), pattern);
}

void prepareAside(const QStringList &patterns) { cache().prepareAside(patterns); }

} // namespace DesktopDateFormat
