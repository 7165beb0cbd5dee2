/*
 * Maps each notification choice to a key in the preferences store and supplies the default when
 * the key is absent. Public coroutines wrap small synchronous helpers that read a value, or write
 * it and throw PreferencesError when the store refuses. Choosing a custom azan also copies a file:
 * the name is checked, the copy is completed, and only then do the preferences point to it. Both
 * choosing a custom azan and going back to the default raise the channel version, from which the
 * channel id is built.
 */
#include "data/repositories/notification_settings_repository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>

#include "paths/app_directories.h"
#include "preferences/preferences.h"
#include "utils/shared_stores.h"

DesktopReminderSettings NotificationSettingsRepository::desktopReminderSettings(const Preferences &preferences)
{
    // Must keep the same default as the member flag(), or the desktop reminders and the switches
    // would disagree on a fresh install.
    const auto flag = [&preferences](const char *key) { return preferences.getBool(QLatin1String(key)).value_or(true); };
    DesktopReminderSettings settings;
    settings.sunnah = flag(kSunnahReminderKey);
    settings.qadha30 = flag(kQadha30mKey);
    settings.qadha10 = flag(kQadha10mKey);
    settings.midnight = flag(kMidnightWarningKey);
    return settings;
}

namespace {

// The lower-cased prayer name completes the key: "Fajr" is stored under "notification_sound_fajr".
const QString kSoundPrefix = QStringLiteral("notification_sound_");
const QString kAzanVoiceKey = QStringLiteral("azan_voice");
const QString kCustomFilenameKey = QStringLiteral("azan_custom_filename");
const QString kChannelVersionKey = QStringLiteral("azan_channel_version");

// Lower case, as they serve both as the keys of getAllSettings and as its order.
constexpr std::array<const char *, 5> kSettingPrayerKeys{"fajr", "dhuhr", "asr", "maghrib", "isha"};

// The picker's list: what the players on both platforms take.
constexpr std::array<const char *, 6> kSoundExtensions{"mp3", "wav", "aiff", "aif", "m4a", "caf"};
// Of those, what an iPhone plays as a notification sound.
constexpr std::array<const char *, 4> kIosPlayableExtensions{"wav", "aiff", "aif", "caf"};

// N is deduced, so one function serves both extension lists. The comparison is case-sensitive and
// relies on extensionOf having lowered the value.
template <std::size_t N>
bool listed(const std::array<const char *, N> &list, const QString &value)
{
    for (const char *item : list) {
        if (value == QLatin1String(item))
            return true;
    }
    return false;
}

// The extension as the file's own name gives it, lower-cased: a dot in a
// folder name is no extension.
QString extensionOf(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "Azan.MP3" gives "mp3" and "my.azan.wav" gives "wav". A name without a dot, or ending in
    // one, gives an empty text, which is in neither list.
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Streams the source into a temporary file beside the target and renames it
// over the target only when everything was written, so a failed copy keeps
// the sound that the preferences still name.
void copyReplacing(const QString &source, const QString &target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw std::runtime_error("could not read the picked sound file: " + input.errorString().toStdString());
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly))
        throw std::runtime_error("could not write the custom sound: " + output.errorString().toStdString());
    QByteArray chunk;
    // Reads 64 KiB at a time, so a large file is never held whole in memory. An empty chunk means
    // either the end or a read error, which the check after the loop tells apart.
    while (!(chunk = input.read(64 * 1024)).isEmpty()) {
        // A short write needs no throw here: QSaveFile remembers the write error and commit() then
        // fails, leaving the target untouched.
        if (output.write(chunk) != chunk.size())
            break;
    }
    if (input.error() != QFileDevice::NoError) {
        // Drops the temporary file, so that a partly read source cannot replace the target.
        output.cancelWriting();
        throw std::runtime_error("could not read the picked sound file: " + input.errorString().toStdString());
    }
    if (!output.commit())
        throw std::runtime_error("could not write the custom sound: " + output.errorString().toStdString());
}

} // namespace

NotificationSettingsRepository::NotificationSettingsRepository(Preferences *preferences) : m_preferences(preferences) {}

Preferences &NotificationSettingsRepository::preferences() const
{
    // The shared store is looked up only when needed, so constructing the repository does not
    // touch it.
    return m_preferences ? *m_preferences : sharedPreferences();
}

bool NotificationSettingsRepository::flag(const char *key) const
{
    // A switch that was never set counts as on.
    return preferences().getBool(QLatin1String(key)).value_or(true);
}

void NotificationSettingsRepository::storeFlag(const char *key, bool enabled) const
{
    if (!preferences().setBool(QLatin1String(key), enabled))
        throw PreferencesError(std::string("could not store ") + key);
}

void NotificationSettingsRepository::storeText(const QString &key, const QString &value) const
{
    if (!preferences().setString(key, value))
        throw PreferencesError("could not store " + key.toStdString());
}

int NotificationSettingsRepository::channelVersion() const
{
    // An absent version counts as 1, so the first bump stores 2.
    return int(preferences().getInt(kChannelVersionKey).value_or(1));
}

QString NotificationSettingsRepository::soundSetting(const QString &prayer) const
{
    // A prayer without a stored choice sounds the azan.
    return preferences().getString(kSoundPrefix + prayer.toLower()).value_or(QStringLiteral("azan"));
}

QCoro::Task<QString> NotificationSettingsRepository::getSoundSetting(QString prayer) const
{
    const QString value = soundSetting(prayer);
    co_return value;
}

