/*
 * Loads one widget's configuration from the preferences and saves it to both the preferences and
 * the widget storage. Saving goes through Writes, which pairs a preference callback with the
 * storage and awaits each storage write before the next begins, so the order is fixed. Both
 * directions split on isIos into one pair of functions for iOS keys and one for home and lock
 * screen keys, and the key strings within a pair have to agree. A write that throws ends the save
 * there, with the earlier writes left in place.
 */
#include "ui/features/home_widgets/view_models/widget_config_store.h"

#include <stdexcept>

#include "data/services/widgets/widget_storage.h"
#include "preferences/preferences.h"
#include "utils/debug_print.h"
#include "ui/features/home_widgets/view_models/ios_widget_appearance.h"
#include "ui/features/home_widgets/view_models/widget_config_family.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

// An option stored with the wrong type counts as unset: it alone takes its
// default, and the other options still load (and are saved back as they were).
template <typename T>
T readOption(const Preferences &preferences, const QString &key, const T &missing)
{
    // value_or covers an absent key and the catch covers a value of the wrong type. Other
    // exceptions pass through to the caller of load.
    try {
        return preferences.getChecked<T>(key).value_or(missing);
    } catch (const PreferenceTypeError &error) {
        debugPrint(QStringLiteral("Widget option %1 ignored: %2").arg(key, QString::fromUtf8(error.what())));
        return missing;
    }
}

QString readString(const Preferences &preferences, const QString &key, const QString &missing)
{
    return readOption<QString>(preferences, key, missing);
}

bool readBool(const Preferences &preferences, const QString &key, bool missing)
{
    return readOption<bool>(preferences, key, missing);
}

WidgetConfigValues loadIos(const QString &key, const Preferences &preferences)
{
    WidgetConfigValues values;
    values.color = readString(preferences, key + QStringLiteral("_color"), QStringLiteral("green"));
    // These widgets show the time and the countdown unless told otherwise.
    const QString display = readString(preferences, key + QStringLiteral("_display"), QString());
    // Anything but the two listed words becomes "both", including an absent or empty value: "time"
    // stays "time", while a word not known here turns into "both".
    values.displayMode = display == QLatin1String("time") || display == QLatin1String("countdown_only")
                             ? display
                             : QStringLiteral("both");
    // These three flags have fixed keys and are read for every iOS key, but saveIos writes them
    // only for ios_all_prayers.
    values.showSunrise = readBool(preferences, QStringLiteral("ios_all_prayers_show_sunrise"), true);
    values.dimPastPrayers = readBool(preferences, QStringLiteral("ios_all_prayers_dim_past"), true);
    values.showLargeCountdown = readBool(preferences, QStringLiteral("ios_all_prayers_show_countdown"), true);
    return values;
}

WidgetConfigValues loadHomeOrLock(const QString &key, const Preferences &preferences)
{
    WidgetConfigValues values;
    // Without a stored colour the two large widgets start green and the others brown. The lock
    // screen keys replace this value further down, with white as their default.
    const bool large = key == QLatin1String("prayer_large") || key == QLatin1String("prayer_large_b");
    values.color = readString(preferences, key + QStringLiteral("_color"),
                              large ? QStringLiteral("green") : QStringLiteral("brown"));
    values.style = readString(preferences, key + QStringLiteral("_style"), QStringLiteral("circular"));
    values.displayMode = readString(preferences, key + QStringLiteral("_display"), QStringLiteral("time"));
    // With nothing stored, the countdown is on for prayer_large and prayer_small_d only, and for
    // the latter it stands for the percentage in the ring. prayer_large_b starts with it off.
    const bool countdownByDefault = key == QLatin1String("prayer_large") || key == QLatin1String("prayer_small_d");
    values.showCountdown = readBool(preferences, key + QStringLiteral("_show_countdown"), countdownByDefault);
    // The large lock screen keeps its layout under a fixed key that saveHomeOrLock writes too, so
    // the key has to change in both functions together.
    if (key == QLatin1String("lock_screen_large"))
        values.layout = readString(preferences, QStringLiteral("lock_large_style"), QStringLiteral("vertical"));
    else
        values.layout = readString(preferences, key + QStringLiteral("_layout"), QStringLiteral("horizontal"));
    // The lock screen's "colour" is the colour of its text.
    if (key == QLatin1String("lock_screen_small"))
        values.color = readString(preferences, QStringLiteral("lock_small_text_color"), QStringLiteral("white"));
    else if (key == QLatin1String("lock_screen_large"))
        values.color = readString(preferences, QStringLiteral("lock_large_text_color"), QStringLiteral("white"));
    values.theme = readString(preferences, WidgetConfigFamily::themeKey(key), QStringLiteral("dark"));
    // Other keys leave these three options at the defaults of WidgetConfigValues.
    if (key == QLatin1String("prayer_large_b")) {
        values.highlightStyle =
            readString(preferences, QStringLiteral("prayer_large_b_highlight_style"), QStringLiteral("pill"));
        values.dimPastPrayers = readBool(preferences, QStringLiteral("prayer_large_b_dim_past"), true);
        values.showHijriDate = readBool(preferences, QStringLiteral("prayer_large_b_show_hijri"), false);
    }
    return values;
}

