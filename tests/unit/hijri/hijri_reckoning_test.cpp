/*
 * Tests the date arithmetic of HijriCacheService directly, without a store or a source. An anchor
 * pairs a Gregorian date with its announced Hijri date, and the functions count forwards,
 * backwards or between anchors, leaning on the Umm al-Qura converter where the announcements leave
 * a month's length open. Later tests feed in raw backend rows, which have to pass validation
 * before they become anchors, and check how month names are recognised. Many dates are derived
 * from the converter's table, so the expected lengths hold by construction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../theme/recording_crash_backend.h"
#include "data/services/hijri/hijri_cache_service.h"
#include "data/services/hijri/umm_al_qura_calendar.h"

using Anchor = HijriCacheService::Anchor;

// googletest finds this by argument-dependent lookup, so it has to sit in the namespace of
// HijriDateInfo and not in the unnamed one below. Name and number are both printed because two
// values may differ in only one of them.
void PrintTo(const HijriDateInfo &info, std::ostream *os)
{
    *os << info.day << " " << info.monthName.toStdString() << " (" << info.month << ") " << info.year;
}

namespace {

QDate converterStart(int year, int month) { return UmmAlQuraCalendar::toGregorian({year, month, 1}); }

// The first Hijri year from 1440 on whose month has the given converter length.
int yearWithMonthLength(int month, int length)
{
    // Searches 1440 to 1489.
    for (int year = 1440; year < 1490; ++year) {
        if (UmmAlQuraCalendar::monthLength(year, month) == length)
            return year;
    }
    // Marks the test as failed but does not stop it, so a usable year is still returned.
    ADD_FAILURE() << "no such month in the table";
    return 1440;
}

// Takes the name from the service, so a comparison also checks that the result uses its spelling.
HijriDateInfo sl(int day, int month, int year) { return {day, month, year, HijriCacheService::_sriLankaMonthName(month)}; }

QVariantMap row(const QDate &date, int day, const QString &english, int year, const QVariant &arabic = {})
{
    QVariantMap r{{"date", date.toString(Qt::ISODate)}, {"hijri_day", day}, {"hijri_month_en", english}, {"hijri_year", year}};
    // Without an Arabic name the key is left out altogether, not stored empty.
    if (arabic.isValid())
        r.insert("hijri_month_ar", arabic);
    return r;
}

} // namespace

TEST(MoonSightingReckoning, CountsWithinTheAnchorsMonth)
{
    const Anchor ramadan{QDate(2025, 3, 1), sl(1, 9, 1446)};
    EXPECT_EQ(HijriCacheService::_deriveFromAnchors(QDate(2025, 3, 20), {ramadan}), sl(20, 9, 1446));
}

// A 29th alone does not say whether a 30th follows, so the converter's length for that month
// decides. The anchor sits on the converter's own 29th, 28 days after the first. With 29 days the
// next date is 1 Ramadan, with 30 it is 30 Shaban.
TEST(MoonSightingReckoning, TheDayAfterTwentyNineShabanFollowsTheConvertersMonthLength)
{
    for (int length : {29, 30}) {
        const int year = yearWithMonthLength(8, length);
        const QDate day29 = converterStart(year, 8).addDays(28);
        const Anchor anchor{day29, sl(29, 8, year)};
        if (length == 29) {
            // Both calendars start Ramadan together: from there the converter's dates.
            EXPECT_EQ(HijriCacheService::_countForward(day29.addDays(1), anchor), sl(1, 9, year));
            EXPECT_EQ(HijriCacheService::_countForward(day29.addDays(2), anchor), sl(2, 9, year));
        } else {
            EXPECT_EQ(HijriCacheService::_countForward(day29.addDays(1), anchor), sl(30, 8, year));
        }
    }
}

// The announcement outranks the converter: its Shaban has 29 days in this year, but the anchor
// names a 30th. The day after is therefore 1 Ramadan, where the converter already has 2 Ramadan.
TEST(MoonSightingReckoning, AnAnnouncedThirtiethMakesTheMonthThirtyDays)
{
    const int year = yearWithMonthLength(8, 29);
    const QDate start = converterStart(year, 8);
    const Anchor day30{start.addDays(29), sl(30, 8, year)};
    EXPECT_EQ(HijriCacheService::_countForward(start.addDays(29), day30), sl(30, 8, year));
    EXPECT_EQ(HijriCacheService::_countForward(start.addDays(30), day30), sl(1, 9, year));
}

// The converter gives this Shawwal 29 days, but the two announced firsts lie 30 days apart, so day
// 29 after the start is 30 Shawwal. On the second anchor's date its own value holds, and later
// dates are counted from it.
TEST(MoonSightingReckoning, TheSpanBetweenAnchorsDecidesTheMonthLength)
{
    const int year = yearWithMonthLength(10, 29);
    const QDate shawwal = converterStart(year, 10);
    const Anchor first{shawwal, sl(1, 10, year)};
    const Anchor next{shawwal.addDays(30), sl(1, 11, year)};
    EXPECT_EQ(HijriCacheService::_countBetween(shawwal.addDays(29), first, next), sl(30, 10, year));
    EXPECT_EQ(HijriCacheService::_deriveFromAnchors(shawwal.addDays(30), {first, next}), sl(1, 11, year));
    EXPECT_EQ(HijriCacheService::_deriveFromAnchors(shawwal.addDays(31), {first, next}), sl(2, 11, year));
}

// The anchors are one Hijri month apart but 65 days lie between them, which no month of 29 or 30
// days can fill. Counting between them gives no value, so the nearer one is used alone: day 10 is
// counted forward from the first, and day 60, only five days before the second, backward from it.
TEST(MoonSightingReckoning, AnUnjoinableSpanFallsBackToTheNearerAnchor)
{
    const QDate muharram = converterStart(1447, 1);
    const Anchor first{muharram, sl(1, 1, 1447)};
    const Anchor late{muharram.addDays(65), sl(1, 2, 1447)};
    EXPECT_FALSE(HijriCacheService::_countBetween(muharram.addDays(10), first, late).has_value());
    EXPECT_EQ(HijriCacheService::_deriveFromAnchors(muharram.addDays(10), {first, late}),
              HijriCacheService::_countForward(muharram.addDays(10), first));
    EXPECT_EQ(HijriCacheService::_deriveFromAnchors(muharram.addDays(60), {first, late}),
              HijriCacheService::_countBackward(muharram.addDays(60), late));
}

TEST(MoonSightingReckoning, FarFromEveryAnchorItIsTheConvertersDateWithOurNames)
{
    // One day off the converter's month start, so the calendars disagree.
    const QDate anchorDate = converterStart(1446, 1).addDays(1);
    const Anchor anchor{anchorDate, sl(1, 1, 1446)};
    // 750 days either way. Had the count still run from the anchor, its one-day offset would show
    // up as a difference from the converter.
    for (const QDate &target : {anchorDate.addDays(25 * 30), anchorDate.addDays(-25 * 30)}) {
        const HijriDateInfo info = HijriCacheService::_deriveFromAnchors(target, {anchor}).value();
        EXPECT_EQ(info, HijriCacheService::_libraryInfo(target, true)) << target.toString(Qt::ISODate).toStdString();
    }
}

TEST(MoonSightingReckoning, RowsOnTheFirstAndLastDayPlaceTheWholeMonth)
{
    // The two rows are 29 days apart, which fixes the length of Ramadan: 29 March is the 29th and
    // the 30th starts Shawwal. 31 March lies past the last row and is counted on from it.
    const QDate ramadan = converterStart(1446, 9); // 1 March 2025
    const QList<QVariantMap> rows = {row(ramadan, 1, "Ramadhan", 1446), row(QDate(2025, 3, 30), 1, "Shawwal", 1446)};
    const QMap<int, HijriDateInfo> month = HijriCacheService::sriLankaMonthFromRows(2025, 3, rows);
    ASSERT_EQ(month.size(), 31);
    EXPECT_EQ(month.value(1), sl(1, 9, 1446));
    EXPECT_EQ(month.value(29), sl(29, 9, 1446));
    EXPECT_EQ(month.value(30), sl(1, 10, 1446));
    EXPECT_EQ(month.value(31), sl(2, 10, 1446));
}

TEST(MoonSightingReckoning, MalformedRowsAreSkippedWithABreadcrumb)
{
    const QDate ramadan = converterStart(1446, 9); // 1 March 2025
    const QVariantMap good = row(ramadan, 1, "Ramadan", 1446);
    // The yardstick for every case: a rejected row has to leave exactly the month that the good
    // row gives alone.
    const QMap<int, HijriDateInfo> fromGoodRowOnly = HijriCacheService::sriLankaMonthFromRows(2025, 3, {good});
    ASSERT_EQ(fromGoodRowOnly.size(), 31);

    // Each row below claims 10 March; kept, it would shift the rest of the month.
    const QDate claimed(2025, 3, 10);
    // Each case spoils one field of an otherwise valid row. The fraction must not be cut to 1, and
    // the text "1" is refused although it could be converted. 1355 and 1501 lie just outside the
    // accepted years, and 1e12 does not fit an int.
    const struct {
        const char *name;
        const char *field;
        QVariant value;
    } cases[] = {
        {"day 0", "hijri_day", 0},
        {"day 31", "hijri_day", 31},
        {"a day in a fraction", "hijri_day", 1.5},
        {"a day that is not a number", "hijri_day", std::nan("")},
        {"a day given as text", "hijri_day", "1"},
        {"an infinite year", "hijri_year", std::numeric_limits<double>::infinity()},
        {"a year past the converter's table", "hijri_year", 1501},
        {"a year before it", "hijri_year", 1355},
        {"a year beyond int", "hijri_year", 1e12},
        {"a month name that names no month", "hijri_month_en", "Mystery"},
        {"a date that is not one", "date", "yesterday"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap bad = row(claimed, 1, "Shawwal", 1446);
        bad[c.field] = c.value;
        // Created anew for each case, so the count of one below covers this row's breadcrumb
        // alone.
        BreadcrumbCapture capture;

        EXPECT_EQ(HijriCacheService::sriLankaMonthFromRows(2025, 3, {good, bad}), fromGoodRowOnly);
        ASSERT_EQ(capture.breadcrumbs().size(), 1);
        EXPECT_TRUE(capture.breadcrumbs().first().contains("malformed")) << capture.breadcrumbs().first().toStdString();
    }
}

TEST(HijriDateInfo, ReadsTheMonthFromBackendNames)
{
    // The expected number is 0 when the name matches no month. Spelling, hyphens and a missing
    // space before the numeral must not matter.
    const struct {
        const char *english;
        int month;
    } cases[] = {{"Rabi al-Thani", 4}, {"Rabi II", 4},       {"Rabi al-Awwal", 3}, {"Jumada al-Ula", 5},
                 {"Jumada al-Akhirah", 6}, {"Shawwal", 10}, {"Shaban", 8},       {"Sha'ban", 8},
                 {"Dhul Qadah", 11},   {"Zul Hijjah", 12},   {"Safar", 2},        {"Muharram", 1},
                 {"Ramadhan", 9},      {"Rajab", 7},         {"Winter", 0},
                 // A lone "I" is the first of the pair, though the letters run on into "ii".
                 {"Rabi I", 3},        {"Rabi' I", 3},       {"Jumada I", 5},     {"Jumada II", 6},
                 {"RabiII", 4},        {"Jumada al-Ukhra", 6}};
    for (const auto &c : cases)
        EXPECT_EQ(HijriDateInfo::parseMonthNumber(c.english, std::nullopt), c.month) << c.english;

    // The Arabic name decides when it names a month, whatever the English says.
    EXPECT_EQ(HijriDateInfo::parseMonthNumber("Rabi al-Awwal", QString::fromUtf8("شهر ربيع الثاني")), 4);
    // An Arabic text that names no month is passed over and the English name decides.
    EXPECT_EQ(HijriDateInfo::parseMonthNumber("Shawwal", QString::fromUtf8("غير معروف")), 10);
}

TEST(HijriDateInfo, BackendRowsGetOurSpellingOfTheMonth)
{
    // The backend's Rabi-ul-Awwal is recognised as month 3 and replaced by the service's own name
    // for it.
    EXPECT_EQ(HijriCacheService::_rowToHijriDateInfo(row(QDate(2025, 9, 1), 8, "Rabi-ul-Awwal", 1447)), sl(8, 3, 1447));
    // A name that names no month makes the row malformed: no date with month 0 is kept.
    EXPECT_THROW(HijriCacheService::_rowToHijriDateInfo(row(QDate(2025, 9, 1), 8, "Mystery", 1447)),
                 std::invalid_argument);
}
