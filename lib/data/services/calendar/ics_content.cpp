/*
 * Turns the bytes of a calendar feed into events and time zone definitions. parse first unfolds
 * and decodes the whole feed, then takes it line by line: each line is split into name, parameters
 * and value, and a stack of open components decides whether an event, a zone or one of its
 * observances receives it. An item joins the result only at its END line, so one that is still
 * open when the text stops is left out. Lines that cannot be split are skipped. When the budget
 * refuses, parse returns what it has so far without marking it as partial, so the caller has to
 * ask the budget.
 */
#include "data/services/calendar/ics_content.h"

#include <QStringConverter>

#include <algorithm>

namespace ics {
namespace {

// ---- content lines --------------------------------------------------------

// The longest content line read, in characters after unfolding: ten
// thousand excluded dates fit in a fifth of it. A property needs a handful
// of parameters. A line past either bound is dropped before anything of it
// is copied, so one line cannot cost the memory of millions of parameters.
constexpr qsizetype kMaxLineChars = 1 << 20;
constexpr int kMaxLineParameters = 64;

// Works in two passes: the first only scans for the colon that ends the head and checks the
// bounds, the second copies the pieces. A line without a colon outside quotes gives nothing.
std::optional<Prop> parseProp(QStringView line)
{
    if (line.size() > kMaxLineChars)
        return std::nullopt;
    qsizetype colon = -1;
    bool quoted = false;
    int parameters = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Colons and semicolons inside quotes are plain text, so a quoted zone name that contains
        // a colon does not end the head early.
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u';' && !quoted) {
            if (++parameters > kMaxLineParameters)
                return std::nullopt;
        } else if (c == u':' && !quoted) {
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
    // Runs one step past the end of the head, so that the last piece is closed without a semicolon
    // after it.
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
        // A piece without an equals sign, or with nothing before it, is dropped. Names are stored
        // in upper case, which lets the readers look them up by one spelling; values keep their
        // case and lose their quotes.
        const qsizetype eq = piece.indexOf(u'=');
        if (eq >= 1)
            prop.parameters.insert(piece.left(eq).toString().toUpper(), piece.mid(eq + 1).toString().remove(u'"'));
    }
    return prop;
}

// Digits at [pos, pos + count) of text, or -1.
int digits(QStringView text, qsizetype pos, int count)
{
    // Also covers a position past the end, so callers can probe for optional fields without
    // checking the length first. Only the ASCII digits count.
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
        // Reading is in bounds: the eight digits were found and the text is not exactly eight
        // long, so there is a ninth character.
        if (text[pos] != u'T')
            return std::nullopt;
        hour = digits(text, pos + 1, 2);
        minute = digits(text, pos + 3, 2);
        if (hour < 0 || minute < 0)
            return std::nullopt;
        pos += 5;
        // Seconds may be missing: 20240315T0930 ends at position 13 and keeps second 0. A single
        // stray digit is not taken here and fails the check that the whole text was used.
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
    // QTime accepts seconds up to 59, so a leap second written as 60 makes the value unreadable
    // too.
    if (!date.isValid() || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    value.wall = wallOf(date, QTime(hour, minute, second));
    // A value declared as a date counts as all-day even when a time is written, and wall keeps
    // that time.
    if (parameters.value(QStringLiteral("VALUE")).toUpper() == QLatin1String("DATE"))
        value.allDay = true;
    value.zoneId = parameters.value(QStringLiteral("TZID"));
    return value;
}

// Gives seconds east of UTC: -0330 becomes -(3 * 3600 + 30 * 60) = -12600. Text of another shape
// gives 0, which the caller cannot tell from a real zero offset.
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
        // The T switches to the time units and restarts their order, which is how M can only mean
        // minutes. A second T falls through to the number below, finds no digit and makes the
        // value unreadable.
        if (text[pos] == u'T' && !inTime) {
            inTime = true;
            nextUnit = 0;
            ++pos;
            continue;
        }
        qint64 number = 0;
        qsizetype numberStart = pos;
        // Nine digits at most keep the arithmetic far from overflow: 999999999 weeks are about 6 *
        // 10^14 seconds. A tenth digit is then taken for a unit and rejected.
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && pos - numberStart < 9)
            number = number * 10 + (text[pos++].unicode() - u'0');
        if (pos == numberStart || pos >= text.size())
            return std::nullopt;
        const QString &units = inTime ? timeUnits : dateUnits;
        // Searching from nextUnit enforces the order: after D in P1D2W the search for W starts
        // behind it and fails.
        const qsizetype unit = units.indexOf(text[pos], nextUnit);
        if (unit < 0)
            return std::nullopt;
        nextUnit = int(unit) + 1;
        ++pos;
        static const qint64 dateSeconds[] = {7 * 86400, 86400};
        static const qint64 timeSeconds[] = {3600, 60, 1};
        // P1DT2H30M adds up to 86400 + 7200 + 1800 = 95400 seconds.
        total += number * (inTime ? timeSeconds[unit] : dateSeconds[unit]);
    }
    return negative ? -total : total;
}