// One save's writes, in the order the native widgets expect them.
class Writes {
public:
    Writes(WidgetConfigStore::PreferenceWriter writePreference, std::shared_ptr<WidgetStorage> storage)
        : m_writePreference(std::move(writePreference)), m_storage(std::move(storage))
    {
    }

    void preference(const QString &key, const QVariant &value) const { m_writePreference(key, value); }
    // Key and value are taken by value: the coroutine may suspend after the caller's temporaries
    // are gone, and its frame then holds its own copies.
    QCoro::Task<> storage(QString key, QVariant value) const
    {
        QCoro::Task<> write = m_storage->saveWidgetData(key, value);
        co_await std::move(write);
    }
    QCoro::Task<> both(QString key, QVariant value) const
    {
        // The preference goes first; if its writer throws, the storage does not receive this value
        // either.
        preference(key, value);
        QCoro::Task<> write = storage(key, value);
        co_await std::move(write);
    }
    QCoro::Task<> redraw(QString provider) const
    {
        QCoro::Task<> request = m_storage->requestRedraw(provider);
        co_await std::move(request);
    }

private:
    WidgetConfigStore::PreferenceWriter m_writePreference;
    std::shared_ptr<WidgetStorage> m_storage;
};

QCoro::Task<> saveIos(QString key, WidgetConfigValues values, const Writes &writes)
{
    // A widget of a fixed design has nothing of its own to store.
    if (IosWidgetAppearance::isContentId(key))
        co_return;
    QCoro::Task<> color = writes.both(key + QStringLiteral("_color"), values.color);
    co_await std::move(color);
    // Only these two keys offer a display mode, so other iOS widgets get no _display entry.
    if (key == QLatin1String("ios_next_prayer") || key == QLatin1String("ios_next_prayer_medium")) {
        QCoro::Task<> display = writes.both(key + QStringLiteral("_display"), values.displayMode);
        co_await std::move(display);
    }
    if (key == QLatin1String("ios_all_prayers")) {
        const std::pair<QString, bool> flags[] = {
            {QStringLiteral("ios_all_prayers_show_sunrise"), values.showSunrise},
            {QStringLiteral("ios_all_prayers_dim_past"), values.dimPastPrayers},
            {QStringLiteral("ios_all_prayers_show_countdown"), values.showLargeCountdown},
        };
        // The array lives in the coroutine frame, so the names bound to its elements stay valid
        // while a write is awaited.
        for (const auto &[flagKey, value] : flags) {
            QCoro::Task<> write = writes.both(flagKey, value);
            co_await std::move(write);
        }
    }
}

