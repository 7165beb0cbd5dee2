/*
 * Turns a list of achievements into what a badge screen displays, with no state beyond two
 * constant tables. A list passes through filtered for a tab's key, then each entry through tile
 * for the grid or detail for a single badge. The detail map is the tile map with more keys, so
 * both views word and measure a badge alike. Counts and the header summary work on whatever list
 * they are handed.
 */
#include "ui/features/tracking/view_models/achievement_grid.h"

#include <QLocale>

#include <algorithm>

namespace achievement_grid {

// The order matters beyond display: AchievementsModel keeps its selection as an index into this
// list and starts at 0, so "all" has to stay first.
const QList<Tab> &tabs()
{
    static const QList<Tab> list{
        {"all", "All", "grid_view"},          {"prayer", "Prayer", "mosque"},
        {"streak", "Streak", "local_fire_department"}, {"learning", "Learning", "menu_book"},
        {"duas", "Duas", "favorite"},         {"quran", "Quran", "auto_stories"},
        {"books", "Books", "local_library"},  {"tasbih", "Tasbih", "radio_button_checked"},
        {"special", "Special", "star"},       {"loyalty", "Loyalty", "favorite"},
    };
    return list;
}

// Splits the list first and sorts only the unlocked half, so the locked entries keep the order
// they came in. An unknown key matches no category and gives an empty list unless some entry
// carries it.
QList<Achievement> filtered(const QList<Achievement> &all, const QString &key)
{
    const bool everything = key == QLatin1String("all");
    QList<Achievement> unlocked;
    QList<Achievement> locked;
    for (const Achievement &a : all) {
        if (!everything && a.category != key)
            continue;
        (a.isUnlocked ? unlocked : locked).append(a);
    }
    // An undated unlock counts as the first day of 2000, so it sits after
    // every dated one.
    static const QDateTime undated(QDate(2000, 1, 1), QTime(0, 0));
    // A stable sort with a strict comparison leaves entries of equal date, and all the undated
    // ones, in their given order.
    std::stable_sort(unlocked.begin(), unlocked.end(), [](const Achievement &a, const Achievement &b) {
        return a.unlockedDate.value_or(undated) > b.unlockedDate.value_or(undated);
    });
    return unlocked + locked;
}

int unlockedCount(const QList<Achievement> &all)
{
    return int(std::count_if(all.begin(), all.end(), [](const Achievement &a) { return a.isUnlocked; }));
}

QString unlockedSummary(const QList<Achievement> &all)
{
    return QString::number(unlockedCount(all)) + QStringLiteral(" of ") + QString::number(all.size()) +
           QStringLiteral(" unlocked");
}

double progress(const Achievement &achievement)
{
    // Keeps the division below away from a zero or negative target.
    if (achievement.target < 1)
        return 0.0;
    // The cast avoids integer division, so 3 of 4 gives 0.75 and not 0. The clamp holds an
    // overshoot such as 12 of 10 at 1.
    return std::clamp(double(achievement.current) / achievement.target, 0.0, 1.0);
}

QString dateText(const QDateTime &date)
{
    // The C locale gives English month names whatever the device's language, and the day is the
    // one in the device's time zone.
    return QLocale::c().toString(date.toLocalTime().date(), QStringLiteral("MMM d, yyyy"));
}

QString categoryLabel(const QString &category)
{
    // "all" is a tab and not a category, so it is skipped and a category of that name would come
    // back unchanged.
    for (const Tab &tab : tabs())
        if (category == QLatin1String(tab.key) && category != QLatin1String("all"))
            return QString::fromLatin1(tab.label);
    return category;
}

QVariantMap tile(const Achievement &a)
{
    // A one-step goal has no partial progress to show. Locked at 3 of 10 gives a bar and "3/10",
    // locked with a target of 1 gives "Locked" without a bar.
    const bool showBar = !a.isUnlocked && a.target > 1;
    QString bottom;
    if (a.isUnlocked)
        bottom = QStringLiteral("UNLOCKED");
    else if (showBar)
        bottom = QString::number(a.current) + QLatin1Char('/') + QString::number(a.target);
    else
        bottom = QStringLiteral("Locked");
    // Going through UCS-4 lets a code point above U+FFFF become the surrogate pair that a QString
    // needs.
    const char32_t glyph = char32_t(a.icon.codePoint);
    return {{"id", a.id},
            {"title", a.title},
            {"glyph", QString::fromUcs4(&glyph, 1)},
            {"iconFamily", a.icon.fontFamily.value_or(QString())},
            {"tint", a.color},
            {"unlocked", a.isUnlocked},
            {"progress", progress(a)},
            {"showBar", showBar},
            {"bottomText", bottom}};
}

QVariantMap detail(const Achievement &a)
{
    QVariantMap map = tile(a);
    map.insert("description", a.description);
    map.insert("category", categoryLabel(a.category));
    if (a.isUnlocked && a.unlockedDate) {
        map.insert("status", "dated");
        map.insert("statusText", QStringLiteral("Unlocked ") + dateText(*a.unlockedDate));
    } else if (a.isUnlocked) {
        // A record may lack the date: the pill says only that it is won.
        map.insert("status", "unlocked");
        // A target below 2 is the exact opposite of the bar's condition in tile, so the "progress"
        // status appears just when the tile shows a bar.
        map.insert("statusText", QStringLiteral("Unlocked"));
    } else if (a.target < 2) {
        map.insert("status", "locked");
        map.insert("statusText", QStringLiteral("Not yet unlocked"));
    } else {
        map.insert("status", "progress");
        map.insert("statusText", QString::number(a.current) + QStringLiteral(" / ") + QString::number(a.target));
    }
    return map;
}

} // namespace achievement_grid
