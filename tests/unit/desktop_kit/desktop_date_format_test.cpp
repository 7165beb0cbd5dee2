#include "utils/desktop_date_format.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

struct Case {
    QDateTime value;
    const char16_t *pattern;
    QString expected;
};

TEST(DesktopDateFormat, FormatsWallClockFieldsInUsEnglish)
{
    const QDate friday(2026, 3, 20);
    const QTimeZone london("Europe/London");
    const Case cases[] = {
        {QDateTime(friday, QTime(15, 16)), u"h:mm a", QStringLiteral("3:16 PM")},
        {QDateTime(friday, QTime(0, 0)), u"h:mm a", QStringLiteral("12:00 AM")},
        {QDateTime(friday, QTime(6, 7)), u"HH:mm", QStringLiteral("06:07")},
        {QDateTime(friday, QTime(9, 0)), u"EEEE, d MMMM y", QStringLiteral("Friday, 20 March 2026")},
        {QDateTime(friday, QTime(9, 0)), u"EEE, d MMM y", QStringLiteral("Fri, 20 Mar 2026")},
        // The fields of a zoned value stand as they are, whatever the zone's
        // offset that day (29 March is the London spring-forward day).
        {QDateTime(QDate(2026, 3, 29), QTime(23, 30), london), u"EEEE d MMMM HH:mm",
         QStringLiteral("Sunday 29 March 23:30")},
        {QDateTime(QDate(2026, 3, 29), QTime(3, 0), QTimeZone::utc()).toTimeZone(london), u"H:mm",
         QStringLiteral("4:00")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DesktopDateFormat::format(c.value, c.pattern), c.expected) << c.expected.toStdString();
}

TEST(DesktopDateFormat, MeridiemFollowsAnAsciiSpace)
{
    const QString text = DesktopDateFormat::format(QDateTime(QDate(2026, 1, 1), QTime(13, 5)), u"h:mm a");
    EXPECT_EQ(text, QStringLiteral("1:05 PM"));
    EXPECT_FALSE(text.contains(QChar(0x202F)));
}

TEST(DesktopDateFormat, DatesAndInvalidValues)
{
    EXPECT_EQ(DesktopDateFormat::format(QDate(2026, 2, 1), u"EEEE"), QStringLiteral("Sunday"));
    EXPECT_EQ(DesktopDateFormat::format(QDate(1400, 7, 4), u"d MMMM y"), QStringLiteral("4 July 1400"));
    EXPECT_EQ(DesktopDateFormat::format(QDate(), u"d MMMM"), QString());
    EXPECT_EQ(DesktopDateFormat::format(QDateTime(), u"HH:mm"), QString());
}

// Formatters built on a worker format like those built where they are
// first used: the same zone and calendar, the same spaces; one asked for
// again, or while others are still being built, is built once more, not lost.
TEST(DesktopDateFormat, FormattersBuiltAsideFormatTheSame)
{
    DesktopDateFormat::prepareAside({QStringLiteral("h:mm a '(aside)'"), QStringLiteral("d MMMM y '(aside)'")});
    DesktopDateFormat::prepareAside({QStringLiteral("EEE '(aside)'")});
    const QDateTime value(QDate(1400, 7, 4), QTime(13, 5));
    EXPECT_EQ(DesktopDateFormat::format(value, u"h:mm a '(aside)'"), QStringLiteral("1:05 PM (aside)"));
    EXPECT_EQ(DesktopDateFormat::format(value, u"d MMMM y '(aside)'"), QStringLiteral("4 July 1400 (aside)"));
    EXPECT_EQ(DesktopDateFormat::format(value, u"EEE '(aside)'"), QStringLiteral("Fri (aside)"));
}

} // namespace
