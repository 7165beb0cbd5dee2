/*
 * Decides whether a prayer may be marked at a given moment, and for which day, from one day of
 * cached times and a strictness setting, both read from preferences. A query parses the cached
 * JSON, then _dayInForce accepts it when it belongs to the moment's own date or to yesterday's
 * evening still running; windows, the current prayer and Islamic midnight are derived from that
 * day. The cache holds a single day, so a neighbouring Fajr or Maghrib is taken at the same clock
 * time one day away. Parsed times are not kept between calls, and no call has to come before
 * another.
 */
#include "data/repositories/prayer_window_repository.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

#include "domain/models/prayer_day_times.h"
#include "preferences/preferences.h"

namespace {

const QString kCacheKey = QStringLiteral("prayer_times_cache");
const QString kStrictnessKey = QStringLiteral("prayer_time_strictness");
const QString kStrict = QStringLiteral("strict");
const QString kFlexible = QStringLiteral("flexible");
const QString kIsha = QStringLiteral("Isha");

// The same wall-clock time, to the second, some calendar days away. Nights
// are reckoned by the clock on the wall: across a daylight-saving change a
// fixed 24-hour step would land an hour off tomorrow's (or yesterday's) time.
QDateTime sameTimeDaysAway(const QDateTime &time, int days)
{
    const QTime t = time.time();
    // addDays keeps the milliseconds; setting the time again from hour, minute and second drops
    // them, so 04:12:30.500 becomes 04:12:30 on the new date.
    QDateTime moved = time.addDays(days);
    moved.setTime(QTime(t.hour(), t.minute(), t.second()));
    return moved;
}

QDateTime midpoint(const QDateTime &from, const QDateTime &to)
{
    // Elapsed time, so a night with a clock change still splits in equal halves.
    return from.addMSecs(from.msecsTo(to) / 2);
}

// The end precedes the start, which lets a strict Isha verdict give its midnight alone. The values
// fill PrayerWindowValidation by position, so their order has to follow that type.
PrayerWindowValidation verdict(bool canMark, const QString &reason, bool enforced, bool warning,
                               std::optional<QDateTime> end = std::nullopt,
                               std::optional<QDateTime> start = std::nullopt)
{
    return PrayerWindowValidation{canMark, reason, std::move(end), std::move(start), enforced, warning};
}

} // namespace

// Neither argument is owned: the clock is held by reference and has to outlive the repository, and
// a null store is resolved later by preferences().
PrayerWindowRepository::PrayerWindowRepository(Preferences *preferences, const Clock &clock)
    : m_preferences(preferences), m_clock(clock)
{
}

Preferences &PrayerWindowRepository::preferences() const
{
    Preferences *preferences = m_preferences ? m_preferences : Preferences::shared();
    if (!preferences)
        throw std::logic_error("the preferences store is not initialised");
    return *preferences;
}

// All or nothing: one field that is missing, not a string or not a valid ISO date-time discards
// the whole day, so callers never meet half-filled times.
std::optional<PrayerWindowRepository::DayTimes> PrayerWindowRepository::_readCachedTimes() const
{
    const std::optional<QString> text = preferences().getString(kCacheKey);
    if (!text)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject cache = document.object();

    DayTimes today;
    const std::pair<const char *, QDateTime *> fields[] = {
        {"fajr", &today.fajr}, {"sunrise", &today.sunrise}, {"dhuhr", &today.dhuhr},
        {"asr", &today.asr},   {"maghrib", &today.maghrib}, {"isha", &today.isha},
    };
    for (const auto &[key, field] : fields) {
        const QJsonValue value = cache.value(QLatin1String(key));
        if (!value.isString())
            return std::nullopt;
        // A time written in UTC or with an offset is turned to local time below, because callers
        // compare the date of dhuhr with local dates.
        const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!parsed.isValid())
            return std::nullopt;
        *field = parsed.toLocalTime();
    }
    return today;
}

