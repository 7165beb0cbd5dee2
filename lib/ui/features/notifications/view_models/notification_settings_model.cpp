/*
 * Keeps the prayer sounds and the azan voice on screen in step with the stored settings. load()
 * copies the repository's values into the fields that prayers() and voiceSubtitle() read, and
 * changed() tells the view to read them again. The choose methods start coroutines that store the
 * choice, run replan, refresh the fields and end with a toast. The store comes before replan in
 * each of them. Everything outside the model is reached through Services, so a caller can hand in
 * its own.
 */
#include "ui/features/notifications/view_models/notification_settings_model.h"

#include <array>

#include "data/repositories/notification_settings_repository.h"
#include "data/services/messages/toast_service.h"
#include "data/services/notifications/notification_service.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/notifications/view_models/file_picker.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"
#include "utils/service_locator.h"

namespace {

// These keys name the settings in the repository and also index the icon and subtitle tables, so a
// change here has to be made there too. Their order is the order of the rows on the screen.
const std::array<QString, 5> kSettingPrayers{QStringLiteral("fajr"), QStringLiteral("dhuhr"), QStringLiteral("asr"),
                                      QStringLiteral("maghrib"), QStringLiteral("isha")};
// The amber of "Off", the same in every theme.
const QColor kWarning(0xFFF57F17);
const QColor kPrimary(0xFF2E7D32);

QString prayerIcon(const QString &key)
{
    static const QMap<QString, QString> icons{{QStringLiteral("fajr"), QStringLiteral("wb_twilight")},
                                              {QStringLiteral("dhuhr"), QStringLiteral("wb_sunny")},
                                              {QStringLiteral("asr"), QStringLiteral("sunny_snowing")},
                                              {QStringLiteral("maghrib"), QStringLiteral("nights_stay")},
                                              {QStringLiteral("isha"), QStringLiteral("dark_mode")}};
    return icons.value(key, QStringLiteral("mosque"));
}

// Gives the code point for a toast's icon name. An unlisted name gets 0xE7F4, the same glyph as
// "notifications", so a new toast icon needs an entry here to show its own.
qint64 toastGlyph(const QString &icon)
{
    static const QMap<QString, qint64> glyphs{{QStringLiteral("notifications_off"), 0xE7F6},
                                              {QStringLiteral("notifications_active"), 0xE7F7},
                                              {QStringLiteral("notifications"), 0xE7F4},
                                              {QStringLiteral("mosque"), 0xEA12},
                                              {QStringLiteral("music_note"), 0xE405},
                                              {QStringLiteral("error"), 0xE000}};
    return glyphs.value(icon, 0xE7F4);
}

// Fills in everything except the picker, which stays empty so that the constructor makes a
// ScreenFilePicker.
NotificationSettingsModel::Services processServices()
{
    NotificationSettingsModel::Services services;
    // The repository only reads the process's store, so a locator without
    // it (a screen opened on its own) still gets one.
    services.settings = sl.isRegistered<NotificationSettingsRepository>()
                            ? sl.get<NotificationSettingsRepository>()
                            : std::make_shared<NotificationSettingsRepository>();
    // The service is looked up on each call, not when the model is built, so it has to be
    // registered only by the time a setting is changed.
    services.replan = []() { return sl.get<NotificationService>()->schedulePrayers(true); };
    services.toast = [](QString message, QString role, QString icon) {
        ToastService::instance().show(message, role == QLatin1String("warning") ? kWarning : kPrimary,
                                      IconData{toastGlyph(icon), std::nullopt, std::nullopt});
    };
    return services;
}

} // namespace

NotificationSettingsModel::NotificationSettingsModel(QObject *parent)
    : NotificationSettingsModel(processServices(), parent)
{
}

NotificationSettingsModel::NotificationSettingsModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    // The shared pointer in m_services owns the new picker, and m_screenPicker is a plain pointer
    // to the same object, valid only while that owner holds it. With a picker handed in by the
    // caller, this block is skipped and m_screenPicker is not set here.
    if (!m_services.picker) {
        auto picker = std::make_shared<ScreenFilePicker>();
        m_screenPicker = picker.get();
        m_services.picker = picker;
    }
    // The constructor does not wait for the reads to finish, so the view can ask for rows before
    // the stored values are in.
    spawnGuarded(QStringLiteral("notification settings: load"), load());
}

QString NotificationSettingsModel::soundLabel(const QString &value)
{
    if (value == QLatin1String("azan"))
        return QStringLiteral("Azan");
    if (value == QLatin1String("default"))
        return QStringLiteral("Default Ringtone");
    if (value == QLatin1String("off"))
        return QStringLiteral("Off");
    return QStringLiteral("Unknown");
}

