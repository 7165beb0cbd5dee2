/*
 * Gathers the streak, thirty days of marks, rest days, the active cycle and dhikr progress from
 * the repositories and turns them into the values and row models that the journey screen shows. A
 * load has two halves: the static read() fills one Loaded value from its own copy of the services,
 * then apply() moves that value into the members and announces it once. No member changes while
 * reading, so a read that fails halfway leaves no mix of old and new. The constructor, the refresh
 * stream, a pull and a self-renewing timer all end in that same load().
 */
#include "ui/features/tracking/view_models/streak_dashboard_model.h"

#include <QPointer>
#include <QSet>

#include "data/repositories/cycle_tracking_repository.h"
#include "data/repositories/streak_repository.h"
#include "data/repositories/tasbih_repository.h"
#include "data/services/phone/haptics.h"
#include "data/services/refresh_service.h"
#include "data/services/user_profile_service.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/home/view_models/home_rows_model.h"
#include "ui/features/home/view_models/home_screen_model.h"
#include "ui/features/tracking/view_models/achievement_grid.h"
#include "utils/day_key.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace {

// Monday first, matching the index dayOfWeek() - 1 under which read() sums the days. T and S occur
// twice, so a bar is identified by its position and not by its letter.
const char *const kWeekdayLetters[] = {"M", "T", "W", "T", "F", "S", "S"};

} // namespace

StreakDashboardModel::StreakDashboardModel(QObject *parent)
    : StreakDashboardModel(Services{sl.get<StreakRepository>(), sl.get<CycleTrackingRepository>(),
                                    sl.get<TasbihRepository>(), sl.get<UserProfileService>(), sl.get<Haptics>(),
                                    &SystemClock::instance(), &QtTimerDriver::instance()},
                           parent)
{
    // The delegated constructor has finished by now, so the row models exist before a load can
    // reach apply(). The constructor that takes Services does not load by itself; its caller
    // decides when to call start() or load().
    start();
}

StreakDashboardModel::StreakDashboardModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_todayBadges(new HomeRowsModel({"name", "marked"}, this)),
      m_rhythmRows(new HomeRowsModel({"name", "count", "fraction", "strongest"}, this)),
      m_patternBars(new HomeRowsModel({"letter", "barHeight", "highlighted"}, this))
{
    // Builds the rows from zeroed figures, so the views have their badges, rhythm rows and bars
    // before the first load ends.
    updateRows();
}

StreakDashboardModel::~StreakDashboardModel()
{
    // The chain ends with the screen rather than firing once more into a
    // model that is gone.
    if (m_reloadTimer && m_services.timers)
        m_services.timers->cancel(*m_reloadTimer);
}

// Meant to run once per model. A second call would connect the signal again and begin a second
// chain, while m_reloadTimer can remember only one timer for the destructor to cancel.
void StreakDashboardModel::start()
{
    reload();
    connect(RefreshService::instance().getRefreshStream(QString::fromLatin1(kRefreshName)), &RefreshStream::refreshed,
            this, &StreakDashboardModel::reload);
    scheduleReload();
}

void StreakDashboardModel::scheduleReload()
{
    // Without a timer driver there is no periodic chain; the refresh signal and a pull still load.
    if (!m_services.timers)
        return;
    const QPointer<StreakDashboardModel> alive(this);
    m_reloadTimer = m_services.timers->start(kReloadEvery, [alive]() {
        if (!alive)
            return;
        // This timer has fired, so its id is dropped before the next one is stored. The next shot
        // is armed without awaiting the load, so a slow read does not hold the chain back.
        alive->m_reloadTimer.reset();
        alive->reload();
        alive->scheduleReload();
    });
}

void StreakDashboardModel::reload() { spawnGuarded(QStringLiteral("journey dashboard load failed"), load()); }

void StreakDashboardModel::pullToRefresh()
{
    user_action::run(QStringLiteral("journey dashboard refresh failed"), [this]() {
        if (m_services.haptics)
            m_services.haptics->lightImpact();
        m_refreshing = true;
        emit refreshingChanged();
        // The model is passed as a parameter because parameters are copied into the coroutine
        // frame, while captures would die with this temporary lambda at the first suspension.
        // load() swallows a failed read, so the indicator is cleared after a failure too.
        user_action::spawn(QStringLiteral("journey dashboard load failed"),
                     [](QPointer<StreakDashboardModel> self) -> QCoro::Task<> {
                         QCoro::Task<> loading = self->load();
                         co_await std::move(loading);
                         if (!self)
                             co_return;
                         self->m_refreshing = false;
                         emit self->refreshingChanged();
                     }(this));
    });
}

