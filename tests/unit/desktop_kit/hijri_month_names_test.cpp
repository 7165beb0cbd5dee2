/*
 * Checks the tags shown for a Hijri day, the month names with their fallback, and numbers written
 * in Arabic digits.
 */
#include <gtest/gtest.h>

#include "ui/core/hijri_month_names.h"

TEST(HijriMonthNames, TheDayTagsComeInTheirOrder)
{
    // Tags for the occasion come first, then the white day (13 to 15), then Friday's. Day 13 of
    // month 12 on a Friday therefore has all three, while day 16 has none.
    const struct {
        int month, day;
        bool friday;
        QStringList tags;
    } rows[] = {
        {9, 1, false, {"Ramadan"}},
        {1, 1, false, {}},
        {3, 12, false, {}},
        {1, 10, false, {"Ashura"}},
        {12, 13, true, {"Days of Tashreeq", "White day", QStringLiteral("Jumu\u02BFah")}},
        {3, 14, false, {"White day"}},
        {7, 15, true, {"White day", QStringLiteral("Jumu\u02BFah")}},
        {7, 16, false, {}},
        {10, 1, true, {"Eid al-Fitr", QStringLiteral("Jumu\u02BFah")}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(hijriDayTags(row.month, row.day, row.friday), row.tags) << row.month << "-" << row.day;
}

TEST(HijriMonthNames, NamesFallbackAndArabicDigits)
{
    EXPECT_EQ(hijriMonthNames().size(), 12);
    EXPECT_EQ(hijriMonthNamesArabic().size(), 12);
    // The lists count from 0 but months from 1, so index 7 is month 8, while the lookup below
    // takes 9 for Ramadan.
    EXPECT_EQ(hijriMonthNames().at(7), QStringLiteral("Sha\u02BFban"));
    EXPECT_EQ(hijriMonthNames().at(10), QStringLiteral("Dhu al-Qa\u02BFdah"));
    EXPECT_EQ(hijriMonthNamesArabic().at(8), QStringLiteral("رمضان"));
    EXPECT_EQ(hijriMonthName(9, "fb"), "Ramadan");
    for (const int month : {0, 13, -1})
        EXPECT_EQ(hijriMonthName(month, "fb"), "fb") << month;

    EXPECT_EQ(toArabicDigits(1447), QString::fromUtf16(u"\u0661\u0664\u0664\u0667"));
    EXPECT_EQ(toArabicDigits(-5), QString::fromUtf16(u"-\u0665"));
    EXPECT_EQ(toArabicDigits(0), QString::fromUtf16(u"\u0660"));
}