QString NotificationSettingsModel::prayerSubtitle(const QString &key)
{
    static const QMap<QString, QString> subtitles{{QStringLiteral("fajr"), QStringLiteral("Dawn Prayer")},
                                                  {QStringLiteral("dhuhr"), QStringLiteral("Noon Prayer")},
                                                  {QStringLiteral("asr"), QStringLiteral("Afternoon Prayer")},
                                                  {QStringLiteral("maghrib"), QStringLiteral("Sunset Prayer")},
                                                  {QStringLiteral("isha"), QStringLiteral("Night Prayer")}};
    return subtitles.value(key);
}

QVariantList NotificationSettingsModel::prayers() const
{
    QVariantList list;
    for (const QString &key : kSettingPrayers) {
        // A prayer without a stored value counts as "azan". Until the first load() ends m_sounds
        // is empty, so all five rows read "Azan" at that point.
        const QString value = m_sounds.value(key, QStringLiteral("azan"));
        list.append(QVariantMap{{QStringLiteral("key"), key},
                                {QStringLiteral("title"), PrayerUtils::capitalized(key)},
                                {QStringLiteral("subtitle"), prayerSubtitle(key)},
                                {QStringLiteral("icon"), prayerIcon(key)},
                                {QStringLiteral("value"), value},
                                {QStringLiteral("label"), soundLabel(value)},
                                {QStringLiteral("off"), value == QLatin1String("off")}});
    }
    return list;
}

bool NotificationSettingsModel::customVoice() const { return m_voice == QLatin1String("custom"); }

QString NotificationSettingsModel::voiceSubtitle() const
{
    // The file name is shown only when the voice is custom and a name is known; a custom voice
    // with a missing or empty name falls back to the default text.
    if (customVoice() && m_customFile && !m_customFile->isEmpty())
        return *m_customFile;
    return QStringLiteral("Default recitation");
}

// All three reads finish before any field is touched, and nothing suspends between the
// assignments, so the view never sees new sounds beside an old voice. If a read throws, the fields
// keep their former values and changed() is not emitted.
QCoro::Task<> NotificationSettingsModel::load()
{
    QCoro::Task<OrderedVariantMap> all = m_services.settings->getAllSettings();
    const OrderedVariantMap settings = co_await std::move(all);
    QCoro::Task<QString> voiceRead = m_services.settings->getAzanVoice();
    const QString voice = co_await std::move(voiceRead);
    QCoro::Task<std::optional<QString>> fileRead = m_services.settings->getCustomAzanFilename();
    const std::optional<QString> file = co_await std::move(fileRead);
    m_sounds.clear();
    for (const QString &key : settings.keys())
        m_sounds.insert(key, settings.value(key).toString());
    m_voice = voice;
    m_customFile = file;
    m_loading = false;
    emit changed();
}

// The strings are taken by value because the coroutine can outlive the call to choose(), whose
// references may be gone by the time it resumes. The row changes only after the store succeeds, so
// a failing store leaves the old value shown. For example, "off" for "fajr" is stored, shown,
// replanned, and then announced with the label "Off", the "warning" role and the
// "notifications_off" icon.
QCoro::Task<> NotificationSettingsModel::updateSetting(QString prayer, QString value)
{
    QCoro::Task<> store = m_services.settings->setSoundSetting(prayer, value);
    co_await std::move(store);
    m_sounds.insert(prayer, value);
    emit changed();
    QCoro::Task<> replan = m_services.replan();
    co_await std::move(replan);
    const bool off = value == QLatin1String("off");
    m_services.toast(PrayerUtils::capitalized(prayer) + QStringLiteral(": ") + soundLabel(value),
                     off ? QStringLiteral("warning") : QStringLiteral("primary"),
                     off ? QStringLiteral("notifications_off") : QStringLiteral("notifications_active"));
}

// Stores the value prayer by prayer, each waiting for the one before. load() then reads everything
// back, so the rows show what the repository holds and not the argument, and changed() is emitted
// once for the whole run.
QCoro::Task<> NotificationSettingsModel::setAll(QString value)
{
    for (const QString &key : kSettingPrayers) {
        QCoro::Task<> store = m_services.settings->setSoundSetting(key, value);
        co_await std::move(store);
    }
    QCoro::Task<> reload = load();
    co_await std::move(reload);
    QCoro::Task<> replan = m_services.replan();
    co_await std::move(replan);
    // The last branch takes every value other than "off" and "default", so a further sound would
    // be announced as Azan unless it gets a branch of its own.
    if (value == QLatin1String("off"))
        m_services.toast(QStringLiteral("All notifications turned off"), QStringLiteral("warning"),
                         QStringLiteral("notifications_off"));
    else if (value == QLatin1String("default"))
        m_services.toast(QStringLiteral("All prayers set to Default Ringtone"), QStringLiteral("primary"),
                         QStringLiteral("notifications"));
    else
        m_services.toast(QStringLiteral("All prayers set to Azan"), QStringLiteral("primary"), QStringLiteral("mosque"));
}

