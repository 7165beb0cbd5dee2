/*
 * Builds the gallery card of one widget option by joining three sources: the option's own texts,
 * an accent and chip chosen by its type, and an icon and feature list chosen by its id. Both
 * lookups have a fallback, so an option that neither knows still gets a complete card. The button
 * label is decided last, from whether the id can be configured.
 */
#include "ui/features/home_widgets/view_models/widget_card.h"

#include <QHash>

#include "domain/models/widget_config_keys.h"
#include "ui/features/home_widgets/view_models/ios_widget_appearance.h"
#include "ui/features/home_widgets/view_models/widget_config_family.h"

namespace {

// What widgets of one type share. The chip points to a string literal, which lives as long as the
// program, so the struct can be copied and returned freely.
struct TypeLook {
    // Packed as 0xAARRGGBB; the leading FF makes the colour opaque.
    QRgb accent;
    const char *chip;
};

TypeLook lookOf(WidgetType type)
{
    // Without a default branch, compilers that check enum switches can warn when a new type has no
    // case here.
    switch (type) {
    case WidgetType::prayerTimes:
        return {0xFF2196F3, "Prayer"};
    case WidgetType::tasbih:
        return {0xFF9C27B0, "Dhikr"};
    case WidgetType::hadith:
        return {0xFF4CAF50, "Content"};
    case WidgetType::streak:
        return {0xFFFF9800, "Streak"};
    case WidgetType::progress:
        return {0xFF607D8B, "Analytics"};
    case WidgetType::lockScreen:
        // The 0 is never shown: WidgetCard::of takes the theme's primary colour for this type.
        return {0, "Lock Screen"};
    case WidgetType::hijriDate:
        return {0xFF9B59B6, "Calendar"};
    case WidgetType::dailyDua:
        return {0xFF3498DB, "Dua"};
    case WidgetType::namesOfAllah:
        return {0xFFD4AF37, "Names"};
    }
    // An enum variable can hold a value that no case names, and the function must still return
    // something. Such a value gets the same look as prayerTimes.
    return {0xFF2196F3, "Prayer"};
}

// What differs between widgets of one type, and is therefore looked up by id.
struct CardLook {
    QString icon;
    QStringList features;
};

// The table is built on the first call and kept for the rest of the run, so handing out a
// reference is fine. Keys match whole ids: "prayer_times_small" and "prayer_times_small_c" are
// separate rows, and an id without a row is left to the caller's fallback.
const QHash<QString, CardLook> &looks()
{
    static const QHash<QString, CardLook> table{
        {QStringLiteral("prayer_times_small_c"), {QStringLiteral("access_time_rounded"), {"Compact", "Live countdown", "Themes"}}},
        {QStringLiteral("prayer_times_small_d"), {QStringLiteral("donut_small_outlined"), {"Ring progress", "Live countdown", "5 colors"}}},
        {QStringLiteral("prayer_times_small"), {QStringLiteral("view_agenda_outlined"), {"Split panel", "Accent color", "Display modes"}}},
        {QStringLiteral("prayer_times_medium"), {QStringLiteral("view_agenda_outlined"), {"Hijri date", "All prayers", "Highlight"}}},
        {QStringLiteral("prayer_times_large"), {QStringLiteral("dashboard_rounded"), {"Full display", "Daily content", "Layouts"}}},
        {QStringLiteral("prayer_times_large_b"), {QStringLiteral("dashboard_customize_rounded"), {"Live H:MM:SS", "Highlight style", "Dim past prayers"}}},
        {QStringLiteral("hijri_date"), {QStringLiteral("calendar_month_rounded"), {"Islamic date", "Auto-update", "Themes"}}},
        {QStringLiteral("daily_dua"), {QStringLiteral("menu_book_rounded"), {"Daily rotation", "Arabic text", "Translation"}}},
        {QStringLiteral("names_of_allah"), {QStringLiteral("auto_awesome"), {"99 names", "Daily rotation", "Meanings"}}},
        {QStringLiteral("lock_screen_large"), {QStringLiteral("screen_lock_portrait_rounded"), {"Next Prayer", "Vertical/Horizontal", "Live Updates"}}},
        {QStringLiteral("lock_screen_small"), {QStringLiteral("screen_lock_portrait_outlined"), {"Minimalist", "Text Color", "Next Prayer"}}},
        {QStringLiteral("tasbih_counter"), {QStringLiteral("touch_app_rounded"), {"Counter", "Multiple dhikr", "Progress"}}},
        {QStringLiteral("daily_content"), {QStringLiteral("menu_book_rounded"), {"Daily hadith", "Arabic & English", "Source"}}},
        {QStringLiteral("progress_analytics"), {QStringLiteral("analytics_rounded"), {"Weekly stats", "Monthly", "Percentage"}}},
        {QStringLiteral("ios_next_prayer"), {QStringLiteral("radio_button_checked_rounded"), {"Ring progress", "Live countdown", "Small"}}},
        {QStringLiteral("ios_next_prayer_medium"), {QStringLiteral("grid_view_rounded"), {"Prayer timeline", "Live countdown", "Medium"}}},
        {QStringLiteral("ios_all_prayers"), {QStringLiteral("format_list_bulleted_rounded"), {"All prayers", "Hijri date", "Medium & Large"}}},
        {QStringLiteral("ios_prayer_schedule"), {QStringLiteral("view_list_rounded"), {"6 prayers", "Compact", "Small"}}},
        {QStringLiteral("ios_hijri_date"), {QStringLiteral("calendar_month_rounded"), {"Islamic date", "Twilight", "Small"}}},
        {QStringLiteral("ios_daily_dua"), {QStringLiteral("menu_book_rounded"), {"Daily rotation", "Arabic & English", "Medium & Large"}}},
        {QStringLiteral("ios_names_of_allah"), {QStringLiteral("auto_awesome"), {"99 names", "Daily rotation", "Browse on iOS 17+"}}},
        {QStringLiteral("ios_lock_screen"), {QStringLiteral("screen_lock_portrait_rounded"), {"Next prayer", "Rectangular", "Inline"}}},
        {QStringLiteral("ios_lock_screen_circular"), {QStringLiteral("radio_button_unchecked_rounded"), {"Progress ring", "Live window", "Circular"}}},
        {QStringLiteral("ios_lock_screen_all_prayers"), {QStringLiteral("view_column_rounded"), {"5 prayers", "Next highlighted", "Rectangular"}}},
    };
    return table;
}

} // namespace

