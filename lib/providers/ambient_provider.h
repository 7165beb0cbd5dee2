#pragma once

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "data/repositories/prayer_window_repository.h"
#include "providers/mood_tint.h"
#include "utils/clock.h"
#include "utils/timer_driver.h"

class Preferences;

// The mood tint of the moment: the current prayer period's recipe, refined by
// the sun's altitude at the user's city when its coordinates are known.
class AmbientProvider : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRefreshInterval{300};

    // Null preferences means the process's store.
    explicit AmbientProvider(std::shared_ptr<PrayerWindowRepository> windows, Preferences *preferences = nullptr,
                             const Clock &clock = SystemClock::instance(),
                             TimerDriver &timers = QtTimerDriver::instance(), QObject *parent = nullptr);
    ~AmbientProvider() override;

    const MoodTint &tint() const { return m_tint; }

    void refresh();
    // Refreshes every kRefreshInterval from now on (restarting a running cycle).
    void startAutoRefresh();
    // Stops the periodic refresh.
    void dispose();

signals:
    void changed();

private:
    Preferences &preferences() const;
    // The saved latitude and longitude of the user's city.
    std::optional<std::pair<double, double>> _readCoords() const;
    void armTimer();

    std::shared_ptr<PrayerWindowRepository> m_windows;
    Preferences *m_preferences;
    const Clock &m_clock;
    TimerDriver &m_timers;
    MoodTint m_tint;
    TimerDriver::TimerId m_timer = 0;
};
