#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

#include "domain/models/achievement.h"

struct PrayerStreak;

// The 54 goals and the rule by which each one's progress is computed.
namespace achievement_catalogue {

// What the achievement check knows when it runs.
struct Inputs {
    const PrayerStreak &record;
    // The activity counters by their statistics names ("fajrCount", ...).
    QMap<QString, int> stats;
    int ayahsRead = 0;
    int readingStreak = 0;
};

struct Progress {
    int current = 0;
    bool unlocks = false;
};

// Fresh records, in catalogue order.
QList<Achievement> defaults();
// The progress of a goal; none for an id the catalogue does not know (its
// stored progress stays and it never unlocks).
std::optional<Progress> progressOf(const Achievement &achievement, const Inputs &inputs);
// An entry of the legacy preference "achievements_data", over its catalogue
// entry when there is one.
Achievement fromLegacy(const QJsonObject &object);

} // namespace achievement_catalogue
