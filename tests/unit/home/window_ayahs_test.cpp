/*
 * Checks the verses shown for each prayer window and for rest days: their labels, how their text
 * is built and which one a date picks. The bundled asset is parsed once and shared by the tests,
 * while broken input goes through fromJson() directly. The pick is the calendar day of the year,
 * counted from 0, taken round the length of the list in question.
 */
#include <gtest/gtest.h>

#include "../prayer/scoped_time_zone.h"
#include "asset_bundle/asset_bundle.h"
#include "ui/features/home/views/sky/window_ayahs.h"

namespace {

const WindowAyahs &bundled()
{
    // A local static is filled on first use, so the asset is read once for all tests that call
    // this.
    static const WindowAyahs ayahs = []() {
        AssetBundle assets(AssetBundle::defaultRoot());
        return WindowAyahs::fromAssets(assets);
    }();
    return ayahs;
}

QStringList labels(const QList<WindowAyah> &list)
{
    QStringList result;
    for (const WindowAyah &ayah : list)
        result << ayah.label;
    return result;
}

} // namespace

TEST(WindowAyahs, TheTwentySixVersesLoadWithTheirLabels)
{
    const WindowAyahs &ayahs = bundled();
    EXPECT_EQ(labels(ayahs.window(HomeSkyState::fajr)),
              (QStringList{"Al-Isra · 17:78", "Al-Fajr · 89:1-2", "Al-Muddaththir · 74:34", "Al-An'am · 6:96"}));
    EXPECT_EQ(labels(ayahs.window(HomeSkyState::dhuhr)),
              (QStringList{"Ar-Rum · 30:18", "Ta-Ha · 20:14", "Al-'Ankabut · 29:45", "Al-Baqarah · 2:45"}));
    EXPECT_EQ(labels(ayahs.window(HomeSkyState::asr)),
              (QStringList{"Al-Asr · 103:1-3", "Al-Baqarah · 2:238", "Al-Baqarah · 2:153", "Ibrahim · 14:40"}));
    EXPECT_EQ(labels(ayahs.window(HomeSkyState::maghrib)),
              (QStringList{"Ar-Rum · 30:17", "Qaf · 50:39", "Al-Furqan · 25:47", "Ta-Ha · 20:130"}));
    EXPECT_EQ(labels(ayahs.window(HomeSkyState::isha)),
              (QStringList{"Al-Isra · 17:79", "Al-Muzzammil · 73:1-2", "As-Sajdah · 32:16", "Al-Furqan · 25:64"}));
    EXPECT_EQ(labels(ayahs.rest()), (QStringList{"Al-Baqarah · 2:152", "Ar-Ra'd · 13:28", "Al-Ahzab · 33:35",
                                                 "Al-Baqarah · 2:286", "Ash-Sharh · 94:5-6", "Ghafir · 40:60"}));
    for (const WindowAyah &ayah : ayahs.rest()) {
        // Each verse is framed by the ornate brackets, with a space on the inner side of both.
        EXPECT_TRUE(ayah.arabic.startsWith(QStringLiteral("﴿ ")) && ayah.arabic.endsWith(QStringLiteral(" ﴾")));
        EXPECT_FALSE(ayah.english.isEmpty());
    }
}

TEST(WindowAyahs, SeveralVersesAreNumberedAndAlAsrEndsOnItsFirstClause)
{
    // Index 1 is Al-Fajr 89:1-2. The first number stands between the two verses and the second one
    // just before the closing bracket.
    const WindowAyah dawn = bundled().window(HomeSkyState::fajr)[1];
    EXPECT_TRUE(dawn.arabic.contains(QStringLiteral(" (١) ")));
    EXPECT_TRUE(dawn.arabic.endsWith(QStringLiteral(" (٢) ﴾")));
    const WindowAyah time = bundled().window(HomeSkyState::asr)[0];
    EXPECT_TRUE(time.arabic.contains(QStringLiteral("(٢)")));
    EXPECT_FALSE(time.arabic.contains(QStringLiteral("(٣)")));
    // The third verse keeps its first five words: those who believe and do good.
    const QString third = time.arabic.section(QStringLiteral("(٢) "), 1).chopped(2);
    // The text after the second number still ends with a space and the closing bracket. Cutting
    // those two characters leaves only words, so splitting at spaces counts five.
    EXPECT_EQ(third.split(QLatin1Char(' ')).size(), 5) << third.toStdString();
    EXPECT_TRUE(time.english.endsWith(QStringLiteral("believed and done righteous deeds.")));
    EXPECT_FALSE(time.english.contains(QStringLiteral("patience")));
    // A single verse carries no number.
    EXPECT_FALSE(bundled().window(HomeSkyState::isha)[0].arabic.contains(QLatin1Char('(')));
}

TEST(WindowAyahs, TheVerseTurnsWithTheCalendarDay)
{
    const WindowAyahs &ayahs = bundled();
    // 1 January is day 0, which picks the first entry of each list whatever its length.
    const QDateTime first(QDate(2026, 1, 1), QTime(0, 0));
    for (HomeSkyState state : {HomeSkyState::fajr, HomeSkyState::dhuhr, HomeSkyState::asr, HomeSkyState::maghrib,
                               HomeSkyState::isha})
        EXPECT_EQ(ayahs.todaysWindowAyah(state, first), ayahs.window(state)[0]);
    EXPECT_EQ(ayahs.todaysRestAyah(first), ayahs.rest()[0]);
    // 5 January is day 4. A window has four verses, so 4 % 4 = 0 gives the first again, while the
    // six rest verses give 4 % 6 = 4. The time 23:59 shows that the hour plays no part.
    const QDateTime fifth(QDate(2026, 1, 5), QTime(23, 59));
    EXPECT_EQ(ayahs.todaysWindowAyah(HomeSkyState::maghrib, fifth), ayahs.window(HomeSkyState::maghrib)[0]);
    EXPECT_EQ(ayahs.todaysRestAyah(fifth), ayahs.rest()[4]);
}

TEST(WindowAyahs, AClockChangeDoesNotShiftTheDay)
{
    // The clocks went forward on 29 March 2026: 00:30 on the 30th is fewer
    // than 88 × 24 hours after 1 January, but the 89th calendar day.
    ScopedTimeZone zone("Europe/London");
    // January, February and 29 days of March make 31 + 28 + 29 = 88. Only 87 days and 23.5 hours
    // have really elapsed, so dividing the elapsed time by 24 hours would give 87.
    EXPECT_EQ(WindowAyahs::dayIndex(QDateTime(QDate(2026, 3, 30), QTime(0, 30))), 88);
}

TEST(WindowAyahs, ABrokenAssetGivesNoVerses)
{
    // Nothing at all, an array where an object is expected, an entry with missing fields, and
    // input one byte over the size limit.
    for (const QByteArray &json : {QByteArray(), QByteArray("[1,2]"), QByteArray("{\"rest\":[{\"arabic\":\"x\"}]}"),
                                   QByteArray(WindowAyahs::kMaxAssetBytes + 1, ' ')}) {
        const WindowAyahs ayahs = WindowAyahs::fromJson(json);
        EXPECT_TRUE(ayahs.isEmpty());
        // With no verses there is no list length to divide by, so the pick has to return an empty
        // verse before it gets that far.
        EXPECT_EQ(ayahs.todaysRestAyah(QDateTime(QDate(2026, 1, 1), QTime(9, 0))), WindowAyah());
    }
}
