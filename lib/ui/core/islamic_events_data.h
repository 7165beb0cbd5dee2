#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <utility>

// A yearly occasion of the Hijri calendar.
struct IslamicEvent
{
    Q_GADGET
    QML_VALUE_TYPE(islamicEvent)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(bool isSunnah MEMBER isSunnah CONSTANT)
    Q_PROPERTY(bool isWeekly MEMBER isWeekly CONSTANT)

public:
    QString name;
    QString description;
    QColor color;
    // Shown as "AUTHENTIC SUNNAH" and counted by the almanac and day tags;
    // otherwise "CULTURALLY OBSERVED".
    bool isSunnah = false;
    // A weekly occasion, left out of the yearly almanac.
    bool isWeekly = false;

    bool operator==(const IslamicEvent &) const = default;
};

// Events keyed by "<Hijri month>-<Hijri day>" without leading zeros ("1-10"),
// iterated in calendar order.
class IslamicEventMap
{
public:
    using Entry = std::pair<QString, IslamicEvent>;

    explicit IslamicEventMap(QList<Entry> entries) : m_entries(std::move(entries)) { }

    // nullptr when no event falls on the key.
    const IslamicEvent *value(const QString &key) const;
    bool contains(const QString &key) const { return value(key) != nullptr; }
    QStringList keys() const;
    qsizetype size() const { return m_entries.size(); }
    QList<Entry>::const_iterator begin() const { return m_entries.begin(); }
    QList<Entry>::const_iterator end() const { return m_entries.end(); }

    static QString key(int hijriMonth, int hijriDay);

private:
    QList<Entry> m_entries;
};

class IslamicEventsData
{
public:
    IslamicEventsData() = delete;

    // The fixed yearly events, built on first use.
    static const IslamicEventMap &fixedEvents();
};
