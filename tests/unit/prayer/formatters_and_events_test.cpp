/*
 * Pins the texts and tables the prayer screens rely on: date patterns written as plain ASCII, the
 * Friday name for Dhuhr, and the fixed Hijri events with their order, flags and lookup keys. The
 * formatter test changes the process-wide default locale and puts it back at its end; the other
 * tests only call static functions and compare results.
 */
#include "ui/core/islamic_events_data.h"
#include "utils/app_formatters.h"
#include "utils/prayer_utils.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(AppFormattersTest, WriteTheTwoPatternsWithAsciiDigitsAndUnconvertedFields)
{
    // The quotes around T mark it as a literal letter in the pattern, so they do not appear in the
    // output.
    EXPECT_EQ(AppFormatters::date().pattern(), "yyyy-MM-dd");
    EXPECT_EQ(AppFormatters::isoDateTime().pattern(), "yyyy-MM-dd'T'HH:mm");

    // An Arabic default locale must not bring Arabic-Indic digits into day keys.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    // Seconds are dropped and not rounded, so 05:07:59 gives 05:07, and the year is padded to four
    // digits, so 987 gives 0987.
    const struct
    {
        QDateTime at;
        const char *date;
        const char *isoDateTime;
    } cases[] = {
        {QDateTime(QDate(2025, 3, 9), QTime(5, 7, 59)), "2025-03-09", "2025-03-09T05:07"},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59)), "2025-12-31", "2025-12-31T23:59"},
        {QDateTime(QDate(987, 1, 2), QTime(0, 0)), "0987-01-02", "0987-01-02T00:00"},
        // Fields are written as held, never converted to another zone.
        {QDateTime(QDate(2025, 3, 9), QTime(23, 30), QTimeZone("Asia/Colombo")), "2025-03-09", "2025-03-09T23:30"},
        {QDateTime(QDate(2025, 3, 9), QTime(1, 5), Qt::UTC), "2025-03-09", "2025-03-09T01:05"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AppFormatters::date().format(c.at), c.date);
        EXPECT_EQ(AppFormatters::isoDateTime().format(c.at), c.isoDateTime);
    }
    EXPECT_EQ(AppFormatters::date().format(QDate(2025, 3, 9)), "2025-03-09");
    // A bare date has no time of its own and is written as midnight.
    EXPECT_EQ(AppFormatters::isoDateTime().format(QDate(2025, 3, 9)), "2025-03-09T00:00");
    EXPECT_EQ(AppFormatters::date().format(QDateTime()), "");
    // The checks above are EXPECTs, which do not leave the test, so a failed one still reaches
    // this restore.
    QLocale::setDefault(previous);
}

TEST(PrayerUtilsTest, DhuhrOnAFridayIsJummah)
{
    const QDate friday(2025, 3, 14);
    const QDate thursday(2025, 3, 13);
    // The match is case-sensitive: "dhuhr" on a Friday comes back unchanged.
    const struct
    {
        const char *prayer;
        QDate date;
        const char *shown;
    } cases[] = {
        {"Dhuhr", friday, "Jummah"}, {"dhuhr", friday, "dhuhr"}, {"Asr", friday, "Asr"},
        {"Dhuhr", thursday, "Dhuhr"}, {"Fajr", friday, "Fajr"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrayerUtils::getPrayerDisplayName(c.prayer, c.date), c.shown) << c.prayer;
    // A date-time's own calendar date decides.
    EXPECT_EQ(PrayerUtils::getPrayerDisplayName("Dhuhr", QDateTime(friday, QTime(23, 59), Qt::UTC)), "Jummah");
    // At 23:59 UTC on Thursday it is already Friday further east, so converting to local time
    // first would give a different name there.
    EXPECT_EQ(PrayerUtils::getPrayerDisplayName("Dhuhr", QDateTime(thursday, QTime(23, 59), Qt::UTC)), "Dhuhr");
    // This call takes no date, so the expected name is worked out from today's weekday.
    EXPECT_EQ(PrayerUtils::getPrayerDisplayNameNow("Dhuhr"),
              QDate::currentDate().dayOfWeek() == Qt::Friday ? "Jummah" : "Dhuhr");
}

// Keys are month-day without leading zeros, and the order is by number: "9-17" comes before
// "10-1", where a plain text sort would put "10-1" ahead of "3-12".
TEST(IslamicEventsDataTest, FixedEventsInCalendarOrder)
{
    const IslamicEventMap &events = IslamicEventsData::fixedEvents();
    const struct
    {
        const char *key;
        const char *name;
        bool isSunnah;
    } expected[] = {
        {"1-1", "Islamic New Year", false}, {"1-10", "Ashura", true},          {"3-12", "Mawlid al-Nabi", false},
        {"9-1", "Ramadan Start", true},     {"9-17", "Battle of Badr", true},  {"10-1", "Eid al-Fitr", true},
        {"12-9", "Day of Arafah", true},    {"12-10", "Eid al-Adha", true},    {"12-11", "Days of Tashreeq", true},
        {"12-12", "Days of Tashreeq", true}, {"12-13", "Days of Tashreeq", true},
    };
    QStringList keys;
    for (const auto &e : expected)
        keys << e.key;
    EXPECT_EQ(events.keys(), keys);
    for (const auto &e : expected) {
        const IslamicEvent *event = events.value(e.key);
        // value gives a null pointer for an unknown key, so the test must stop here before the
        // fields are read.
        ASSERT_NE(event, nullptr) << e.key;
        EXPECT_EQ(event->name, e.name);
        EXPECT_EQ(event->isSunnah, e.isSunnah) << e.key;
        EXPECT_FALSE(event->isWeekly) << e.key;
        EXPECT_TRUE(event->color.isValid()) << e.key;
    }

    EXPECT_EQ(IslamicEventMap::key(1, 10), "1-10");
    // A padded key is not normalised, so callers should build keys with IslamicEventMap::key.
    EXPECT_EQ(events.value("01-10"), nullptr);
    // Compares pointers: both lookups must reach the same stored event.
    EXPECT_EQ(events.value("1-10"), events.value(IslamicEventMap::key(1, 10)));
    // The value is alpha, red, green, blue; the leading FF means fully opaque.
    EXPECT_EQ(events.value("12-10")->color.rgba(), 0xFFC62828u);

    QSet<QString> names;
    for (const auto &[key, event] : events)
        names.insert(event.name);
    // Eleven rows, less the two repeats of the Tashreeq name, leave nine.
    EXPECT_EQ(names.size(), 9); // the three Tashreeq rows share one name

    // The three hadith descriptions end with a citation in parentheses and a full stop.
    for (const char *key : {"1-10", "9-1", "12-9"})
        EXPECT_TRUE(events.value(key)->description.contains(QRegularExpression(R"( \([^()]+\)\.$)"))) << key;
    EXPECT_TRUE(events.value("1-10")->description.startsWith(
        "Recommended to fast. The Prophet ﷺ fasted this day and said it expiates the sins of the previous year ("));
    EXPECT_EQ(events.value("12-13")->description, "Last day of Tashreeq.");
}
