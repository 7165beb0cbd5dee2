#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

#include "domain/models/desktop_reminder_settings.h"
#include "utils/ordered_variant_map.h"

class Preferences;

// A picked sound file whose type the players cannot take; nothing was changed.
class UnsupportedAzanFileError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The user's notification choices in the preferences store: the phone's sound
// per prayer, the azan voice with its custom file and the version that names
// the phone's azan channel, and the four reminder switches that the phone
// plan and the Windows alerts obey. Nothing is cached: every read goes to the
// store. Store and file failures reach the caller.
class NotificationSettingsRepository {
public:
    static constexpr const char *kSunnahReminderKey = "notif_sunnah_reminder_enabled";
    static constexpr const char *kQadha30mKey = "notif_qadha_30m_enabled";
    static constexpr const char *kQadha10mKey = "notif_qadha_10m_enabled";
    static constexpr const char *kMidnightWarningKey = "notif_midnight_warning_enabled";

    // Shown by the caller when a custom sound may not play on iPhone.
    static constexpr const char *kIosSoundWarning =
        "iOS needs a .wav or .aiff file to play a custom sound - this file may fall back to the default "
        "notification sound on iPhone.";

    // The four reminder switches as the desktop reminders read them, each on
    // when its preference is absent.
    static DesktopReminderSettings desktopReminderSettings(const Preferences &preferences);

    // Null preferences means the process's store, looked up at each call.
    explicit NotificationSettingsRepository(Preferences *preferences = nullptr);
    virtual ~NotificationSettingsRepository() = default;

    // "azan", "default" or "off"; the prayer name is lower-cased for the key.
    QCoro::Task<QString> getSoundSetting(QString prayer) const;
    QCoro::Task<> setSoundSetting(QString prayer, QString value) const;
    // "fajr", "dhuhr", "asr", "maghrib", "isha" in that order, to their sound.
    QCoro::Task<OrderedVariantMap> getAllSettings() const;

    QCoro::Task<QString> getAzanVoice() const;
    QCoro::Task<std::optional<QString>> getCustomAzanFilename() const;
    QCoro::Task<int> getAzanChannelVersion() const;
    // "channel_azan_v" + the version.
    QCoro::Task<QString> getAzanChannelId() const;

    // Copies the picked file into the custom-sound folder as "custom_azan." +
    // its extension and makes it the voice. Answers the iPhone warning for
    // types other than wav, aiff, aif and caf. Only mp3, wav, aiff, aif, m4a
    // and caf are taken (UnsupportedAzanFileError, nothing touched).
    QCoro::Task<std::optional<QString>> setCustomAzanFile(QString file) const;
    // Back to the default voice; the custom file stays.
    QCoro::Task<> resetToDefaultAzan() const;
    QCoro::Task<int> _bumpChannelVersion() const;
    // "azan_sounds" in the application-support folder (not created here).
    QString _customAzanDirectory() const;

    QCoro::Task<bool> isSunnahReminderEnabled() const;
    QCoro::Task<bool> isQadha30mWarningEnabled() const;
    QCoro::Task<bool> isQadha10mWarningEnabled() const;
    QCoro::Task<bool> isMidnightWarningEnabled() const;
    QCoro::Task<> setSunnahReminderEnabled(bool enabled) const;
    QCoro::Task<> setQadha30mWarningEnabled(bool enabled) const;
    QCoro::Task<> setQadha10mWarningEnabled(bool enabled) const;
    QCoro::Task<> setMidnightWarningEnabled(bool enabled) const;

private:
    Preferences &preferences() const;
    bool flag(const char *key) const;
    void storeFlag(const char *key, bool enabled) const;
    void storeText(const QString &key, const QString &value) const;
    int channelVersion() const;
    int bumpChannelVersion() const;
    QString soundSetting(const QString &prayer) const;

    Preferences *m_preferences;
};
