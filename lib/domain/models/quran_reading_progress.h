#pragma once

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>

// What the reader recorded on one day.
struct QuranReadingDay {
    // Verse keys read that day: chapter, a colon, verse ("2:255").
    QSet<QString> ayahs;
    int seconds = 0;
    bool goalReached = false;
};

// The Quran reading progress: a daily goal of verses and the days read, keyed
// by day key ("2025-03-05").
struct QuranReadingProgress {
    int dailyGoal = 10;
    QMap<QString, QuranReadingDay> days;

    // Consecutive days on which the goal was reached, counted back from the
    // moment's day; while that day's goal is still open, from the day before.
    int streak(const QDateTime &moment) const
    {
        QDate day = moment.toLocalTime().date();
        const auto reached = [this](QDate d) {
            const auto found = days.constFind(d.toString(QStringLiteral("yyyy-MM-dd")));
            return found != days.cend() && found->goalReached;
        };
        if (!reached(day))
            day = day.addDays(-1);
        int count = 0;
        while (reached(day) && count <= days.size()) {
            ++count;
            day = day.addDays(-1);
        }
        return count;
    }

    // Distinct verses over all days: a verse read on two days counts once.
    int distinctAyahs() const
    {
        QSet<QString> all;
        for (const QuranReadingDay &d : days)
            all.unite(d.ayahs);
        return int(all.size());
    }
};