void StreakDashboardModel::openTasbih()
{
    user_action::run(QStringLiteral("opening the tasbih failed"),
               []() { PhoneNavigator::instance().open(QStringLiteral("TasbihScreen")); });
}

void StreakDashboardModel::openAchievements()
{
    user_action::run(QStringLiteral("opening the achievements failed"),
               []() { PhoneNavigator::instance().open(QStringLiteral("AchievementsScreen")); });
}

QUrl StreakDashboardModel::assetUrl(const QString &path) { return HomeScreenModel::assetUrl(path); }

QCoro::Task<> StreakDashboardModel::load()
{
    const QPointer<StreakDashboardModel> alive(this);
    std::optional<Loaded> loaded;
    try {
        // read() takes the services by value, so their shared pointers keep the repositories alive
        // until it ends, even if the model goes first. The clock is a raw pointer and must outlive
        // the read.
        QCoro::Task<Loaded> reading = read(m_services);
        loaded = co_await std::move(reading);
    } catch (...) {
        // A failed load keeps what is shown; the chain tries again.
    }
    if (alive && loaded)
        alive->apply(std::move(*loaded));
}

// Gives an empty set when cycle tracking is off or a service is absent, so no day then counts as a
// rest day. Several dates with the same day key collapse into one entry.
QCoro::Task<QSet<QString>> StreakDashboardModel::restDayKeys(Services services)
{
    QSet<QString> keys;
    try {
        if (!services.profile || !services.profile->isCycleTrackingEnabled() || !services.cycles)
            co_return keys;
        QCoro::Task<QList<QDateTime>> dates = services.cycles->getAllCycleDates();
        const QList<QDateTime> all = co_await std::move(dates);
        for (const QDateTime &date : all)
            keys.insert(dayKey(date));
    } catch (...) {
        // Unknown rest days count as ordinary days.
        keys.clear();
    }
    co_return keys;
}

// Needs streaks and clock, which are used unchecked; cycles and tasbih may be null. An exception
// from any awaited source ends the whole read, except for rest days, whose errors restDayKeys()
// handles itself.
QCoro::Task<StreakDashboardModel::Loaded> StreakDashboardModel::read(Services services)
{
    Loaded loaded;
    QCoro::Task<PrayerStreak> streak = services.streaks->getPrayerStreak();
    loaded.streak = co_await std::move(streak);
    QCoro::Task<QList<Achievement>> achievements = services.streaks->getAchievements();
    loaded.achievements = co_await std::move(achievements);
    QCoro::Task<bool> frozen = services.streaks->isStreakFrozenToday();
    loaded.frozen = co_await std::move(frozen);
    if (services.cycles) {
        QCoro::Task<std::optional<CyclePeriod>> active = services.cycles->getActiveCycle();
        loaded.activeCycle = co_await std::move(active);
    }
    if (services.tasbih) {
        QCoro::Task<DailyDhikrProgress> dhikr = services.tasbih->getDailyDhikrProgress();
        loaded.dhikr = co_await std::move(dhikr);
    }
    QCoro::Task<QSet<QString>> restKeys = restDayKeys(services);
    const QSet<QString> rest = co_await std::move(restKeys);

    // Taken once, so the whole window counts back from the same day even if midnight passes during
    // the awaits below.
    const QDate today = services.clock->now().toLocalTime().date();
    std::array<int, 7> weekdaySums{};
    std::array<int, 7> weekdayDays{};
    StreakDashboardFigures &figures = loaded.figures;
    // Day 0 is today and day 29 the oldest: on 30 June the window reaches back to 1 June.
    for (int j = 0; j < StreakDashboardFigures::kWindowDays; ++j) {
        const QDate day = today.addDays(-j);
        QMap<QString, bool> marks;
        // Today's marks come from the streak already read, which keeps the counts in step with the
        // badges built from the same map.
        if (j == 0) {
            marks = loaded.streak.todayPrayers;
        } else {
            QCoro::Task<QMap<QString, bool>> history = services.streaks->getPrayerCompletionForDate(day.startOfDay());
            marks = co_await std::move(history);
        }
        int dayCount = 0;
        for (int p = 0; p < StreakDashboardFigures::kPrayers; ++p) {
            if (marks.value(StreakDashboardFigures::prayerNames()[p], false)) {
                ++figures.prayerCounts[p];
                ++dayCount;
            }
        }
        // Marks on a rest day have already been added to prayerCounts, but stay out of the weekday
        // sums. Today can count as a rest day, yet never enters the averages, since its marks may
        // still grow.
        if (rest.contains(dayKey(day))) {
            ++figures.restDays;
        } else if (j > 0) {
            weekdaySums[day.dayOfWeek() - 1] += dayCount;
            ++weekdayDays[day.dayOfWeek() - 1];
        }
    }
    // Three counted Mondays with 5, 4 and 3 marks give 12 / 3 = 4.0. A weekday with no counted
    // days gets 0.0 instead of a division by zero.
    for (int w = 0; w < 7; ++w)
        figures.weekdayAverages[w] = weekdayDays[w] == 0 ? 0.0 : double(weekdaySums[w]) / weekdayDays[w];
    co_return loaded;
}

