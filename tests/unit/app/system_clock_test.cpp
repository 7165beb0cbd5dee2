/*
 * Checks that SystemClock parses a millisecond offset from text, giving 0 for text it refuses, and
 * that a clock built with an offset adds it to the real time.
 */
#include <gtest/gtest.h>

#include "utils/clock.h"

TEST(SystemClock, ReadsOnlyAWellFormedOffsetWithinAHundredYears)
{
    const struct {
        const char *text;
        qint64 offset;
    } cases[] = {
        {"0", 0},
        {"1500", 1500},
        {"-86400000", -86400000},
        {"3155760000000", 3155760000000}, // 100 years of 365.25 days
        {"-3155760000000", -3155760000000},
        {"3155760000001", 0},
        {"+42", 0},
        {"", 0},
        {"-", 0},
        {"12a", 0},
        {" 12", 0},
        {"1.5", 0},
        {"99999999999999999999999999", 0},    // would overflow
        {"-99999999999999999999999999", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SystemClock::parseOffset(QByteArrayView(c.text)), c.offset) << c.text;
}

TEST(SystemClock, AddsItsOffsetToTheRealTime)
{
    const qint64 day = 24LL * 60 * 60 * 1000;
    const SystemClock shifted(-day);
    // The real time is read on both sides of the call, so the shifted reading must fall between
    // the two bounds however slowly the test runs.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = shifted.now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_GE(now.toMSecsSinceEpoch(), before.toMSecsSinceEpoch() - day);
    EXPECT_LE(now.toMSecsSinceEpoch(), after.toMSecsSinceEpoch() - day);
}
