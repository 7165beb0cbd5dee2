#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The user's iqamah settings: how many minutes after each adhan the iqamah
// begins, and whether the countdown and the notification are wanted. A value
// record: every change makes a new one through copyWith.
class IqamahConfig {
public:
    using Offsets = QMap<QString, int>;
    using Switches = QMap<QString, bool>;

    // "Fajr", "Dhuhr", "Asr", "Maghrib", "Isha": the keys of both maps.
    static const QStringList &prayers();
    // Fajr 20, Dhuhr 10, Asr 10, Maghrib 5, Isha 15 minutes.
    static const Offsets &defaultOffsets();

    static IqamahConfig defaults();
    // A stored map; each value that is missing, or not of the type this
    // record writes, takes its default. Offsets are truncated to whole
    // minutes and are not range-checked.
    static IqamahConfig fromMap(const QVariantMap &map);
    QVariantMap toMap() const;

    // Unset members keep the current value.
    struct Changes {
        std::optional<bool> enabled = {};
        std::optional<bool> liveActivityEnabled = {};
        std::optional<bool> notificationEnabled = {};
        std::optional<Offsets> offsets = {};
        std::optional<Switches> prayerEnabled = {};
    };
    IqamahConfig copyWith(const Changes &changes) const;

    // The master switch: without it there is no iqamah time and no notification.
    bool enabled() const { return m_enabled; }
    const Offsets &offsets() const { return m_offsets; }
    const Switches &prayerEnabled() const { return m_prayerEnabled; }
    bool notificationEnabled() const { return m_notificationEnabled; }
    // Kept for the phone's lock-screen countdown; nothing acts on it here.
    bool liveActivityEnabled() const { return m_liveActivityEnabled; }

    friend bool operator==(const IqamahConfig &, const IqamahConfig &) = default;

private:
    IqamahConfig() = default;

    bool m_enabled = false;
    Offsets m_offsets;
    Switches m_prayerEnabled;
    bool m_notificationEnabled = false;
    bool m_liveActivityEnabled = true;
};
