/*
 * Loads achievements from the repository and keeps two lists: everything read, and the part the
 * selected tab shows. A load ends in apply, a tab change in tabChanged, and both go through
 * updateGrid, which refilters, refills the row model and announces the change. Rows and the shown
 * list are built in the same order, so a row number from the grid finds its achievement for the
 * detail sheet. Header figures come from the full list and do not vary with the tab.
 */
#include "ui/features/tracking/view_models/achievements_model.h"

#include <QPointer>

#include <algorithm>

#include "data/repositories/streak_repository.h"
#include "data/services/phone/haptics.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/home/view_models/home_rows_model.h"
#include "ui/features/tracking/view_models/achievement_grid.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

// Only this constructor starts a load. With the one that takes its services, the caller has to
// call load or reload.
AchievementsModel::AchievementsModel(QObject *parent)
    : AchievementsModel(sl.get<StreakRepository>(), sl.get<Haptics>(), parent)
{
    reload();
}

AchievementsModel::AchievementsModel(std::shared_ptr<StreakRepository> streaks, std::shared_ptr<Haptics> haptics,
                                     QObject *parent)
    : QObject(parent), m_streaks(std::move(streaks)), m_haptics(std::move(haptics)),
      m_grid(new HomeRowsModel({"id", "title", "glyph", "iconFamily", "tint", "unlocked", "progress", "showBar",
                                "bottomText"},
                               this))
{
}

QCoro::Task<> AchievementsModel::load()
{
    // The model may be destroyed while the read is suspended. The guarded pointer tells that
    // afterwards, and the local shared pointer keeps the repository alive until the read ends.
    const QPointer<AchievementsModel> alive(this);
    const std::shared_ptr<StreakRepository> streaks = m_streaks;
    std::optional<QList<Achievement>> answer;
    try {
        QCoro::Task<QList<Achievement>> reading = streaks->getAchievements();
        answer = co_await std::move(reading);
    } catch (...) {
        // A failed read keeps what is shown.
    }
    // Applied outside the try block, so only a failure of the read itself is swallowed.
    if (alive && answer)
        alive->apply(std::move(*answer));
}

void AchievementsModel::reload() { spawnGuarded(QStringLiteral("achievements load failed"), load()); }

void AchievementsModel::pullToRefresh()
{
    user_action::run(QStringLiteral("achievements refresh failed"), [this]() {
        if (m_haptics)
            m_haptics->lightImpact();
        m_refreshing = true;
        emit refreshingChanged();
        // The lambda captures nothing and takes the model as a parameter, because a coroutine
        // copies its parameters into its frame, while captures would die with the temporary
        // lambda.
        user_action::spawn(QStringLiteral("achievements load failed"), [](QPointer<AchievementsModel> self) -> QCoro::Task<> {
            QCoro::Task<> loading = self->load();
            co_await std::move(loading);
            if (!self)
                co_return;
            // Reached after a failed read too, since load swallows that failure, so the refresh
            // indicator does not stay on.
            self->m_refreshing = false;
            emit self->refreshingChanged();
        }(this));
    });
}

void AchievementsModel::apply(QList<Achievement> achievements)
{
    m_achievements = std::move(achievements);
    // Cleared before updateGrid, whose changed signal also announces loading and empty.
    m_loading = false;
    updateGrid();
}

void AchievementsModel::tabChanged(int index, bool settling)
{
    // The range check protects the unchecked index into tabs() in updateGrid, and an unchanged
    // index would only rebuild the same rows.
    if (settling || index < 0 || index >= achievement_grid::tabs().size() || index == m_selectedTab)
        return;
    m_selectedTab = index;
    updateGrid();
}

void AchievementsModel::updateGrid()
{
    m_shown = achievement_grid::filtered(m_achievements,
                                         QString::fromLatin1(achievement_grid::tabs()[m_selectedTab].key));
    QList<QVariantMap> rows;
    rows.reserve(m_shown.size());
    for (const Achievement &a : m_shown)
        rows.append(achievement_grid::tile(a));
    // The rows are replaced before changed is emitted, so whoever reacts to the signal finds the
    // grid and the shown list in step.
    m_grid->setRows(std::move(rows));
    emit changed();
}

QVariantMap AchievementsModel::detail(int row) const
{
    // A row from an outdated view may no longer exist. The empty map tells openDetail to do
    // nothing, without even a tick.
    if (row < 0 || row >= m_shown.size())
        return {};
    return achievement_grid::detail(m_shown[row]);
}

void AchievementsModel::openDetail(int row)
{
    user_action::run(QStringLiteral("achievement detail failed"), [this, row]() {
        const QVariantMap details = detail(row);
        if (details.isEmpty())
            return;
        if (m_haptics)
            m_haptics->lightImpact();
        PhoneNavigator::instance().openSheet(QStringLiteral("AchievementDetailSheet"), {{"detail", details}});
    });
}

QVariantList AchievementsModel::tabs() const
{
    QVariantList list;
    for (const achievement_grid::Tab &tab : achievement_grid::tabs())
        list.append(QVariantMap{{"key", tab.key}, {"label", tab.label}, {"icon", tab.icon}});
    return list;
}

QString AchievementsModel::headerText() const { return achievement_grid::unlockedSummary(m_achievements); }

double AchievementsModel::unlockedFraction() const
{
    // An empty list would divide zero by zero. With 12 of 54 unlocked this gives about 0.22.
    return m_achievements.isEmpty() ? 0.0 : double(achievement_grid::unlockedCount(m_achievements)) / m_achievements.size();
}

// The sheet's name below has to match the one openDetail passes to openSheet.
MIQVERA_PHONE_ROUTE(Page, "AchievementsScreen", "qrc:/Miqvera/ui/features/tracking/views/AchievementsScreen.qml")
MIQVERA_PHONE_ROUTE(Sheet, "AchievementDetailSheet",
                    "qrc:/Miqvera/ui/features/tracking/views/AchievementDetailSheet.qml")

#include "moc_achievements_model.cpp"
