#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "domain/models/achievement.h"

// How the achievements screen orders, filters and words its badges.
namespace achievement_grid {

struct Tab {
    const char *key;
    const char *label;
    const char *icon;
};
// "all" first, then the nine categories.
const QList<Tab> &tabs();

// "all" keeps every entry, any other key exactly its category. The
// unlocked come first, newest first (an undated one after every dated
// one), then the locked in the given order.
QList<Achievement> filtered(const QList<Achievement> &all, const QString &key);

// "12 of 54 unlocked".
QString unlockedSummary(const QList<Achievement> &all);
int unlockedCount(const QList<Achievement> &all);

// current over target in 0..1; 0 for a target below 1.
double progress(const Achievement &achievement);
// "Mar 5, 2025".
QString dateText(const QDateTime &date);
// The tab's label of a category; any other category as it is.
QString categoryLabel(const QString &category);

// A grid tile: {id, title, glyph, iconFamily, tint, unlocked, progress,
// showBar, bottomText}.
QVariantMap tile(const Achievement &achievement);
// The detail sheet: the tile's fields with {description, status
// ("dated", "unlocked", "locked" or "progress"), statusText, category}.
QVariantMap detail(const Achievement &achievement);

} // namespace achievement_grid
