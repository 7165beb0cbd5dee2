/*
 * Works out from one or two loaded days how things stand at a given moment. at() finds the current
 * prayer, the next event and the sky, and takes the sun's place from sunProgressAt(), which picks
 * the stretch of the day that holds the moment and interpolates within it. Nothing is stored
 * between calls.
 */
#include "home_present.h"

#include <algorithm>

namespace {

// These values index slots_, so they must keep the order of its prayers.
enum Slot { Fajr, Dhuhr, Asr, Maghrib, Isha };

QDateTime slotTime(const HomeDay &day, int index)
{
    return index < day.slots_.size() ? day.slots_[index].adhanTime : QDateTime();
}

// Start value plus the share of the segment passed, in whole seconds; a
// segment under one second gives its start value.
double segment(const QDateTime &start, const QDateTime &end, const QDateTime &now, double from, double to)
{
    const qint64 total = start.secsTo(end);
    if (total < 1)
        return from;
    // Halfway from Dhuhr to Asr the share is 0.5, which gives 0.50 + 0.16 * 0.5 = 0.58. The clamp
    // keeps a moment outside the segment at one of its ends.
    const double share = std::clamp(double(start.secsTo(now)) / double(total), 0.0, 1.0);
    return from + (to - from) * share;
}

} // namespace

double HomePresent::sunProgressAt(const HomeDay &today, const std::optional<HomeDay> &tomorrow, const QDateTime &now)
{
    const QDateTime fajr = slotTime(today, Fajr);
    const QDateTime dhuhr = slotTime(today, Dhuhr);
    const QDateTime asr = slotTime(today, Asr);
    const QDateTime maghrib = slotTime(today, Maghrib);
    const QDateTime isha = slotTime(today, Isha);
    // The running night began with yesterday's Isha, which is taken as today's Isha one day
    // earlier.
    if (now < fajr)
        return segment(isha.addDays(-1), fajr, now, 0.12, 0.88);
    if (now >= isha) {
        // Without a second day, today's Fajr moved on by one day stands in.
        const QDateTime nextFajr = tomorrow ? slotTime(*tomorrow, Fajr) : fajr.addDays(1);
        return segment(isha, nextFajr, now, 0.12, 0.88);
    }
    if (now < today.sunrise)
        return segment(fajr, today.sunrise, now, 0.06, 0.14);
    if (now < dhuhr)
        return segment(today.sunrise, dhuhr, now, 0.14, 0.50);
    if (now < asr)
        return segment(dhuhr, asr, now, 0.50, 0.66);
    if (now < maghrib)
        return segment(asr, maghrib, now, 0.66, 0.86);
    return segment(maghrib, isha, now, 0.86, 0.95);
}

HomePresent HomePresent::at(const HomeDay &today, const std::optional<HomeDay> &tomorrow, const QDateTime &now)
{
    HomePresent present;
    // The comparison is strict: at the very moment of an adhan the earlier prayer is still
    // current, and the new one takes over just after.
    for (int i = 0; i < today.slots_.size(); ++i) {
        if (today.slots_[i].adhanTime < now)
            present.currentIndex = i;
    }
    present.currentWindowOpen = !(present.currentIndex == Fajr && now > today.sunrise);

    QList<Event> timeline;
    for (int i = 0; i < today.slots_.size(); ++i) {
        timeline.append({today.slots_[i].name, today.slots_[i].adhanTime, false});
        if (i == Fajr)
            timeline.append({QStringLiteral("Sunrise"), today.sunrise, true});
    }
    // Sunrise was put in right after Fajr, so the list is in time order and the first later entry
    // is the next event.
    const auto upcoming = std::find_if(timeline.cbegin(), timeline.cend(), [&now](const Event &e) { return e.time > now; });
    if (upcoming != timeline.cend())
        present.next = *upcoming;
    else if (tomorrow && !tomorrow->slots_.isEmpty())
        present.next = Event{tomorrow->slots_[Fajr].name, tomorrow->slots_[Fajr].adhanTime, false};

    // Before Fajr it is still last night, hence isha; the time from sunrise to Asr counts as
    // dhuhr.
    if (now < slotTime(today, Fajr))
        present.skyState = HomeSkyState::isha;
    else if (now < today.sunrise)
        present.skyState = HomeSkyState::fajr;
    else if (now < slotTime(today, Asr))
        present.skyState = HomeSkyState::dhuhr;
    else if (now < slotTime(today, Maghrib))
        present.skyState = HomeSkyState::asr;
    else if (now < slotTime(today, Isha))
        present.skyState = HomeSkyState::maghrib;
    else
        present.skyState = HomeSkyState::isha;
    present.sunProgress = sunProgressAt(today, tomorrow, now);
    return present;
}