// A repeated property replaces the earlier one, even when its new value cannot be read. Excluded
// dates are the exception, since they add up over several lines, and so is the free mark. The
// recurrence rule is kept as text here.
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
        // The line's parameters, its zone among them, apply to each date in the list. An
        // unreadable date is left out without losing the others.
        for (const QStringView piece : QStringView(prop.value).split(u','))
            if (auto value = parseDateValue(piece, prop.parameters))
                event.excluded.append(*value);
    } else if (name == QLatin1String("STATUS")) {
        event.cancelled = prop.value.trimmed().toUpper() == QLatin1String("CANCELLED");
    } else if ((name == QLatin1String("TRANSP") && prop.value.trimmed().toUpper() == QLatin1String("TRANSPARENT"))
               || (name == QLatin1String("X-MICROSOFT-CDO-BUSYSTATUS")
                   && prop.value.trimmed().toUpper() == QLatin1String("FREE"))) {
        // Only ever set: once one of the two properties marks the event free, a later line does
        // not take it back.
        event.free = true;
    }
}

void readObservance(Observance &observance, const Prop &prop)
{
    if (prop.name == QLatin1String("DTSTART")) {
        const auto value = parseDateValue(prop.value, prop.parameters);
        // Only the wall time is kept; a UTC mark or zone name on the value is dropped. An
        // unreadable start leaves the observance without one.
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
    // Bytes are copied in runs between folds rather than one at a time; runStart is the first byte
    // not yet copied.
    qsizetype runStart = i;
    for (; i < size; ++i) {
        if (data[i] != '\n' || i + 1 >= size || (data[i + 1] != ' ' && data[i + 1] != '\t'))
            continue;
        // A line break followed by one space or tab: drop all three (or two).
        const qsizetype breakStart = (i > runStart && data[i - 1] == '\r') ? i - 1 : i;
        // In AB, CR, LF, space, CD the run ends before the CR and the next begins at C, giving
        // ABCD. A line break not followed by a space or tab remains in the run as a real one.
        bytes.append(data + runStart, breakStart - runStart);
        ++i;
        runStart = i + 1;
    }
    bytes.append(data + runStart, size - runStart);
    QStringDecoder decoder(QStringDecoder::Utf8);
    if (!charset.isEmpty()) {
        // An unknown charset name gives an invalid decoder, and UTF-8 stays in use.
        QStringDecoder named(charset.constData());
        if (named.isValid())
            decoder = std::move(named);
    }
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

// The result holds the components in their raw form: rules are not expanded and zone names are not
// resolved here.
Parsed parse(const QByteArray &feed, const QByteArray &charset, Budget &budget)
{
    const QString text = unfoldAndDecode(feed, charset);
    Parsed parsed;
    // Growing the list event by event costs more than the events; an event
    // takes at least this many bytes of a feed that means it.
    parsed.events.reserve(size_t(std::min<qsizetype>(feed.count("BEGIN:VEVENT"), feed.size() / 64)));
    // The innermost open component is last. The optionals below hold the item being filled, and an
    // empty one means that nothing of that kind is open.
    QStringList stack;
    std::optional<Event> event;
    std::optional<QString> builderId;
    std::optional<QList<Observance>> builder;
    std::optional<Observance> observance;

    qsizetype lineStart = 0;
    // Each line costs 1 unit plus 1 for every 256 characters, so 25600 characters cost 101. The
    // length is capped before it is narrowed to int, and blank or unreadable lines are charged as
    // well.
    while (lineStart < text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        // A long line (thousands of excluded dates) costs by its length.
        if (!budget.spendTime(1 + int(std::min<qsizetype>(lineEnd - lineStart, 1 << 24) / 256)))
            break;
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
            // Size 2 means directly inside an outermost component, whose name is not checked. An
            // event at the top level or nested deeper is not opened, so its lines find no event to
            // fill.
            if (value == QLatin1String("VEVENT") && stack.size() == 2) {
                event.emplace();
            } else if (value == QLatin1String("VTIMEZONE")) {
                builder.emplace();
                // The id outlives the END of the previous zone, so it is cleared here; otherwise a
                // zone without a name would be stored under the one before it.
                builderId.reset();
                observance.reset();
            } else if ((value == QLatin1String("STANDARD") || value == QLatin1String("DAYLIGHT")) && builder) {
                observance.emplace();
            }
        } else if (end) {
            // Closes the innermost component whatever name the END line gives. An END with nothing
            // open is tolerated.
            if (!stack.isEmpty())
                stack.removeLast();
            if (value == QLatin1String("VEVENT") && event) {
                parsed.events.push_back(std::move(*event));
                // A moved-from optional still holds a value, so without the reset a stray second
                // END would add an empty event.
                event.reset();
            } else if ((value == QLatin1String("STANDARD") || value == QLatin1String("DAYLIGHT")) && builder
                       && observance) {
                builder->append(*observance);
                observance.reset();
            } else if (value == QLatin1String("VTIMEZONE") && builder) {
                // A zone that never named itself cannot be referred to by an event and is dropped.
                if (builderId)
                    parsed.zones.insert(*builderId, *builder);
                builder.reset();
                observance.reset();
            }
        } else if (!stack.isEmpty()) {
            // Only the innermost component gets the line. An alarm inside an event has its own
            // DURATION, which would otherwise replace the event's.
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

} // namespace ics
