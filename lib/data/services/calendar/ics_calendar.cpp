#include "data/services/calendar/ics_calendar.h"

#include <QHash>
#include <QSet>
#include <QStringConverter>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kMarginMs = 172800LL * 1000; // two days: covers any zone offset
// Wider than any offset a feed can write (at most 99:59:59), so a wall time
// this far outside the span cannot reach into it in any zone.
constexpr qint64 kWallFilterMs = 5LL * 86400 * 1000;

// A wall time (the fields as written, no zone applied), kept in a UTC
// QDateTime so it compares and moves like a plain clock reading.
using Wall = QDateTime;

Wall wallOf(const QDate &date, const QTime &time) { return QDateTime(date, time, Qt::UTC); }

struct DateValue {
    Wall wall;
    bool utc = false;
    bool allDay = false;
    QString zoneId;
};

struct Prop {
    QString name;
    QHash<QString, QString> parameters;
    QString value;
};

struct Event {
    QString uid;
    std::optional<DateValue> start;
    std::optional<DateValue> end;
    std::optional<qint64> durationSeconds;
    std::optional<QString> rule;
    std::optional<DateValue> recurrenceId;
    QList<DateValue> excluded;
    bool cancelled = false;
    bool free = false;
};

struct Observance {
    std::optional<Wall> start;
    int offsetFrom = 0;
    int offsetTo = 0;
    std::optional<QString> rule;
};

struct Parsed {
    QList<Event> events;
    QHash<QString, QList<Observance>> zones;
};

// ---- content lines --------------------------------------------------------

std::optional<Prop> parseProp(QStringView line)
{
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"')
            quoted = !quoted;
        else if (c == u':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return std::nullopt;
    Prop prop;
    prop.value = line.mid(colon + 1).toString();
    const QStringView head = line.left(colon);
    qsizetype pieceStart = 0;
    bool first = true;
    quoted = false;
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size()) {
            if (head[i] == u'"')
                quoted = !quoted;
            if (head[i] != u';' || quoted)
                continue;
        }
        const QStringView piece = head.mid(pieceStart, i - pieceStart);
        pieceStart = i + 1;
        if (first) {
            prop.name = piece.toString().toUpper();
            first = false;
            continue;
        }
        const qsizetype eq = piece.indexOf(u'=');
        if (eq >= 1)
            prop.parameters.insert(piece.left(eq).toString().toUpper(), piece.mid(eq + 1).toString().remove(u'"'));
    }
    return prop;
}

