#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

#include "domain/models/achievement.h"

class Haptics;
class HomeRowsModel;
class StreakRepository;

// The achievements screen: every catalogue goal as a badge, filtered by the
// selected tab, with the header's count and each badge's detail. It only
// reads. Loads may overlap; the one that ends last shows, and a failed one
// changes nothing.
class AchievementsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(double unlockedFraction READ unlockedFraction NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // Rows of achievement_grid::tile.
    Q_PROPERTY(HomeRowsModel *grid READ grid CONSTANT)

public:
    explicit AchievementsModel(QObject *parent = nullptr);
    AchievementsModel(std::shared_ptr<StreakRepository> streaks, std::shared_ptr<Haptics> haptics,
                      QObject *parent = nullptr);

    QCoro::Task<> load();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void pullToRefresh();
    // The tab strip's selection: the grid follows only once the change has
    // settled, not while the strip still moves to it.
    Q_INVOKABLE void tabChanged(int index, bool settling);
    // The badge's detail sheet, with a light tick.
    Q_INVOKABLE void openDetail(int row);
    Q_INVOKABLE QVariantMap detail(int row) const;

    bool loading() const { return m_loading; }
    bool refreshing() const { return m_refreshing; }
    QVariantList tabs() const;
    int selectedTab() const { return m_selectedTab; }
    QString headerText() const;
    double unlockedFraction() const;
    bool empty() const { return !m_loading && m_shown.isEmpty(); }
    HomeRowsModel *grid() const { return m_grid; }
    const QList<Achievement> &shown() const { return m_shown; }

signals:
    void changed();
    void refreshingChanged();

private:
    void apply(QList<Achievement> achievements);
    void updateGrid();

    std::shared_ptr<StreakRepository> m_streaks;
    std::shared_ptr<Haptics> m_haptics;
    QList<Achievement> m_achievements;
    QList<Achievement> m_shown;
    bool m_loading = true;
    bool m_refreshing = false;
    int m_selectedTab = 0;
    HomeRowsModel *m_grid;
};