std::optional<PrayerWindowRepository::DayTimes> PrayerWindowRepository::_dayInForce(const QDateTime &time) const
{
    // The home screen writes the cache only when it loads a day; yesterday's
    // times would put every window a day in the past, except while
    // yesterday's evening runs past midnight: when its Isha falls after
    // midnight (short summer nights far from the equator), its prayers are
    // the ones being prayed until that Isha and this morning's Fajr have
    // come. Dhuhr dates the day: the rules can put Fajr or Isha on another
    // date.
    std::optional<DayTimes> cached = _readCachedTimes();
    if (!cached)
        return std::nullopt;
    // The date comes from the moment asked about, not from the clock, so canMarkPrayer can judge a
    // time other than now.
    const QDate date = time.toLocalTime().date();
    if (cached->dhuhr.date() == date)
        return cached;
    // Yesterday's Fajr moved one day on stands in for this morning's. An answer other than the
    // moment's own date means yesterday's evening still runs; a cache two days old fails the first
    // test and gives no day.
    if (cached->dhuhr.date().addDays(1) == date
        && prayer_day_times::dayInForce(time, cached->isha, sameTimeDaysAway(cached->fajr, 1)) != date)
        return cached;
    return std::nullopt;
}

std::optional<PrayerWindowRepository::DayTimes> PrayerWindowRepository::_getTodaysPrayerTimes() const
{
    return _dayInForce(m_clock.now());
}

bool PrayerWindowRepository::_eveningPastMidnight(const DayTimes &day, const QDateTime &time)
{
    // Meaningful for a day that _dayInForce returned for this same time: such a day is today's or
    // yesterday's, so a differing date means yesterday.
    return day.dhuhr.date() != time.toLocalTime().date();
}

std::optional<PrayerWindowRepository::DayTimes> PrayerWindowRepository::_lastNightsTimes(const QDateTime &time) const
{
    // Just after midnight the cache often still holds yesterday, the day
    // whose Isha is being prayed: until this morning's Fajr (taken at
    // yesterday's clock time) its Maghrib and Fajr bound the night in question.
    std::optional<DayTimes> cached = _readCachedTimes();
    if (!cached || cached->dhuhr.date().addDays(1) != m_clock.now().toLocalTime().date())
        return std::nullopt;
    if (time >= sameTimeDaysAway(cached->fajr, 1))
        return std::nullopt;
    return cached;
}

QDateTime PrayerWindowRepository::_midnightAround(const DayTimes &today, const QDateTime &reference) const
{
    // With Maghrib at 18:00 and Fajr at 05:00, a reference of 03:00 gives 23:30 of the day before,
    // already past; from 05:00 on the answer is 23:30 of the coming night.
    if (reference >= today.maghrib || reference >= today.fajr)
        return midpoint(today.maghrib, sameTimeDaysAway(today.fajr, 1));
    // Before today's Fajr the night began yesterday.
    return midpoint(sameTimeDaysAway(today.maghrib, -1), today.fajr);
}

std::optional<QDateTime> PrayerWindowRepository::calculateIslamicMidnight(const IslamicMidnightArgs &args) const
{
    // Maghrib decides the route: with it, Fajr is required and the cache is not read; a Fajr given
    // alone is ignored. A Fajr earlier than Maghrib, such as 05:00 on the same date, is moved to
    // the next morning.
    if (!args.maghribTime.isNull()) {
        if (args.fajrTime.isNull())
            return std::nullopt;
        QDateTime fajr = args.fajrTime;
        if (fajr < args.maghribTime)
            fajr = sameTimeDaysAway(fajr, 1);
        return midpoint(args.maghribTime, fajr);
    }
    const QDateTime reference = args.referenceTime.isNull() ? m_clock.now() : args.referenceTime;
    if (const std::optional<DayTimes> today = _getTodaysPrayerTimes())
        return _midnightAround(*today, reference);
    // Reached when no day is in force at now, for example at 03:00 when the cache still holds
    // yesterday but its Isha came before midnight.
    if (const std::optional<DayTimes> yesterday = _lastNightsTimes(reference))
        return midpoint(yesterday->maghrib, sameTimeDaysAway(yesterday->fajr, 1));
    return std::nullopt;
}

QDateTime PrayerWindowRepository::_getNextFajrTime(const DayTimes &today, const QDateTime &time) const
{
    // At the very moment of Fajr the next one is already tomorrow's.
    return time < today.fajr ? today.fajr : sameTimeDaysAway(today.fajr, 1);
}

