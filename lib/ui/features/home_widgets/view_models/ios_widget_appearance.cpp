/*
 * Answers which accents the widgets offer, how each is coloured and labelled, and which widgets
 * count as content. The accent keys and colours come from one constant table, while "theme" stands
 * outside it and takes the caller's colour. Nothing here changes at run time.
 */
#include "ui/features/home_widgets/view_models/ios_widget_appearance.h"

#include <array>

namespace {

struct Accent {
    const char *key;
    float red, green, blue;
};

// The order matters twice: keys() hands it on to the chooser, and accentOf falls back to index 3,
// so an entry inserted before green would change the colour of unknown keys.
constexpr std::array<Accent, 6> kAccents{{
    {"white", 1.0f, 1.0f, 1.0f},
    {"brown", 0.55f, 0.45f, 0.33f},
    {"blue", 0.2f, 0.53f, 0.86f},
    {"green", 0.2f, 0.72f, 0.48f},
    {"purple", 0.56f, 0.27f, 0.68f},
    {"orange", 0.9f, 0.49f, 0.14f},
}};

constexpr auto kTheme = "theme";

QColor colorOf(const Accent &accent) { return QColor::fromRgbF(accent.red, accent.green, accent.blue); }

} // namespace

const QStringList &IosWidgetAppearance::keys()
{
    static const QStringList all = [] {
        QStringList list;
        for (const Accent &accent : kAccents)
            list << QLatin1String(accent.key);
        return list;
    }();
    return all;
}

QColor IosWidgetAppearance::accentOf(const QString &key, const QColor &themeColor)
{
    if (key == QLatin1String(kTheme))
        return themeColor;
    for (const Accent &accent : kAccents) {
        if (key == QLatin1String(accent.key))
            return colorOf(accent);
    }
    return colorOf(kAccents[3]);
}

bool IosWidgetAppearance::isContentId(const QString &widgetId)
{
    return widgetId == QLatin1String("ios_hijri_date") || widgetId == QLatin1String("ios_daily_dua")
           || widgetId == QLatin1String("ios_names_of_allah");
}

QString IosWidgetAppearance::labelOf(const QString &key)
{
    if (key == QLatin1String(kTheme))
        return QStringLiteral("Match app theme");
    // "blue" becomes "Blue"; a key outside the table is capitalised in the same way.
    return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
}

QStringList IosWidgetAppearance::choices() { return QStringList{QLatin1String(kTheme)} + keys(); }

#include "moc_ios_widget_appearance.cpp"
