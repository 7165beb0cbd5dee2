#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "domain/models/achievement.h"
#include "domain/models/cycle_period.h"
#include "domain/models/prayer_streak.h"
#include "domain/models/tasbih_models.h"
#include "ui/features/tracking/view_models/streak_dashboard_figures.h"
#include "utils/clock.h"
#include "utils/timer_driver.h"

class CycleTrackingRepository;
class Haptics;
class HomeRowsModel;
class StreakRepository;
class TasbihRepository;
class UserProfileService;

// The journey dashboard: the streak hero, today's marks, the thirty-day
// rhythm, the weekday patterns and the achievements summary. It only reads.
// It loads when created, again every 30 seconds while it lives and whenever
// "streak_dashboard" is raised. Loads may overlap: the one that ends last
// shows; a load that fails changes nothing shown, and one that ends after
// the model is gone applies nothing.
class StreakDashboardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool frozen READ frozen NOTIFY changed)
    Q_PROPERTY(QVariantList skyColors READ skyColors NOTIFY changed)
    Q_PROPERTY(int streakCount READ streakCount NOTIFY changed)
    Q_PROPERTY(QString streakUnit READ streakUnit NOTIFY changed)
    Q_PROPERTY(bool showFlame READ showFlame NOTIFY changed)
    Q_PROPERTY(int best READ best NOTIFY changed)
    Q_PROPERTY(QString resumesText READ resumesText NOTIFY changed)
    Q_PROPERTY(QString todayText READ todayText NOTIFY changed)
    Q_PROPERTY(QString completionText READ completionText NOTIFY changed)
    Q_PROPERTY(bool dhikrVisible READ dhikrVisible NOTIFY changed)
    Q_PROPERTY(double dhikrFraction READ dhikrFraction NOTIFY changed)
    Q_PROPERTY(QString dhikrText READ dhikrText NOTIFY changed)
    Q_PROPERTY(QString anchorSentence READ anchorSentence NOTIFY changed)
    Q_PROPERTY(QString restDaysSentence READ restDaysSentence NOTIFY changed)
    Q_PROPERTY(QString patternSentence READ patternSentence NOTIFY changed)
    Q_PROPERTY(QString achievementsText READ achievementsText NOTIFY changed)
    // Rows {name, marked}.
    Q_PROPERTY(HomeRowsModel *todayBadges READ todayBadges CONSTANT)
    // Rows {name, count, fraction, strongest}.
    Q_PROPERTY(HomeRowsModel *rhythmRows READ rhythmRows CONSTANT)
    // Rows {letter, barHeight, highlighted}.
    Q_PROPERTY(HomeRowsModel *patternBars READ patternBars CONSTANT)

public:
    static constexpr std::chrono::milliseconds kReloadEvery{30000};
    static constexpr const char *kRefreshName = "streak_dashboard";

    struct Services {
        std::shared_ptr<StreakRepository> streaks;
        std::shared_ptr<CycleTrackingRepository> cycles;
        // Without one (or with no enabled dhikr) the dhikr row stays away.
        std::shared_ptr<TasbihRepository> tasbih;
        std::shared_ptr<UserProfileService> profile;
        std::shared_ptr<Haptics> haptics;
        const Clock *clock = nullptr;
        TimerDriver *timers = nullptr;
    };

    // Over the locator's services, as the screen creates it.
    explicit StreakDashboardModel(QObject *parent = nullptr);
    StreakDashboardModel(Services services, QObject *parent = nullptr);
    ~StreakDashboardModel() override;

    // The first load, the refresh signal and the reload chain.
    void start();
    // One load; applies its figures when it ends while the model lives.
    QCoro::Task<> load();
    Q_INVOKABLE void reload();
    // A pull past the threshold: a light tick, and the indicator stays until
    // that load has ended.
    Q_INVOKABLE void pullToRefresh();
    Q_INVOKABLE void openTasbih();
    Q_INVOKABLE void openAchievements();
    Q_INVOKABLE static QUrl assetUrl(const QString &path);

    bool loading() const { return m_loading; }
    bool refreshing() const { return m_refreshing; }
    bool frozen() const { return m_frozen; }
    QVariantList skyColors() const;
    int streakCount() const { return m_streak ? m_streak->currentStreak : 0; }
    QString streakUnit() const;
    bool showFlame() const { return !m_frozen && streakCount() > 0; }
    int best() const { return m_streak ? m_streak->longestStreak : 0; }
    // "5/3" while frozen within a known period; empty otherwise, and then the
    // strip shows Today and the thirty-day share.
    QString resumesText() const;
    QString todayText() const;
    QString completionText() const;
    bool dhikrVisible() const { return m_dhikr && m_dhikr->total > 0; }
    double dhikrFraction() const;
    QString dhikrText() const;
    QString anchorSentence() const { return m_figures.anchorSentence(); }
    QString restDaysSentence() const { return m_figures.restDaysSentence(); }
    QString patternSentence() const { return m_figures.patternSentence(); }
    QString achievementsText() const;
    const StreakDashboardFigures &figures() const { return m_figures; }

    HomeRowsModel *todayBadges() const { return m_todayBadges; }
    HomeRowsModel *rhythmRows() const { return m_rhythmRows; }
    HomeRowsModel *patternBars() const { return m_patternBars; }

signals:
    void changed();
    void refreshingChanged();

private:
    struct Loaded {
        PrayerStreak streak;
        QList<Achievement> achievements;
        bool frozen = false;
        std::optional<CyclePeriod> activeCycle;
        std::optional<DailyDhikrProgress> dhikr;
        StreakDashboardFigures figures;
    };
    // Static: a read may end after the model is gone.
    static QCoro::Task<Loaded> read(Services services);
    static QCoro::Task<QSet<QString>> restDayKeys(Services services);
    void apply(Loaded loaded);
    void updateRows();
    void scheduleReload();

    Services m_services;
    bool m_loading = true;
    bool m_refreshing = false;
    bool m_frozen = false;
    std::optional<PrayerStreak> m_streak;
    QList<Achievement> m_achievements;
    std::optional<CyclePeriod> m_activeCycle;
    std::optional<DailyDhikrProgress> m_dhikr;
    StreakDashboardFigures m_figures;
    std::optional<TimerDriver::TimerId> m_reloadTimer;
    HomeRowsModel *m_todayBadges;
    HomeRowsModel *m_rhythmRows;
    HomeRowsModel *m_patternBars;
};