// Writes the theme and colour preferences first, then the lock screen's own keys or the home
// widget's layout, then the remaining preferences. The storage copies, the time stamp and the
// extras of prayer_large_b follow. Code that moves a step changes what a widget finds in storage
// when it is redrawn.
QCoro::Task<> saveHomeOrLock(QString key, WidgetConfigValues values, const Writes &writes,
                             std::function<qint64()> nowMs)
{
    const QString themeKey = WidgetConfigFamily::themeKey(key);
    writes.preference(themeKey, values.theme);
    writes.preference(key + QStringLiteral("_color"), values.color);
    // The lock_large_ keys come on top of the general ones written for every widget here, and
    // loadHomeOrLock reads the layout and text colour back from them. The redraw is requested
    // after the loop, when all three values have been written.
    if (key == QLatin1String("lock_screen_large")) {
        const std::pair<QString, QString> lock[] = {
            {QStringLiteral("lock_large_style"), values.layout},
            {QStringLiteral("lock_large_theme"), values.theme},
            {QStringLiteral("lock_large_text_color"), values.color},
        };
        for (const auto &[lockKey, value] : lock) {
            QCoro::Task<> write = writes.both(lockKey, value);
            co_await std::move(write);
        }
        QCoro::Task<> redraw = writes.redraw(QStringLiteral("LockWidgetLargeProvider"));
        co_await std::move(redraw);
    } else if (key == QLatin1String("lock_screen_small")) {
        const std::pair<QString, QString> lock[] = {
            {QStringLiteral("lock_small_text_color"), values.color},
            {QStringLiteral("lock_small_theme"), values.theme},
        };
        for (const auto &[lockKey, value] : lock) {
            QCoro::Task<> write = writes.both(lockKey, value);
            co_await std::move(write);
        }
        QCoro::Task<> redraw = writes.redraw(QStringLiteral("LockWidgetSmallProvider"));
        co_await std::move(redraw);
    } else {
        QCoro::Task<> layout = writes.both(key + QStringLiteral("_layout"), values.layout);
        co_await std::move(layout);
    }

    writes.preference(key + QStringLiteral("_style"), values.style);
    writes.preference(key + QStringLiteral("_display"), values.displayMode);
    writes.preference(key + QStringLiteral("_show_countdown"), values.showCountdown);

    // The values are held as QVariant so that the countdown flag reaches the storage as a bool
    // beside the strings.
    const std::pair<QString, QVariant> stored[] = {
        {themeKey, values.theme},
        {key + QStringLiteral("_color"), values.color},
        {key + QStringLiteral("_layout"), values.layout},
        {key + QStringLiteral("_style"), values.style},
        {key + QStringLiteral("_display"), values.displayMode},
        {key + QStringLiteral("_show_countdown"), values.showCountdown},
    };
    for (const auto &[storedKey, value] : stored) {
        QCoro::Task<> write = writes.storage(storedKey, value);
        co_await std::move(write);
    }
    // The clock is read only here, after the general options are stored, and the stamp goes to the
    // storage without a preference. iOS saves never call nowMs.
    QCoro::Task<> stamp = writes.storage(key + QStringLiteral("_last_updated"), QVariant::fromValue(nowMs()));
    co_await std::move(stamp);

    if (key == QLatin1String("prayer_large_b")) {
        const std::pair<QString, QVariant> extras[] = {
            {QStringLiteral("prayer_large_b_highlight_style"), values.highlightStyle},
            {QStringLiteral("prayer_large_b_dim_past"), values.dimPastPrayers},
            {QStringLiteral("prayer_large_b_show_hijri"), values.showHijriDate},
        };
        // All three preferences are written before the first storage write, so if one throws, none
        // of these extras reaches the storage and no redraw is requested.
        for (const auto &[extraKey, value] : extras)
            writes.preference(extraKey, value);
        for (const auto &[extraKey, value] : extras) {
            QCoro::Task<> write = writes.storage(extraKey, value);
            co_await std::move(write);
        }
        QCoro::Task<> redraw = writes.redraw(QStringLiteral("PrayerTimeWidgetProviderLargeB"));
        co_await std::move(redraw);
    }
}

} // namespace

WidgetConfigValues WidgetConfigStore::load(const QString &configKey, const Preferences &preferences)
{
    return WidgetConfigFamily::isIos(configKey) ? loadIos(configKey, preferences)
                                                : loadHomeOrLock(configKey, preferences);
}

QCoro::Task<> WidgetConfigStore::save(QString configKey, WidgetConfigValues values, PreferenceWriter writePreference,
                                      std::shared_ptr<WidgetStorage> storage, std::function<qint64()> nowMs)
{
    // Both helpers receive this object by reference and use it across suspensions. It lives in
    // this coroutine's frame, so each branch must await its task to the end before returning.
    const Writes writes(std::move(writePreference), std::move(storage));
    if (WidgetConfigFamily::isIos(configKey)) {
        QCoro::Task<> ios = saveIos(configKey, values, writes);
        co_await std::move(ios);
    } else {
        QCoro::Task<> other = saveHomeOrLock(configKey, values, writes, std::move(nowMs));
        co_await std::move(other);
    }
}

WidgetConfigStore::PreferenceWriter WidgetConfigStore::writerFor(Preferences &preferences)
{
    // The lambda keeps a reference, so the preferences must outlive the writer and any save still
    // using it.
    return [&preferences](const QString &key, const QVariant &value) {
        // The type decides, not the content: a bool true goes to setBool, while the string "true"
        // goes to setString. Loading depends on this, because a flag stored as a string would have
        // the wrong type and fall back to its default.
        const bool written = value.metaType().id() == QMetaType::Bool ? preferences.setBool(key, value.toBool())
                                                                       : preferences.setString(key, value.toString());
        // The exception turns a false result into a failure that stops the save at this key,
        // instead of letting the later writes go on.
        if (!written)
            throw std::runtime_error("the preference " + key.toStdString() + " could not be written");
    };
}
