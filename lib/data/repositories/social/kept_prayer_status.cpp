/*
 * Stores undelivered rows as one compact JSON object per date, with the prayer name as member key
 * and the whole row as its value. keep writes a row in, rows hands them back for sending and
 * prunes old days on the way, and forget takes out what the caller reports as delivered. Every
 * change reads a day's whole text, alters it and writes it back, so the preferences store is the
 * only state.
 */
#include "data/repositories/social/kept_prayer_status.h"

#include <QJsonDocument>

#include "preferences/preferences.h"

namespace {

const QString kPrefix = QStringLiteral("buddy_status_unsent_");

} // namespace

QString KeptPrayerStatus::keyOf(const QString &date) { return kPrefix + date; }

QJsonObject KeptPrayerStatus::dayOf(const QString &key) const
{
    // A damaged entry is worth nothing: it reads as empty and is replaced.
    const std::optional<QString> text = m_store.getString(key);
    if (!text)
        return {};
    return QJsonDocument::fromJson(text->toUtf8()).object();
}

void KeptPrayerStatus::storeDay(const QString &key, const QJsonObject &day)
{
    // An emptied day gives up its key, so a fully delivered date leaves nothing behind for rows to
    // walk through.
    if (day.isEmpty())
        m_store.remove(key);
    else
        m_store.setString(key, QString::fromUtf8(QJsonDocument(day).toJson(QJsonDocument::Compact)));
}

void KeptPrayerStatus::keep(const QJsonObject &row)
{
    const QString key = keyOf(row.value(QStringLiteral("prayer_date")).toString());
    QJsonObject day = dayOf(key);
    day.insert(row.value(QStringLiteral("prayer_name")).toString(), row);
    storeDay(key, day);
}

QJsonArray KeptPrayerStatus::rows(const QString &userId, QDate today)
{
    QStringList keys;
    // The store holds other preferences too. Without the prefix test the loop below would take
    // their keys for invalid dates and remove them.
    for (const QString &key : m_store.keys()) {
        if (key.startsWith(kPrefix))
            keys << key;
    }
    // yyyy-MM-dd keys sort by date.
    std::sort(keys.begin(), keys.end());
    // The limit itself is still kept: with today 2024-03-10 the oldest date is 2024-03-03, and
    // 2024-03-02 is removed.
    const QDate oldest = today.addDays(-kDaysKept);
    QJsonArray kept;
    for (const QString &key : keys) {
        const QDate date = QDate::fromString(key.mid(kPrefix.size()), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid() || date < oldest) {
            m_store.remove(key);
            continue;
        }
        const QJsonObject day = dayOf(key);
        for (const QJsonValue &row : day) {
            if (row.toObject().value(QStringLiteral("user_id")).toString() == userId)
                kept.append(row);
        }
    }
    return kept;
}

void KeptPrayerStatus::forget(const QJsonArray &delivered)
{
    for (const QJsonValue &value : delivered) {
        const QJsonObject row = value.toObject();
        const QString key = keyOf(row.value(QStringLiteral("prayer_date")).toString());
        QJsonObject day = dayOf(key);
        const QString prayer = row.value(QStringLiteral("prayer_name")).toString();
        // The whole row is compared, not just date and prayer. If a mark is being sent and an
        // unmark of the same prayer is kept meanwhile, the two differ, so the unmark stays for the
        // next delivery.
        if (day.value(prayer).toObject() == row) {
            day.remove(prayer);
            storeDay(key, day);
        }
    }
}
