#include "providers/ambient_provider.h"

#include <stdexcept>

#include "data/services/astronomy/solar_altitude.h"
#include "preferences/preferences.h"
#include "utils/guarded.h"

AmbientProvider::AmbientProvider(std::shared_ptr<PrayerWindowRepository> windows, Preferences *preferences,
                                 const Clock &clock, TimerDriver &timers, QObject *parent)
    : QObject(parent), m_windows(std::move(windows)), m_preferences(preferences), m_clock(clock), m_timers(timers)
{
}

AmbientProvider::~AmbientProvider() { dispose(); }

Preferences &AmbientProvider::preferences() const
{
    Preferences *preferences = m_preferences ? m_preferences : Preferences::shared();
    if (!preferences)
        throw std::logic_error("the preferences store is not initialised");
    return *preferences;
}

std::optional<std::pair<double, double>> AmbientProvider::_readCoords() const
{
    const Preferences &store = preferences();
    const std::optional<QString> city = store.getString(QStringLiteral("user_city"));
    const std::optional<QString> country = store.getString(QStringLiteral("user_country"));
    if (!city || !country)
        return std::nullopt;
    const QString suffix = *city + u'_' + *country;
    const std::optional<double> latitude = store.getDouble(QStringLiteral("city_lat_") + suffix);
    const std::optional<double> longitude = store.getDouble(QStringLiteral("city_lng_") + suffix);
    if (!latitude || !longitude)
        return std::nullopt;
    return std::make_pair(*latitude, *longitude);
}

void AmbientProvider::refresh()
{
    MoodTint tint = MoodTint::forPrayer(m_windows->getCurrentPrayerName());
    if (const auto coords = _readCoords())
        tint = tint.refinedBySunAltitude(solarAltitudeDegrees(m_clock.now(), coords->first, coords->second));

    // Only a new period, hue or opacity counts as a change; the sun's small
    // drift in the two deltas alone does not repaint the screens.
    if (tint.label == m_tint.label && tint.hueShift == m_tint.hueShift && tint.tintOpacity == m_tint.tintOpacity)
        return;
    m_tint = tint;
    emit changed();
}

void AmbientProvider::startAutoRefresh()
{
    dispose();
    armTimer();
}

void AmbientProvider::armTimer()
{
    m_timer = m_timers.start(kRefreshInterval, [this]() {
        m_timer = 0;
        armTimer();
        // A refresh fails when the preferences cannot be read; from a timer
        // that must not reach the event loop, and the next tick tries again.
        runGuarded(QStringLiteral("ambient tint refresh failed"), [this]() { refresh(); });
    });
}

void AmbientProvider::dispose()
{
    if (m_timer != 0) {
        m_timers.cancel(m_timer);
        m_timer = 0;
    }
}

#include "moc_ambient_provider.cpp"
