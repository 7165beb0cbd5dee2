#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

#include "domain/models/prayer_window.h"
#include "utils/clock.h"

class Preferences;

// What Islamic midnight is asked for; unset (null) members are not given.
// Pass both Fajr and Maghrib, or neither and optionally a reference moment
// (now when unset).
struct IslamicMidnightArgs {
    QDateTime fajrTime = {};
    QDateTime maghribTime = {};
    QDateTime referenceTime = {};
};

// Prayer windows, Islamic midnight and the rules for marking a prayer as
// prayed, over today's times as the phone home screen caches them in the
// preference "prayer_times_cache", each time the full local date-time the
// day holds. Yesterday's times stay in force while its Isha, after midnight,
// is still ahead, and every mark then counts for yesterday. Where that
// preference is absent, holds another day or cannot be read, every answer
// takes its no-times form; only Isha and Islamic midnight before this
// morning's Fajr are also answered from yesterday's cached times. The strictness ("strict" or "flexible") lives in the
// preference "prayer_time_strictness" and decides whether the window rules
// bind or only warn.
//
// Prayer names are "Fajr", "Dhuhr", "Asr", "Maghrib", "Isha". Everything is
// re-read on every call, so a change made elsewhere applies at once.
class PrayerWindowRepository {
public:
    // Null preferences means the process's store, looked up at each call.
    explicit PrayerWindowRepository(Preferences *preferences = nullptr, const Clock &clock = SystemClock::instance());
    virtual ~PrayerWindowRepository() = default;

    // The midpoint of the night from Maghrib to the following Fajr; nothing
    // when today's times are needed and not loaded.
    std::optional<QDateTime> calculateIslamicMidnight(const IslamicMidnightArgs &args = {}) const;

    // The five windows of today; empty without times.
    QMap<QString, PrayerWindow> getAllPrayerWindows() const;
    PrayerWindowValidation canMarkPrayer(const QString &prayer, const QDateTime &time) const;
    // Whether a prayer of an earlier day may still be marked.
    PrayerWindowValidation canMarkPastPrayer(const QDate &date) const;
    std::optional<QString> getCurrentPrayerName() const;
    // Whether an Isha marked at this time belongs to the night before.
    bool isIshaAfterMidnight(const QDateTime &time) const;
    // The moment on whose day a mark counts: the start of yesterday for an
    // Isha marked after midnight and for any prayer of yesterday's evening
    // running past midnight, else the time itself.
    QDateTime getEffectivePrayerDate(const QString &prayer, const QDateTime &time) const;

    // "strict" or "flexible" (another stored text comes back unchanged); an
    // absent or "none" value is stored as "flexible" on reading.
    QString getStrictnessLevel() const;
    void setStrictnessLevel(const QString &level) const;
    bool isStrictMode() const;
    bool isFlexibleMode() const;

private:
    struct DayTimes {
        QDateTime fajr;
        QDateTime sunrise;
        QDateTime dhuhr;
        QDateTime asr;
        QDateTime maghrib;
        QDateTime isha;
    };

    Preferences &preferences() const;
    // The cached times, whatever day they hold.
    std::optional<DayTimes> _readCachedTimes() const;
    // The cached day whose prayers hold `time`: today's, or yesterday's
    // while its Isha, after midnight, is still ahead.
    std::optional<DayTimes> _dayInForce(const QDateTime &time) const;
    // The day in force at now.
    std::optional<DayTimes> _getTodaysPrayerTimes() const;
    // The day in force is yesterday's, its evening running past midnight.
    static bool _eveningPastMidnight(const DayTimes &day, const QDateTime &time);
    // Yesterday's cached times while `time` lies before this morning's Fajr.
    std::optional<DayTimes> _lastNightsTimes(const QDateTime &time) const;
    std::optional<PrayerWindow> _getPrayerWindow(const DayTimes &today, const QString &prayer,
                                                 const QDateTime &ishaEnd) const;
    QDateTime _getNextFajrTime(const DayTimes &today, const QDateTime &time) const;
    QDateTime _midnightAround(const DayTimes &today, const QDateTime &reference) const;
    // Where Isha's window closes for a moment: Islamic midnight when strict,
    // else the next Fajr.
    QDateTime _ishaEnd(const DayTimes &today, const QDateTime &at, bool strict) const;

    Preferences *m_preferences;
    const Clock &m_clock;
};
