#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "home_day.h"
#include "home_sky_state.h"

// Where the day stands at a moment: the current prayer, the next event, the
// sky scene and the sun's place on the hero's arc.
struct HomePresent {
    struct Event {
        // A prayer name, or "Sunrise".
        QString name;
        QDateTime time;
        bool isSunrise = false;
    };

    // The last of today's five slots whose time has passed; -1 before Fajr.
    int currentIndex = -1;
    // False only while the current prayer is Fajr and sunrise has passed.
    bool currentWindowOpen = true;
    // None after Isha when no following day is loaded.
    std::optional<Event> next;
    HomeSkyState skyState = HomeSkyState::dhuhr;
    double sunProgress = 0.46;

    // today must hold its five slots; tomorrow (the second loaded day) gives
    // the Fajr after Isha.
    static HomePresent at(const HomeDay &today, const std::optional<HomeDay> &tomorrow, const QDateTime &now);
    // 0..1 along the arc: each stretch of the day maps linearly onto its own
    // interval; the night (Isha to the next Fajr) runs 0.12 to 0.88 again.
    static double sunProgressAt(const HomeDay &today, const std::optional<HomeDay> &tomorrow, const QDateTime &now);
};
