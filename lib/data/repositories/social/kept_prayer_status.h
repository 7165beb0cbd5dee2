#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

class Preferences;

// Prayer-status rows the backend did not take (offline, a server error),
// kept until they are delivered: one preference per day, holding the latest
// row of each prayer of that day, so a later mark or unmark of the same
// prayer replaces the kept one. Only the last week is worth sending: the
// backend nudges about today, and older days are dropped.
class KeptPrayerStatus {
public:
    static constexpr int kDaysKept = 7;

    explicit KeptPrayerStatus(Preferences &store) : m_store(store) {}

    // A row with prayer_date and prayer_name.
    void keep(const QJsonObject &row);
    // The kept rows of one user, oldest day first; days older than a week
    // before today are removed first.
    QJsonArray rows(const QString &userId, QDate today);
    // Removes the rows that were delivered, unless a newer one replaced them
    // meanwhile.
    void forget(const QJsonArray &delivered);

private:
    static QString keyOf(const QString &date);
    QJsonObject dayOf(const QString &key) const;
    void storeDay(const QString &key, const QJsonObject &day);

    Preferences &m_store;
};