QDateTime PrayerWindowRepository::_ishaEnd(const DayTimes &today, const QDateTime &at, bool strict) const
{
    // With Maghrib 18:00 and Fajr 05:00, a mark at 20:00 gets an end of 23:30 when strict and
    // 05:00 the next day otherwise.
    return strict ? _midnightAround(today, at) : _getNextFajrTime(today, at);
}

std::optional<PrayerWindow> PrayerWindowRepository::_getPrayerWindow(const DayTimes &today, const QString &prayer,
                                                                     const QDateTime &ishaEnd) const
{
    // Names are matched case-sensitively. Fajr closes at sunrise, not at Dhuhr, so the morning in
    // between belongs to no window.
    if (prayer == u"Fajr")
        return PrayerWindow{today.fajr, today.sunrise};
    if (prayer == u"Dhuhr")
        return PrayerWindow{today.dhuhr, today.asr};
    if (prayer == u"Asr")
        return PrayerWindow{today.asr, today.maghrib};
    if (prayer == u"Maghrib")
        return PrayerWindow{today.maghrib, today.isha};
    if (prayer == kIsha)
        return PrayerWindow{today.isha, ishaEnd};
    return std::nullopt;
}

QMap<QString, PrayerWindow> PrayerWindowRepository::getAllPrayerWindows() const
{
    const std::optional<DayTimes> today = _getTodaysPrayerTimes();
    if (!today)
        return {};
    const QDateTime ishaEnd = _ishaEnd(*today, m_clock.now(), isStrictMode());
    // QMap sorts by key, so iteration runs Asr, Dhuhr, Fajr, Isha, Maghrib and not in the order of
    // the day.
    QMap<QString, PrayerWindow> windows;
    for (const char16_t *name : {u"Fajr", u"Dhuhr", u"Asr", u"Maghrib", u"Isha"}) {
        const QString prayer = QString::fromUtf16(name);
        // The dereference relies on _getPrayerWindow knowing each of these five names; a name
        // added to this list has to be added there too.
        windows.insert(prayer, *_getPrayerWindow(*today, prayer, ishaEnd));
    }
    return windows;
}

PrayerWindowValidation PrayerWindowRepository::canMarkPrayer(const QString &prayer, const QDateTime &time) const
{
    const bool strict = isStrictMode();
    // Yesterday's evening running past midnight is judged by its own windows.
    const std::optional<DayTimes> evening = _dayInForce(time);
    const bool lateEvening = evening && _eveningPastMidnight(*evening, time);

    // Today's Isha window opens this evening, so an Isha marked in the small hours has to be
    // settled before the window test, which would call it too early. A late evening skips this
    // branch because yesterday's own windows judge it below.
    if (prayer == kIsha && !lateEvening && isIshaAfterMidnight(time)) {
        if (!strict)
            return verdict(true, QStringLiteral("Marking Isha for yesterday (after midnight)"), false, true);
        // With Maghrib 21:00 and Fajr 04:00 midnight falls at 00:30, so 00:20 is accepted and
        // 00:40 refused. When no midnight can be found, strict mode refuses as well.
        const std::optional<QDateTime> midnight = calculateIslamicMidnight({.referenceTime = time});
        if (midnight && time < *midnight)
            return verdict(true, QStringLiteral("Within Isha window (before Islamic midnight)"), true, false, midnight);
        return verdict(false, QStringLiteral("Isha time has passed (Islamic midnight)"), true, false, midnight);
    }

    const std::optional<DayTimes> today = lateEvening ? evening : _getTodaysPrayerTimes();
    // Without times there is nothing to judge by, so the mark is allowed even in strict mode,
    // unenforced and without a warning.
    if (!today)
        return verdict(true, QStringLiteral("Prayer times not loaded"), false, false);
    const std::optional<PrayerWindow> window = _getPrayerWindow(*today, prayer, _ishaEnd(*today, time, strict));
    if (!window)
        return verdict(true, QStringLiteral("Invalid prayer name"), false, false);

    // The start is included and the end is not, so at the minute Asr begins Dhuhr has passed and
    // the two never overlap.
    if (time >= window->start && time < window->end)
        return verdict(true, QStringLiteral("Within prayer window"), strict, false, window->end, window->start);
    const QString reason = time < window->start ? QStringLiteral("Prayer time has not arrived yet")
                                                : QStringLiteral("Prayer window has passed");
    // The same finding refuses the mark in strict mode and lets it through with a warning
    // otherwise.
    return verdict(!strict, reason, strict, !strict, window->end, window->start);
}