QCoro::Task<> NotificationSettingsRepository::setSoundSetting(QString prayer, QString value) const
{
    // The value is stored as given; keeping to the known words is up to the caller.
    storeText(kSoundPrefix + prayer.toLower(), value);
    co_return;
}

QCoro::Task<OrderedVariantMap> NotificationSettingsRepository::getAllSettings() const
{
    OrderedVariantMap settings;
    for (const char *prayer : kSettingPrayerKeys)
        settings.insert(QString::fromLatin1(prayer), soundSetting(QString::fromLatin1(prayer)));
    const OrderedVariantMap result = settings;
    co_return result;
}

QCoro::Task<QString> NotificationSettingsRepository::getAzanVoice() const
{
    const QString voice = preferences().getString(kAzanVoiceKey).value_or(QStringLiteral("default"));
    co_return voice;
}

QCoro::Task<std::optional<QString>> NotificationSettingsRepository::getCustomAzanFilename() const
{
    const std::optional<QString> name = preferences().getString(kCustomFilenameKey);
    co_return name;
}

QCoro::Task<int> NotificationSettingsRepository::getAzanChannelVersion() const
{
    const int version = channelVersion();
    co_return version;
}

QCoro::Task<QString> NotificationSettingsRepository::getAzanChannelId() const
{
    // Version 3 gives "channel_azan_v3". An Android channel keeps the sound it was created with,
    // so a changed azan needs a new id to be heard.
    const QString id = QStringLiteral("channel_azan_v") + QString::number(channelVersion());
    co_return id;
}

QCoro::Task<std::optional<QString>> NotificationSettingsRepository::setCustomAzanFile(QString file) const
{
    // Decided from the name alone, before any file is touched.
    const QString extension = extensionOf(file);
    if (!listed(kSoundExtensions, extension))
        throw UnsupportedAzanFileError("Choose an mp3, wav, aiff, aif, m4a or caf sound file.");

    const QString folder = _customAzanDirectory();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw std::runtime_error("could not create the custom sound folder");
    const QString filename = QStringLiteral("custom_azan.") + extension;
    // The copy comes before the preferences, so a failure here leaves the previous voice, filename
    // and version in place. A second file of the same type replaces the first.
    copyReplacing(file, folder + QLatin1Char('/') + filename);

    // Three separate writes with no rollback: if one throws, the earlier ones stay. The version
    // goes last, so a new channel id appears only once filename and voice are stored.
    storeText(kCustomFilenameKey, filename);
    storeText(kAzanVoiceKey, QStringLiteral("custom"));
    bumpChannelVersion();

    // Given only after everything is stored: an mp3 or m4a is accepted and becomes the voice, and
    // the warning merely accompanies that success.
    const std::optional<QString> warning =
        listed(kIosPlayableExtensions, extension) ? std::nullopt : std::optional<QString>(QString::fromUtf8(kIosSoundWarning));
    co_return warning;
}

QCoro::Task<> NotificationSettingsRepository::resetToDefaultAzan() const
{
    // The filename preference is not cleared, so getCustomAzanFilename still names the last custom
    // file after a reset.
    storeText(kAzanVoiceKey, QStringLiteral("default"));
    bumpChannelVersion();
    co_return;
}

int NotificationSettingsRepository::bumpChannelVersion() const
{
    // Reads and then writes in two steps; the new version is returned only when the store accepted
    // it.
    const int next = channelVersion() + 1;
    if (!preferences().setInt(kChannelVersionKey, next))
        throw PreferencesError("could not store " + kChannelVersionKey.toStdString());
    return next;
}

QCoro::Task<int> NotificationSettingsRepository::_bumpChannelVersion() const
{
    const int next = bumpChannelVersion();
    co_return next;
}

QString NotificationSettingsRepository::_customAzanDirectory() const
{
    // Only builds the path; setCustomAzanFile creates the folder before copying into it.
    return AppDirectories::applicationSupport() + QStringLiteral("/azan_sounds");
}

QCoro::Task<bool> NotificationSettingsRepository::isSunnahReminderEnabled() const
{
    const bool on = flag(kSunnahReminderKey);
    co_return on;
}

QCoro::Task<bool> NotificationSettingsRepository::isQadha30mWarningEnabled() const
{
    const bool on = flag(kQadha30mKey);
    co_return on;
}

QCoro::Task<bool> NotificationSettingsRepository::isQadha10mWarningEnabled() const
{
    const bool on = flag(kQadha10mKey);
    co_return on;
}

QCoro::Task<bool> NotificationSettingsRepository::isMidnightWarningEnabled() const
{
    const bool on = flag(kMidnightWarningKey);
    co_return on;
}

QCoro::Task<> NotificationSettingsRepository::setSunnahReminderEnabled(bool enabled) const
{
    // The desktop reminders read this same key through desktopReminderSettings, so the next read
    // there sees the change.
    storeFlag(kSunnahReminderKey, enabled);
    co_return;
}

QCoro::Task<> NotificationSettingsRepository::setQadha30mWarningEnabled(bool enabled) const
{
    storeFlag(kQadha30mKey, enabled);
    co_return;
}

QCoro::Task<> NotificationSettingsRepository::setQadha10mWarningEnabled(bool enabled) const
{
    storeFlag(kQadha10mKey, enabled);
    co_return;
}

QCoro::Task<> NotificationSettingsRepository::setMidnightWarningEnabled(bool enabled) const
{
    // As with the other switches, a refused write throws inside the coroutine and reaches the
    // caller when the task is awaited.
    storeFlag(kMidnightWarningKey, enabled);
    co_return;
}
