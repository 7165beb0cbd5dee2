/*
 * Holds the current app mode in memory and stores it by name in the preferences. The constructor
 * does not read the store, so mode() returns the value it was given until load() runs. A change
 * goes to the store first, then to memory, then to listeners.
 */
#include "providers/app_mode_provider.h"

#include <stdexcept>

#include "preferences/preferences.h"

namespace {

const QString kModeKey = QStringLiteral("app_mode");

struct ModeName {
    AppMode mode;
    const char16_t *name;
};
// Both conversions read this table. A mode without a row would be stored as "standard" and come
// back as that.
constexpr ModeName kModeNames[] = {
    {AppMode::standard, u"standard"}, {AppMode::cycle, u"cycle"},   {AppMode::travel, u"travel"},
    {AppMode::focus, u"focus"},       {AppMode::flight, u"flight"},
};

} // namespace

AppMode appModeFromStorage(const std::optional<QString> &stored)
{
    if (stored) {
        for (const ModeName &entry : kModeNames) {
            if (*stored == entry.name)
                return entry.mode;
        }
    }
    return AppMode::standard;
}

QString appModeName(AppMode mode)
{
    for (const ModeName &entry : kModeNames) {
        if (entry.mode == mode)
            return QString::fromUtf16(entry.name);
    }
    return QStringLiteral("standard");
}

AppModeProvider::AppModeProvider(AppMode mode, Preferences *preferences, QObject *parent)
    : QObject(parent), m_mode(mode), m_preferences(preferences)
{
}

Preferences &AppModeProvider::preferences() const
{
    // Looked up on each use, so the shared store need not exist yet when the provider is
    // constructed.
    Preferences *preferences = m_preferences ? m_preferences : Preferences::shared();
    if (!preferences)
        throw std::logic_error("the preferences store is not initialised");
    return *preferences;
}

void AppModeProvider::load()
{
    // If the store is unavailable this throws before the assignment, leaving the mode as it was.
    // Otherwise listeners are notified even when the mode read is the same.
    m_mode = appModeFromStorage(preferences().getString(kModeKey));
    emit changed();
}

void AppModeProvider::setMode(AppMode mode)
{
    // The comparison is with the mode in memory, not the stored one, so before load() a call with
    // the constructor's mode writes nothing.
    if (mode == m_mode)
        return;
    // The smart reminders read the mode back from the preferences, so a mode
    // that could not be saved is not taken on at all.
    if (!preferences().setString(kModeKey, appModeName(mode)))
        throw PreferencesError("the app mode could not be saved");
    m_mode = mode;
    emit changed();
}

#include "moc_app_mode_provider.cpp"