PrayerWindowValidation PrayerWindowRepository::canMarkPastPrayer(const QDate &date) const
{
    // Calendar days: a day of 23 or 25 hours is still one day back.
    const qint64 daysBack = date.daysTo(m_clock.now().toLocalTime().date());
    // On the 10th, the 3rd is accepted (7 days back) and the 2nd is not (8). Today and future
    // dates count below 1 and are refused too, whatever the strictness.
    if (daysBack < 1 || daysBack > 7)
        return verdict(false, QStringLiteral("Can only mark prayers from the last 7 days"), true, false);
    if (isStrictMode())
        return verdict(false, QStringLiteral("Cannot mark prayers retroactively in strict mode"), true, false);
    return verdict(true, QStringLiteral("Marking prayer retroactively"), false, true);
}

std::optional<QString> PrayerWindowRepository::getCurrentPrayerName() const
{
    const std::optional<DayTimes> today = _getTodaysPrayerTimes();
    if (!today)
        return std::nullopt;
    const QDateTime now = m_clock.now();
    // The tests run from the latest prayer back, so the first match is the last one begun. With
    // yesterday in force and its Isha at 00:40, 00:20 falls through to Maghrib.
    if (now >= today->isha || now < today->fajr)
        return kIsha;
    if (now >= today->maghrib)
        return QStringLiteral("Maghrib");
    if (now >= today->asr)
        return QStringLiteral("Asr");
    if (now >= today->dhuhr)
        return QStringLiteral("Dhuhr");
    // From sunrise to Dhuhr nothing new has begun, so Fajr stays current.
    return QStringLiteral("Fajr");
}

bool PrayerWindowRepository::isIshaAfterMidnight(const QDateTime &time) const
{
    const std::optional<DayTimes> inForce = _dayInForce(time);
    if (inForce && _eveningPastMidnight(*inForce, time))
        return true;
    const int hour = time.toLocalTime().time().hour();
    // From 06:00 on the answer is no, even where Fajr comes later than that; the late evening
    // above is the exception.
    if (hour >= 6)
        return false;
    if (inForce)
        return time < inForce->fajr;
    if (_lastNightsTimes(time))
        return true;
    // Last resort when the cache settles nothing: 04:59 still counts for the night before, 05:00
    // does not.
    return hour < 5;
}

QDateTime PrayerWindowRepository::getEffectivePrayerDate(const QString &prayer, const QDateTime &time) const
{
    // Every prayer of an evening running past midnight is that day's.
    const std::optional<DayTimes> inForce = _dayInForce(time);
    if (inForce && _eveningPastMidnight(*inForce, time))
        return inForce->dhuhr.date().startOfDay();
    // An Isha marked at 00:20 on the 10th is dated to the start of the 9th. startOfDay also copes
    // with zones where a clock change skips midnight.
    if (prayer == kIsha && isIshaAfterMidnight(time))
        return time.toLocalTime().date().addDays(-1).startOfDay();
    return time;
}

QString PrayerWindowRepository::getStrictnessLevel() const
{
    Preferences &store = preferences();
    const std::optional<QString> stored = store.getString(kStrictnessKey);
    // This getter can write, and so can whatever asks for the mode, canMarkPrayer included.
    if (!stored || *stored == u"none") {
        store.setString(kStrictnessKey, kFlexible);
        return kFlexible;
    }
    return *stored;
}

void PrayerWindowRepository::setStrictnessLevel(const QString &level) const
{
    preferences().setString(kStrictnessKey, level);
}

// A stored text that is neither level makes both of these false; the marking rules test strictness
// alone and so treat it as flexible.
bool PrayerWindowRepository::isStrictMode() const { return getStrictnessLevel() == kStrict; }
bool PrayerWindowRepository::isFlexibleMode() const { return getStrictnessLevel() == kFlexible; }
