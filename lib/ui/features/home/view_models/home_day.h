#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One prayer of a home day.
struct HomePrayerSlot {
    Q_GADGET
    QML_VALUE_TYPE(homePrayerSlot)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QDateTime adhanTime MEMBER adhanTime CONSTANT)
    Q_PROPERTY(bool done MEMBER done CONSTANT)

public:
    // "Fajr" … "Isha".
    QString name;
    // "Jummah" for Dhuhr on a Friday, else the name.
    QString label;
    // Whole minutes, the full local date-time of the day's time: an Isha
    // after midnight is on the next date.
    QDateTime adhanTime;
    bool done = false;

    bool operator==(const HomePrayerSlot &) const = default;
};

// One day as the phone home shows it; replaced whole on every change.
struct HomeDay {
    Q_GADGET
    QML_VALUE_TYPE(homeDay)
    Q_PROPERTY(QDate date MEMBER date CONSTANT)
    Q_PROPERTY(QList<HomePrayerSlot> prayerSlots MEMBER slots_ CONSTANT)
    Q_PROPERTY(QDateTime sunrise MEMBER sunrise CONSTANT)
    Q_PROPERTY(QString hijriText MEMBER hijriText CONSTANT)

public:
    QDate date;
    // Exactly five, Fajr to Isha. ("slots" is a Qt keyword.)
    QList<HomePrayerSlot> slots_;
    QDateTime sunrise;
    // Day, month name and year separated by single spaces.
    QString hijriText;
    // The times are those of the nearest latitude where the Sun rises and
    // sets (it does neither at the place that day): its sunrise is a bound
    // of the times, no event at the place.
    bool followsNearestLatitude = false;
    // The high-latitude rule the times follow (high_latitude_rule.h), or
    // empty.
    QString highLatitudeRule;

    bool operator==(const HomeDay &) const = default;
};

// The outcome of a mark toggle, shown as a toast.
struct MarkResult {
    Q_GADGET
    QML_VALUE_TYPE(markResult)
    Q_PROPERTY(bool success MEMBER success CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(bool warning MEMBER warning CONSTANT)

public:
    bool success = false;
    QString message;
    // Carried out with a caveat (shown in the warning colour).
    bool warning = false;

    bool operator==(const MarkResult &) const = default;
};

Q_DECLARE_METATYPE(HomePrayerSlot)
Q_DECLARE_METATYPE(HomeDay)
Q_DECLARE_METATYPE(MarkResult)