void StreakDashboardModel::apply(Loaded loaded)
{
    m_streak = std::move(loaded.streak);
    m_achievements = std::move(loaded.achievements);
    m_frozen = loaded.frozen;
    m_activeCycle = std::move(loaded.activeCycle);
    m_dhikr = loaded.dhikr;
    m_figures = loaded.figures;
    m_loading = false;
    // Runs after the members are replaced, since it reads them, and before the signal, so handlers
    // find rows and properties in agreement.
    updateRows();
    emit changed();
}

void StreakDashboardModel::updateRows()
{
    const QStringList &names = StreakDashboardFigures::prayerNames();
    QList<QVariantMap> badges;
    QList<QVariantMap> rhythm;
    // Empty until some prayer was marked; an empty optional equals no index, so no row is then
    // flagged as strongest.
    const auto strongest = m_figures.strongestPrayer();
    for (int p = 0; p < names.size(); ++p) {
        const bool marked = m_streak && m_streak->todayPrayers.value(names[p], false);
        badges.append({{"name", names[p]}, {"marked", marked}});
        const int count = m_figures.prayerCounts[p];
        // The cap matters because marks on rest days count too: 25 marks over 20 eligible days
        // would give 1.25 and is held at 1.0.
        rhythm.append({{"name", names[p]},
                       {"count", count},
                       {"fraction", std::min(1.0, double(count) / m_figures.eligibleDays())},
                       {"strongest", strongest == p}});
    }
    m_todayBadges->setRows(badges);
    m_rhythmRows->setRows(rhythm);

    QList<QVariantMap> bars;
    // strongestWeekday() names a day even when all averages are zero, so the highlight also asks
    // for pattern data.
    const bool patterns = m_figures.hasPatternData();
    const int bestDay = m_figures.strongestWeekday();
    for (int w = 0; w < 7; ++w)
        bars.append({{"letter", QString::fromLatin1(kWeekdayLetters[w])},
                     {"barHeight", StreakDashboardFigures::barHeight(m_figures.weekdayAverages[w])},
                     {"highlighted", patterns && w == bestDay}});
    m_patternBars->setRows(bars);
}

QVariantList StreakDashboardModel::skyColors() const
{
    QVariantList colors;
    for (const QColor &color : journeySkyColors(journeySky(m_frozen, streakCount())))
        colors.append(color);
    return colors;
}

QString StreakDashboardModel::streakUnit() const
{
    return streakCount() == 1 ? QStringLiteral("day") : QStringLiteral("days");
}

QString StreakDashboardModel::resumesText() const
{
    if (!m_frozen || !m_activeCycle)
        return {};
    return shownDate(m_activeCycle->endDate).toString(QStringLiteral("d/M"));
}

QString StreakDashboardModel::todayText() const
{
    return QString::number(m_streak ? m_streak->completedToday() : 0) + QStringLiteral("/5");
}

QString StreakDashboardModel::completionText() const
{
    return QString::number(m_figures.completionPercent()) + QStringLiteral("%");
}

double StreakDashboardModel::dhikrFraction() const
{
    // This check also guarantees that m_dhikr is set and its total is above zero for the division
    // below. With 120 of 100 done the fraction stops at 1.0, while dhikrText() still shows
    // "120/100".
    if (!dhikrVisible())
        return 0.0;
    return std::clamp(double(m_dhikr->completed) / double(m_dhikr->total), 0.0, 1.0);
}

QString StreakDashboardModel::dhikrText() const
{
    if (!m_dhikr)
        return {};
    return QString::number(m_dhikr->completed) + QStringLiteral("/") + QString::number(m_dhikr->total);
}

QString StreakDashboardModel::achievementsText() const { return achievement_grid::unlockedSummary(m_achievements); }

MIQVERA_PHONE_ROUTE(Page, "StreakDashboardScreen",
                    "qrc:/Miqvera/ui/features/tracking/views/StreakDashboardScreen.qml")

#include "moc_streak_dashboard_model.cpp"
