/*
 * Looks up the name a widget's options are stored under in one fixed table, and answers nothing
 * for an id the table does not hold. The header's isConfigurable asks the same lookup, so having a
 * row here is what makes a widget configurable.
 */
#include "domain/models/widget_config_keys.h"

#include <QHash>

// The match is exact and case-sensitive: "prayer_times_small" gives "prayer_small", while
// "Prayer_Times_Small" or an empty id gives nothing. The table is built on the first call and only
// read afterwards.
std::optional<QString> WidgetConfigKeys::forWidgetId(const QString &widgetId)
{
    // The prayer widgets' keys are shorter than their ids; every other
    // configurable widget is keyed by its id.
    static const QHash<QString, QString> keys{
        {QStringLiteral("prayer_times_small_c"), QStringLiteral("prayer_small_c")},
        {QStringLiteral("prayer_times_small_d"), QStringLiteral("prayer_small_d")},
        {QStringLiteral("prayer_times_small"), QStringLiteral("prayer_small")},
        {QStringLiteral("prayer_times_large"), QStringLiteral("prayer_large")},
        {QStringLiteral("prayer_times_large_b"), QStringLiteral("prayer_large_b")},
        {QStringLiteral("hijri_date"), QStringLiteral("hijri_date")},
        {QStringLiteral("daily_dua"), QStringLiteral("daily_dua")},
        {QStringLiteral("names_of_allah"), QStringLiteral("names_of_allah")},
        {QStringLiteral("lock_screen_large"), QStringLiteral("lock_screen_large")},
        {QStringLiteral("lock_screen_small"), QStringLiteral("lock_screen_small")},
        {QStringLiteral("ios_next_prayer"), QStringLiteral("ios_next_prayer")},
        {QStringLiteral("ios_next_prayer_medium"), QStringLiteral("ios_next_prayer_medium")},
        {QStringLiteral("ios_all_prayers"), QStringLiteral("ios_all_prayers")},
        {QStringLiteral("ios_prayer_schedule"), QStringLiteral("ios_prayer_schedule")},
        {QStringLiteral("ios_hijri_date"), QStringLiteral("ios_hijri_date")},
        {QStringLiteral("ios_daily_dua"), QStringLiteral("ios_daily_dua")},
        {QStringLiteral("ios_names_of_allah"), QStringLiteral("ios_names_of_allah")},
    };
    const auto found = keys.constFind(widgetId);
    // A missing id has to leave as nullopt. Returning keys.value(widgetId) instead would wrap an
    // empty string in a filled optional, and isConfigurable would then be true for every id.
    if (found == keys.cend())
        return std::nullopt;
    return *found;
}
