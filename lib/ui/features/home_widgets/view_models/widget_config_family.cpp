#include "ui/features/home_widgets/view_models/widget_config_family.h"

#include <QHash>

bool WidgetConfigFamily::isIos(const QString &key) { return key.startsWith(QLatin1String("ios_")); }

bool WidgetConfigFamily::isContent(const QString &key)
{
    return key == QLatin1String("hijri_date") || key == QLatin1String("daily_dua")
           || key == QLatin1String("names_of_allah");
}

bool WidgetConfigFamily::isLockScreen(const QString &key)
{
    return key == QLatin1String("lock_screen_large") || key == QLatin1String("lock_screen_small");
}

QString WidgetConfigFamily::themeKey(const QString &key)
{
    // The content widgets were shipped with these names before the others
    // were keyed by their configuration key; the native widgets read them.
    static const QHash<QString, QString> ownKeys{
        {QStringLiteral("hijri_date"), QStringLiteral("hijri_widget_theme")},
        {QStringLiteral("daily_dua"), QStringLiteral("dua_widget_theme")},
        {QStringLiteral("names_of_allah"), QStringLiteral("names_widget_theme")},
    };
    return ownKeys.value(key, key + QStringLiteral("_theme"));
}
