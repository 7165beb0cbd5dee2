#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The figures of the journey dashboard, worked out once per load from the
// thirty days that end today. Everything here is a pure function of the
// counts, so the screen only presents them.
struct StreakDashboardFigures {
    static constexpr int kWindowDays = 30;
    static constexpr int kPrayers = 5;

    // How many of the window's days each prayer was marked, in prayer order.
    std::array<int, kPrayers> prayerCounts{};
    // Average marked prayers per weekday, Monday first, over the days before
    // today that were not rest days.
    std::array<double, 7> weekdayAverages{};
    int restDays = 0;

    static const QStringList &prayerNames();

    // Marked prayers over possible ones, in whole percent (halves away from
    // zero), never above 100; 0 when every day was a rest day.
    int completionPercent() const;
    // The days the Rhythm bars divide by: at least one.
    int eligibleDays() const;
    // Indexes in prayer order; none until some prayer was marked. Ties keep
    // the earliest prayer.
    std::optional<int> strongestPrayer() const;
    std::optional<int> weakestPrayer() const;
    // 0 is Monday; ties keep the earlier weekday.
    int strongestWeekday() const;
    bool hasPatternData() const;
    // Logical pixels: 6 for no prayers, 68 for all five.
    static double barHeight(double average);

    // The sentences under the cards; empty when the card shows none.
    QString anchorSentence() const;
    QString restDaysSentence() const;
    QString patternSentence() const;
};

// The hero's three gradient colours by its state.
enum class JourneySky { Night, Ember, Frozen };
JourneySky journeySky(bool frozen, int currentStreak);
QList<QColor> journeySkyColors(JourneySky sky);