QCoro::Task<> NotificationSettingsModel::pickCustomAzan()
{
    // Only one pick runs at a time. ScreenFilePicker has a single answered() signal and a single
    // m_failure, so two waiting requests would both take the same answer. Nothing suspends between
    // this check and setting the flag, so a second call cannot slip in.
    if (m_picking)
        co_return;
    m_picking = true;
    emit changed();
    try {
        QCoro::Task<std::optional<QString>> pick = m_services.picker->pickFile(
            {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("aiff"), QStringLiteral("aif"),
             QStringLiteral("m4a"), QStringLiteral("caf")});
        const std::optional<QString> file = co_await std::move(pick);
        // No file means the dialog was dismissed: nothing is stored or replanned, and no toast
        // appears.
        if (file) {
            QCoro::Task<std::optional<QString>> set = m_services.settings->setCustomAzanFile(*file);
            // A returned text is a warning and not a failure. The replan and the reload still run,
            // and the text only takes the place of the success toast.
            const std::optional<QString> warning = co_await std::move(set);
            QCoro::Task<> replan = m_services.replan();
            co_await std::move(replan);
            QCoro::Task<> reload = load();
            co_await std::move(reload);
            if (warning)
                m_services.toast(*warning, QStringLiteral("warning"), QStringLiteral("error"));
            else
                m_services.toast(QStringLiteral("Custom azan sound set"), QStringLiteral("primary"),
                                 QStringLiteral("music_note"));
        }
    } catch (const FilePickerUnavailable &error) {
        // This handler and the next one end the exception here, so the run goes on to clear
        // m_picking. Were it to escape, the check at the top would turn away every later pick.
        debugPrint(QStringLiteral("⚠️ The file picker could not be shown: ") + QString::fromUtf8(error.what()));
        m_services.toast(QString::fromLatin1(kPickerUnavailable), QStringLiteral("warning"), QStringLiteral("error"));
    } catch (...) {
        CrashReporter::log(QStringLiteral("⚠️ Custom azan not set: ") + describeException(std::current_exception()));
        m_services.toast(QString::fromLatin1(kPickFailed), QStringLiteral("warning"), QStringLiteral("error"));
    }
    m_picking = false;
    emit changed();
}

// The toast comes last, so it appears only once the reset, the replan and the reload have all
// succeeded.
QCoro::Task<> NotificationSettingsModel::resetToDefaultAzan()
{
    QCoro::Task<> reset = m_services.settings->resetToDefaultAzan();
    co_await std::move(reset);
    QCoro::Task<> replan = m_services.replan();
    co_await std::move(replan);
    QCoro::Task<> reload = load();
    co_await std::move(reload);
    m_services.toast(QStringLiteral("Default azan restored"), QStringLiteral("primary"), QStringLiteral("mosque"));
}

void NotificationSettingsModel::choose(const QString &prayer, const QString &value)
{
    // A failing run after the store keeps the new value shown, with no toast.
    spawnGuarded(QStringLiteral("notification settings: sound"), updateSetting(prayer, value));
}

void NotificationSettingsModel::chooseAll(const QString &value)
{
    spawnGuarded(QStringLiteral("notification settings: all"), setAll(value));
}

// Does nothing when the voice is not custom, so choosing the default again causes no store, replan
// or toast.
void NotificationSettingsModel::chooseDefaultVoice()
{
    if (customVoice())
        spawnGuarded(QStringLiteral("notification settings: default voice"), resetToDefaultAzan());
}

// Has no check of the current voice, so a user who already has a custom azan can pick another
// file. A call during a running pick ends at once in pickCustomAzan().
void NotificationSettingsModel::chooseCustomVoice()
{
    spawnGuarded(QStringLiteral("notification settings: custom voice"), pickCustomAzan());
}

MIQVERA_PHONE_ROUTE(Page, "NotificationSettingsScreen",
                    "qrc:/Miqvera/ui/features/notifications/views/NotificationSettingsScreen.qml")

#include "moc_notification_settings_model.cpp"