WidgetCard WidgetCard::of(const WidgetOption &option, const QColor &themePrimary)
{
    const TypeLook type = lookOf(option.type);
    // A widget without a row in the table gets a generic icon and one feature chip, so a new
    // option shows up in the gallery before its row is written. The result is a copy, leaving the
    // shared table untouched.
    const CardLook look =
        looks().value(option.id, {QStringLiteral("widgets_rounded"), {QStringLiteral("Widget features")}});
    WidgetCard card;
    card.id = option.id;
    card.name = option.name;
    card.description = option.description;
    card.chip = QString::fromUtf8(type.chip);
    // The type decides here, not the 0 in its look. fromRgba keeps the alpha byte, so a 0 passed
    // through it would give a fully transparent accent; a new type with no colour of its own needs
    // the same exception.
    card.accent = option.type == WidgetType::lockScreen ? themePrimary : QColor::fromRgba(type.accent);
    card.icon = look.icon;
    card.features = look.features;
    // For an id that cannot be configured the label keeps its initial empty value, and the card
    // then has no button.
    if (WidgetConfigKeys::isConfigurable(option.id)) {
        // The fixed-design iOS widgets have nothing to set, only to look at.
        card.buttonLabel = IosWidgetAppearance::isContentId(option.id) ? QStringLiteral("Preview")
                                                                      : QStringLiteral("Configure");
    }
    return card;
}

#include "moc_widget_card.cpp"
