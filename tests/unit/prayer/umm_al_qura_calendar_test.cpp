/*
 * Holds the Umm al-Qura calendar to its CSV table. The days the table lists are converted to Hijri
 * and back, a few fixed dates pin the result without the CSV, and input outside the range must
 * throw HijriRangeError. Expected dates come from the table's ISO start column, so day d of a
 * month is its start plus d - 1. The tests share no state, and only the first reads the CSV.
 */
#include "data/services/hijri/umm_al_qura_calendar.h"
#include "checkout_path.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct TableMonth
{
    int year, month, length;
    QDate start;
};

// The CSV read here, independently of the table compiled from it at build time.
std::vector<TableMonth> readTable()
{
    QFile file(checkoutPath(MIQVERA_UMMALQURA_CSV));
    // An unreadable file gives an empty table, which the caller asserts against; otherwise its
    // loop would run zero times and find no mismatch.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<TableMonth> months;
    file.readLine(); // header
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(',');
        // A blank line splits into one empty field and is skipped, as is a row that stops before
        // the length column.
        if (fields.size() < 4)
            continue;
        months.push_back({fields[0].toInt(), fields[1].toInt(), fields[3].toInt(),
                          QDate::fromString(QString::fromLatin1(fields[2]), Qt::ISODate)});
    }
    return months;
}

} // namespace

TEST(UmmAlQuraCalendarTest, AgreesWithThePublishedTableOnEveryDayAndRoundTrips)
{
    const std::vector<TableMonth> months = readTable();
    ASSERT_FALSE(months.empty()) << MIQVERA_UMMALQURA_CSV;
    EXPECT_EQ(UmmAlQuraCalendar::firstDate(), months.front().start);
    EXPECT_EQ(UmmAlQuraCalendar::lastDate(), months.back().start.addDays(months.back().length - 1));

    int mismatches = 0;
    for (const TableMonth &m : months) {
        EXPECT_EQ(UmmAlQuraCalendar::monthLength(m.year, m.month), m.length);
        for (int d = 1; d <= m.length; ++d) {
            const QDate gregorian = m.start.addDays(d - 1);
            const UmmAlQuraDate expected{m.year, m.month, d};
            const UmmAlQuraDate hijri = UmmAlQuraCalendar::fromGregorian(gregorian);
            const QDate back = UmmAlQuraCalendar::toGregorian(hijri);
            if (hijri != expected || back != gregorian) {
                // Only the first ten mismatches are printed, but counting goes on, so one shifted
                // month cannot flood the log and the final check still shows the total.
                if (++mismatches <= 10) {
                    ADD_FAILURE() << gregorian.toString(Qt::ISODate).toStdString() << " gave " << hijri.day << "/"
                                  << hijri.month << "/" << hijri.year << ", table says " << d << "/" << m.month << "/"
                                  << m.year << ", back to " << back.toString(Qt::ISODate).toStdString();
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Dates that ICU's Umm al-Qura calendar and the published table agree on.
TEST(UmmAlQuraCalendarTest, KnownDates)
{
    const struct
    {
        QDate gregorian;
        UmmAlQuraDate hijri;
    } cases[] = {
        {QDate(2025, 3, 1), {1446, 9, 1}},  {QDate(2024, 6, 16), {1445, 12, 10}}, {QDate(2023, 7, 19), {1445, 1, 1}},
        {QDate(2026, 2, 18), {1447, 9, 1}}, {QDate(2025, 3, 30), {1446, 10, 1}},  {QDate(1937, 3, 14), {1356, 1, 1}},
        {QDate(2077, 11, 16), {1500, 12, 30}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UmmAlQuraCalendar::fromGregorian(c.gregorian), c.hijri) << c.gregorian.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(UmmAlQuraCalendar::toGregorian(c.hijri), c.gregorian);
    }
    // Agrees with two cases above: 1446/9 starts on 2025-03-01 and 1446/10 on 2025-03-30, 29 days
    // later.
    EXPECT_EQ(UmmAlQuraCalendar::monthLength(1446, 9), 29);
}

TEST(UmmAlQuraCalendarTest, OutsideTheTableFailsWithAClearError)
{
    for (const QDate date : {QDate(1937, 3, 13), QDate(2077, 11, 17), QDate(2078, 1, 1), QDate()}) {
        EXPECT_THROW(UmmAlQuraCalendar::fromGregorian(date), HijriRangeError) << date.toString(Qt::ISODate).toStdString();
    }
    // Day 30 of 1446/9 must fail although other months have 30 days, so the day has to be checked
    // against the length of its own month.
    for (const UmmAlQuraDate date : {UmmAlQuraDate{1355, 12, 1}, UmmAlQuraDate{1501, 1, 1},
                                     UmmAlQuraDate{1446, 13, 1}, UmmAlQuraDate{1446, 0, 1},
                                     UmmAlQuraDate{1446, 9, 30}, UmmAlQuraDate{1446, 9, 0}}) {
        EXPECT_THROW(UmmAlQuraCalendar::toGregorian(date), HijriRangeError)
            << date.day << "/" << date.month << "/" << date.year;
    }
    EXPECT_THROW(UmmAlQuraCalendar::monthLength(1501, 1), HijriRangeError);
    // EXPECT_THROW cannot see the message, so the error is caught by hand; it must name the
    // refused date and the supported range.
    try {
        UmmAlQuraCalendar::fromGregorian(QDate(2078, 1, 1));
        FAIL();
    } catch (const HijriRangeError &error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("2078-01-01"), std::string::npos) << message;
        EXPECT_NE(message.find("1937-03-14 to 2077-11-16"), std::string::npos) << message;
    }
    // Unlike the conversions, a month number outside 1 to 12 gives an empty name here and does not
    // throw.
    EXPECT_EQ(UmmAlQuraCalendar::monthName(0), QString());
    EXPECT_EQ(UmmAlQuraCalendar::monthName(13), QString());
}