// Digits at [pos, pos + count) of text, or -1.
int digits(QStringView text, qsizetype pos, int count)
{
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[pos + i];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// YYYYMMDD[THHMM[SS][Z]]; a field out of range (month 13, 30 February,
// hour 24) makes the value unreadable instead of rolling over.
std::optional<DateValue> parseDateValue(QStringView raw, const QHash<QString, QString> &parameters)
{
    const QStringView text = raw.trimmed();
    const int year = digits(text, 0, 4), month = digits(text, 4, 2), day = digits(text, 6, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    DateValue value;
    int hour = 0, minute = 0, second = 0;
    qsizetype pos = 8;
    if (text.size() == pos) {
        value.allDay = true;
    } else {
        if (text[pos] != u'T')
            return std::nullopt;
        hour = digits(text, pos + 1, 2);
        minute = digits(text, pos + 3, 2);
        if (hour < 0 || minute < 0)
            return std::nullopt;
        pos += 5;
        if (digits(text, pos, 2) >= 0) {
            second = digits(text, pos, 2);
            pos += 2;
        }
        if (pos < text.size() && text[pos] == u'Z') {
            value.utc = true;
            ++pos;
        }
        if (pos != text.size())
            return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid() || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    value.wall = wallOf(date, QTime(hour, minute, second));
    if (parameters.value(QStringLiteral("VALUE")).toUpper() == QLatin1String("DATE"))
        value.allDay = true;
    value.zoneId = parameters.value(QStringLiteral("TZID"));
    return value;
}

int parseOffset(QStringView raw)
{
    const QStringView text = raw.trimmed();
    if ((text.size() != 5 && text.size() != 7) || (text[0] != u'+' && text[0] != u'-'))
        return 0;
    const int hours = digits(text, 1, 2), minutes = digits(text, 3, 2);
    const int seconds = text.size() == 7 ? digits(text, 5, 2) : 0;
    if (hours < 0 || minutes < 0 || seconds < 0)
        return 0;
    const int total = hours * 3600 + minutes * 60 + seconds;
    return text[0] == u'-' ? -total : total;
}

// [+-]P[nW][nD][T[nH][nM][nS]]
std::optional<qint64> parseDuration(QStringView raw)
{
    const QStringView text = raw.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    if (pos >= text.size() || text[pos] != u'P')
        return std::nullopt;
    ++pos;
    qint64 total = 0;
    bool inTime = false;
    // Units must come in this order, each at most once.
    const QString dateUnits = QStringLiteral("WD"), timeUnits = QStringLiteral("HMS");
    int nextUnit = 0;
    while (pos < text.size()) {
        if (text[pos] == u'T' && !inTime) {
            inTime = true;
            nextUnit = 0;
            ++pos;
            continue;
        }
        qint64 number = 0;
        qsizetype numberStart = pos;
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && pos - numberStart < 9)
            number = number * 10 + (text[pos++].unicode() - u'0');
        if (pos == numberStart || pos >= text.size())
            return std::nullopt;
        const QString &units = inTime ? timeUnits : dateUnits;
        const qsizetype unit = units.indexOf(text[pos], nextUnit);
        if (unit < 0)
            return std::nullopt;
        nextUnit = int(unit) + 1;
        ++pos;
        static const qint64 dateSeconds[] = {7 * 86400, 86400};
        static const qint64 timeSeconds[] = {3600, 60, 1};
        total += number * (inTime ? timeSeconds[unit] : dateSeconds[unit]);
    }
    return negative ? -total : total;
}

void readEvent(Event &event, const Prop &prop)
{
    const QString &name = prop.name;
    if (name == QLatin1String("UID")) {
        event.uid = prop.value;
    } else if (name == QLatin1String("DTSTART")) {
        event.start = parseDateValue(prop.value, prop.parameters);
    } else if (name == QLatin1String("DTEND")) {
        event.end = parseDateValue(prop.value, prop.parameters);
    } else if (name == QLatin1String("RECURRENCE-ID")) {
        event.recurrenceId = parseDateValue(prop.value, prop.parameters);
    } else if (name == QLatin1String("DURATION")) {
        event.durationSeconds = parseDuration(prop.value);
    } else if (name == QLatin1String("RRULE")) {
        event.rule = prop.value;
    } else if (name == QLatin1String("EXDATE")) {
        for (const QStringView piece : QStringView(prop.value).split(u','))
            if (auto value = parseDateValue(piece, prop.parameters))
                event.excluded.append(*value);
    } else if (name == QLatin1String("STATUS")) {
        event.cancelled = prop.value.trimmed().toUpper() == QLatin1String("CANCELLED");
    } else if ((name == QLatin1String("TRANSP") && prop.value.trimmed().toUpper() == QLatin1String("TRANSPARENT"))
               || (name == QLatin1String("X-MICROSOFT-CDO-BUSYSTATUS")
                   && prop.value.trimmed().toUpper() == QLatin1String("FREE"))) {
        event.free = true;
    }
}

void readObservance(Observance &observance, const Prop &prop)
{
    if (prop.name == QLatin1String("DTSTART")) {
        const auto value = parseDateValue(prop.value, prop.parameters);
        observance.start = value ? std::optional<Wall>(value->wall) : std::nullopt;
    } else if (prop.name == QLatin1String("TZOFFSETFROM")) {
        observance.offsetFrom = parseOffset(prop.value);
    } else if (prop.name == QLatin1String("TZOFFSETTO")) {
        observance.offsetTo = parseOffset(prop.value);
    } else if (prop.name == QLatin1String("RRULE")) {
        observance.rule = prop.value;
    }
}

// Unfolds on the bytes (a fold may split a multi-byte character), then
// decodes: by the named charset, else as UTF-8. A leading byte-order mark is
// dropped.
QString unfoldAndDecode(const QByteArray &feed, const QByteArray &charset)
{
    QByteArray bytes;
    bytes.reserve(feed.size());
    const char *data = feed.constData();
    const qsizetype size = feed.size();
    qsizetype i = feed.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype runStart = i;
    for (; i < size; ++i) {
        if (data[i] != '\n' || i + 1 >= size || (data[i + 1] != ' ' && data[i + 1] != '\t'))
            continue;
        // A line break followed by one space or tab: drop all three (or two).
        const qsizetype breakStart = (i > runStart && data[i - 1] == '\r') ? i - 1 : i;
        bytes.append(data + runStart, breakStart - runStart);
        ++i;
        runStart = i + 1;
    }
    bytes.append(data + runStart, size - runStart);
    std::optional<QStringDecoder> decoder;
    if (!charset.isEmpty()) {
        decoder.emplace(charset.constData());
        if (!decoder->isValid())
            decoder.reset();
    }
    if (!decoder)
        decoder.emplace(QStringDecoder::Utf8);
    QString text = decoder->decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

Parsed parse(const QByteArray &feed, const QByteArray &charset)
{
    const QString text = unfoldAndDecode(feed, charset);
    Parsed parsed;
    QStringList stack;
    std::optional<Event> event;
    std::optional<QString> builderId;
    std::optional<QList<Observance>> builder;
    std::optional<Observance> observance;

    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        QStringView line = QStringView(text).mid(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const auto prop = parseProp(line);
        if (!prop)
            continue;
        const bool begin = prop->name == QLatin1String("BEGIN"), end = prop->name == QLatin1String("END");
        const QString value = begin || end ? prop->value.trimmed().toUpper() : QString();
        if (begin) {
            stack.append(value);
            if (value == QLatin1String("VEVENT") && stack.size() == 2) {
                event.emplace();
            } else if (value == QLatin1String("VTIMEZONE")) {
                builder.emplace();
                builderId.reset();
                observance.reset();
            } else if ((value == QLatin1String("STANDARD") || value == QLatin1String("DAYLIGHT")) && builder) {
                observance.emplace();
            }
        } else if (end) {
            if (!stack.isEmpty())
                stack.removeLast();
            if (value == QLatin1String("VEVENT") && event) {
                parsed.events.append(std::move(*event));
                event.reset();
            } else if ((value == QLatin1String("STANDARD") || value == QLatin1String("DAYLIGHT")) && builder
                       && observance) {
                builder->append(*observance);
                observance.reset();
            } else if (value == QLatin1String("VTIMEZONE") && builder) {
                if (builderId)
                    parsed.zones.insert(*builderId, *builder);
                builder.reset();
                observance.reset();
            }
        } else if (!stack.isEmpty()) {
            const QString &inner = stack.last();
            if (inner == QLatin1String("VEVENT") && event)
                readEvent(*event, *prop);
            else if (inner == QLatin1String("VTIMEZONE") && builder && prop->name == QLatin1String("TZID"))
                builderId = prop->value;
            else if ((inner == QLatin1String("STANDARD") || inner == QLatin1String("DAYLIGHT")) && observance)
                readObservance(*observance, *prop);
        }
    }
    return parsed;
}

// ---- recurrence ------------------------------------------------------------

bool isSubDaily(icalrecurrencetype_frequency freq)
{
    return freq == ICAL_SECONDLY_RECURRENCE || freq == ICAL_MINUTELY_RECURRENCE || freq == ICAL_HOURLY_RECURRENCE;
}

bool hasAnyByPart(const icalrecurrencetype &rule)
{
    return rule.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX
        || rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

icaltimetype icalWall(const Wall &wall)
{
    icaltimetype time = icaltime_null_time();
    const QDate date = wall.date();
    const QTime clock = wall.time();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.hour = clock.hour();
    time.minute = clock.minute();
    time.second = clock.second();
    return time;
}

std::optional<Wall> fromIcal(const icaltimetype &time)
{
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid() || !QTime::isValid(time.hour, time.minute, time.second))
        return std::nullopt;
    return wallOf(date, QTime(time.hour, time.minute, time.second));
}

// A parsed rule. A rule that libical cannot read counts as none (the event
// then does not recur). Sub-daily rules with a BY part are refused too:
// libical can search forever inside one step for a combination that never
// matches (every second of 30 February), where no step cap helps.
class Rule {
public:
    static std::optional<Rule> tryParse(const QString &text)
    {
        const QByteArray latin = text.trimmed().toUtf8();
        icalrecurrencetype rule = icalrecurrencetype_from_string(latin.constData());
        if (rule.freq == ICAL_NO_RECURRENCE) {
            icalerror_clear_errno();
            return std::nullopt;
        }
        std::free(rule.rscale);
        rule.rscale = nullptr;
        if (isSubDaily(rule.freq) && hasAnyByPart(rule))
            return std::nullopt;
        return Rule(rule);
    }

    bool untilIsUtc() const { return !icaltime_is_null_time(m_rule.until) && icaltime_is_utc(m_rule.until); }
    std::optional<Wall> until() const { return fromIcal(m_rule.until); }

    // The series end as a wall time of the event's own zone.
    void setWallUntil(const Wall &wall)
    {
        m_rule.until = icalWall(wall);
    }

    // Calls visit for each occurrence (wall time) from start up to and
    // including upper, at most kMaxRuleSteps steps from start. Occurrences
    // before lower may be skipped: a daily-or-longer rule without a count
    // starts there at once (each step is costly), while sub-daily and counted
    // rules are walked from their start, so the cap bounds them.
    template <typename Visit>
    void expand(const Wall &start, const Wall &lower, const Wall &upper, Visit visit) const
    {
        icalrecur_iterator *iterator = icalrecur_iterator_new(m_rule, icalWall(start));
        if (!iterator) {
            icalerror_clear_errno();
            return;
        }
        if (lower > start && !isSubDaily(m_rule.freq) && m_rule.count == 0
            && !icalrecur_iterator_set_start(iterator, icalWall(lower))) {
            icalerror_clear_errno();
        }
        for (int step = 0; step < IcsCalendar::kMaxRuleSteps; ++step) {
            const icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            const auto wall = fromIcal(next);
            if (!wall || *wall > upper)
                break;
            visit(*wall);
        }
        icalrecur_iterator_free(iterator);
    }

private:
    explicit Rule(const icalrecurrencetype &rule) : m_rule(rule) {}
    icalrecurrencetype m_rule;
};

// ---- zones -----------------------------------------------------------------

class VTimezone {
public:
    explicit VTimezone(QList<Observance> observances) : m_observances(std::move(observances)) {}

    int offsetAtWall(const Wall &wall)
    {
        const auto &transitions = transitionsFor(wall.date().year());
        if (transitions.empty())
            return 0;
        int offset = m_observances.first().offsetFrom;
        for (const auto &[time, offsetTo] : transitions) {
            if (time > wall)
                break;
            offset = offsetTo;
        }
        return offset;
    }

private:
    using Transitions = std::vector<std::pair<Wall, int>>;

    const Transitions &transitionsFor(int year)
    {
        auto found = m_byYear.find(year);
        if (found != m_byYear.end())
            return *found;
        Transitions transitions;
        const Wall lower = wallOf(QDate(year - 1, 1, 1), QTime(0, 0));
        const Wall upper = wallOf(QDate(year + 2, 1, 1), QTime(0, 0));
        for (const Observance &observance : m_observances) {
            if (!observance.start)
                continue;
            const auto rule = observance.rule ? Rule::tryParse(*observance.rule) : std::nullopt;
            if (!rule) {
                transitions.emplace_back(*observance.start, observance.offsetTo);
                continue;
            }
            const bool bounded = *observance.start < lower;
            rule->expand(*observance.start, lower, upper, [&](const Wall &time) {
                if (!bounded || time >= lower)
                    transitions.emplace_back(time, observance.offsetTo);
            });
        }
        std::stable_sort(transitions.begin(), transitions.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        return *m_byYear.insert(year, std::move(transitions));
    }

    QList<Observance> m_observances;
    QHash<int, Transitions> m_byYear;
};

// An IANA zone with its transitions around the requested span, so most
// conversions are a binary search instead of a trip through the zone
// database; wall times outside that range go through QDateTime.
class IanaZone {
public:
    IanaZone(QTimeZone zone, qint64 fromMs, qint64 toMs) : m_zone(std::move(zone))
    {
        constexpr qint64 kReachMs = 400LL * 86400 * 1000;
        m_lo = fromMs - kReachMs;
        m_hi = toMs + kReachMs;
        const QDateTime lo = QDateTime::fromMSecsSinceEpoch(m_lo, Qt::UTC);
        m_offsetBefore = m_zone.offsetFromUtc(lo);
        for (const auto &transition : m_zone.transitions(lo, QDateTime::fromMSecsSinceEpoch(m_hi, Qt::UTC)))
            m_transitions.emplace_back(transition.atUtc.toMSecsSinceEpoch(), transition.offsetFromUtc);
    }

    qint64 instantMs(const Wall &wall) const
    {
        const qint64 w = wall.toMSecsSinceEpoch();
        if (w < m_lo + kMarginMs || w > m_hi - kMarginMs)
            return QDateTime(wall.date(), wall.time(), m_zone).toMSecsSinceEpoch();
        const qint64 guess = w - qint64(offsetAt(w)) * 1000;
        qint64 t = w - qint64(offsetAt(guess)) * 1000;
        // In a skipped hour the first answer lands on the other side of the
        // change; the offset found there moves it past the gap.
        if (offsetAt(t) * 1000LL != w - t)
            t = w - qint64(offsetAt(t)) * 1000;
        return t;
    }

private:
    int offsetAt(qint64 utcMs) const
    {
        const auto after = std::upper_bound(m_transitions.begin(), m_transitions.end(), utcMs,
                                            [](qint64 ms, const auto &transition) { return ms < transition.first; });
        return after == m_transitions.begin() ? m_offsetBefore : std::prev(after)->second;
    }

    QTimeZone m_zone;
    qint64 m_lo = 0;
    qint64 m_hi = 0;
    int m_offsetBefore = 0;
    std::vector<std::pair<qint64, int>> m_transitions;
};

// How the wall times of one feed become instants.
class Zones {
public:
    Zones(const QHash<QString, QList<Observance>> &zones, qint64 fromMs, qint64 toMs) : m_fromMs(fromMs), m_toMs(toMs)
    {
        for (auto it = zones.begin(); it != zones.end(); ++it)
            m_custom.insert(it.key(), std::make_shared<VTimezone>(it.value()));
    }

    qint64 instantMs(const DateValue &value) { return instantMs(value.wall, value.utc, value.zoneId); }

    qint64 instantMs(const Wall &wall, bool utc, const QString &zoneId)
    {
        if (utc)
            return wall.toMSecsSinceEpoch();
        if (zoneId.isEmpty())
            return deviceLocal(wall);
        if (const auto zone = ianaConverter(zoneId))
            return zone->instantMs(wall);
        if (const auto custom = m_custom.value(zoneId))
            return wall.toMSecsSinceEpoch() - qint64(custom->offsetAtWall(wall)) * 1000;
        return deviceLocal(wall);
    }

    // The wall time in the zone of `like` of an instant (the inverse of
    // instantMs), for series ends written in UTC.
    Wall wallAt(qint64 ms, const DateValue &like)
    {
        if (like.utc)
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        const auto fields = [](const QDateTime &t) { return wallOf(t.date(), t.time()); };
        if (like.zoneId.isEmpty())
            return fields(QDateTime::fromMSecsSinceEpoch(ms));
        if (const auto zone = iana(like.zoneId))
            return fields(QDateTime::fromMSecsSinceEpoch(ms, *zone));
        if (const auto custom = m_custom.value(like.zoneId)) {
            const Wall guess = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            const int offset = custom->offsetAtWall(guess.addSecs(custom->offsetAtWall(guess)));
            return guess.addSecs(offset);
        }
        return fields(QDateTime::fromMSecsSinceEpoch(ms));
    }

private:
    static qint64 deviceLocal(const Wall &wall)
    {
        return QDateTime(wall.date(), wall.time(), Qt::LocalTime).toMSecsSinceEpoch();
    }

    // The id itself, else the longest "/"-separated suffix that the zone
    // database knows: calendar services prefix ids with their own paths
    // ("/citadel.org/20070227_1/America/Argentina/Buenos_Aires").
    std::optional<QTimeZone> iana(const QString &zoneId)
    {
        auto found = m_iana.find(zoneId);
        if (found != m_iana.end())
            return *found;
        std::optional<QTimeZone> zone;
        QStringView candidate(zoneId);
        while (!candidate.isEmpty()) {
            const QByteArray id = candidate.toUtf8();
            if (QTimeZone::isTimeZoneIdAvailable(id)) {
                zone = QTimeZone(id);
                break;
            }
            const qsizetype slash = candidate.indexOf(u'/');
            if (slash < 0)
                break;
            candidate = candidate.mid(slash + 1);
        }
        m_iana.insert(zoneId, zone);
        return zone;
    }

    const IanaZone *ianaConverter(const QString &zoneId)
    {
        auto found = m_converters.find(zoneId);
        if (found != m_converters.end())
            return found->get();
        std::shared_ptr<IanaZone> converter;
        if (const auto zone = iana(zoneId))
            converter = std::make_shared<IanaZone>(*zone, m_fromMs, m_toMs);
        m_converters.insert(zoneId, converter);
        return converter.get();
    }

    qint64 m_fromMs;
    qint64 m_toMs;
    QHash<QString, std::shared_ptr<VTimezone>> m_custom;
    QHash<QString, std::optional<QTimeZone>> m_iana;
    QHash<QString, std::shared_ptr<IanaZone>> m_converters;
};

// ---- busy blocks -------------------------------------------------------------

QList<BusyBlock> busyBlocksUtc(const QByteArray &feed, qint64 fromMs, qint64 toMs, const QByteArray &charset)
{
    const Parsed parsed = parse(feed, charset);
    Zones zones(parsed.zones, fromMs, toMs);

    QHash<QString, QSet<qint64>> overridden;
    for (const Event &event : parsed.events)
        if (event.recurrenceId && !event.uid.isEmpty())
            overridden[event.uid].insert(zones.instantMs(*event.recurrenceId));

    QList<BusyBlock> blocks;
    for (const Event &event : parsed.events) {
        if (event.cancelled || event.free || !event.start || event.start->allDay)
            continue;
        const DateValue &start = *event.start;
        // Converting wall times to instants is the costly step; a single
        // event far outside the span is left before it.
        if (!event.rule) {
            const qint64 wallStart = start.wall.toMSecsSinceEpoch();
            std::optional<qint64> wallEnd;
            if (event.end && !event.end->allDay)
                wallEnd = event.end->wall.toMSecsSinceEpoch();
            else if (event.durationSeconds)
                wallEnd = wallStart + *event.durationSeconds * 1000;
            if (wallStart > toMs + kWallFilterMs || (wallEnd && *wallEnd < fromMs - kWallFilterMs))
                continue;
        }
        std::optional<qint64> durationMs;
        if (event.end && !event.end->allDay)
            durationMs = zones.instantMs(*event.end) - zones.instantMs(start);
        else if (event.durationSeconds)
            durationMs = *event.durationSeconds * 1000;
        if (!durationMs || *durationMs <= 0)
            continue;

        const auto add = [&](qint64 s) {
            if (s + *durationMs > fromMs && s < toMs)
                blocks.append({QDateTime::fromMSecsSinceEpoch(s, Qt::UTC),
                               QDateTime::fromMSecsSinceEpoch(s + *durationMs, Qt::UTC)});
        };
        auto rule = event.rule ? Rule::tryParse(*event.rule) : std::nullopt;
        if (!rule) {
            add(zones.instantMs(start));
            continue;
        }
        // A series end written in UTC is an instant: compare it with the
        // occurrences in the event's own wall time.
        if (rule->untilIsUtc()) {
            if (const auto until = rule->until())
                rule->setWallUntil(zones.wallAt(until->toMSecsSinceEpoch(), start));
        }
        QSet<qint64> excluded = overridden.value(event.uid);
        for (const DateValue &date : event.excluded)
            if (!date.allDay)
                excluded.insert(zones.instantMs(date));

        const Wall upper = QDateTime::fromMSecsSinceEpoch(toMs + kMarginMs, Qt::UTC);
        const Wall lower = QDateTime::fromMSecsSinceEpoch(fromMs - *durationMs - kMarginMs, Qt::UTC);
        const bool bounded = start.wall < lower;
        rule->expand(start.wall, lower, upper, [&](const Wall &occurrence) {
            if (bounded && occurrence < lower)
                return;
            const qint64 s = zones.instantMs(occurrence, start.utc, start.zoneId);
            if (!excluded.contains(s))
                add(s);
        });
    }
    return blocks;
}

} // namespace

QList<BusyBlock> IcsCalendar::busyBlocks(const QByteArray &feed, const QDateTime &from, const QDateTime &to,
                                         const QByteArray &charset)
{
    static const bool quiet = [] {
        // A rule libical cannot read must not end the process.
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)quiet;
    try {
        if (!from.isValid() || !to.isValid())
            return {};
        return busyBlocksUtc(feed, from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch(), charset);
    } catch (...) {
        return {};
    }
}
