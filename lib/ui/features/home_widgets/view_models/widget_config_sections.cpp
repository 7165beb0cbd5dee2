/*
 * Decides from a configuration key which option sections the screen shows, and which name and icon
 * the widget goes by. forKey hands iOS keys to iosSections and builds the rest step by step:
 * theme, colour, the key's own controls, the lock screen text colour, and the preview last. Each
 * switch carries the name of the option it flips, so the field strings must match the properties
 * of the configuration model. A key that no branch or table names still gets general sections and
 * a fallback icon.
 */
#include "ui/features/home_widgets/view_models/widget_config_sections.h"

#include <QHash>

#include "data/services/widgets/widget_option.h"
#include "domain/models/widget_config_keys.h"
#include "ui/features/home_widgets/view_models/ios_widget_appearance.h"
#include "ui/features/home_widgets/view_models/widget_config_family.h"

namespace {

using Section = WidgetConfigSection;

const QString kColorLens = QStringLiteral("color_lens_outlined");
const QString kVisibility = QStringLiteral("visibility_outlined");

// Only Switches sections pass the last argument; the other controls leave the list empty.
Section section(Section::Control control, const QString &title, const QString &icon,
                QList<WidgetConfigSwitch> switches = {})
{
    return {control, title, icon, std::move(switches)};
}

Section preview(bool ios)
{
    return section(ios ? Section::IosPreview : Section::Preview, QStringLiteral("Preview"),
                   QStringLiteral("preview_outlined"));
}

// Shared by ios_all_prayers and prayer_large_b: both flip the dimPastPrayers option, though the
// store keeps it under a different key for each.
WidgetConfigSwitch dimPastPrayers()
{
    return {QStringLiteral("Dim Past Prayers"), QStringLiteral("Fade out prayers that have already passed"),
            QStringLiteral("dimPastPrayers")};
}

QList<Section> iosSections(const QString &key)
{
    // A fixed design has nothing to set, so this returns before the accent section is added: first
    // the note, whose text sits in the title with no icon, then the preview.
    if (IosWidgetAppearance::isContentId(key))
        return {section(Section::Note, QStringLiteral("This widget uses a fixed design. Add it from the iOS widget gallery."),
                        QString()),
                preview(true)};
    QList<Section> sections{section(Section::IosAccent, QStringLiteral("Accent Color"), kColorLens)};
    // An iOS key that matches neither branch gets only the accent colour and the preview.
    if (key == QLatin1String("ios_next_prayer") || key == QLatin1String("ios_next_prayer_medium")) {
        sections << section(Section::DisplayModes, QStringLiteral("Display Mode"), QStringLiteral("timer_outlined"));
    } else if (key == QLatin1String("ios_all_prayers")) {
        sections << section(Section::Switches, QStringLiteral("Display Options"), kVisibility,
                            {{QStringLiteral("Show Sunrise"),
                              QStringLiteral("Include sunrise time in the prayer list (Large only)"),
                              QStringLiteral("showSunrise")},
                             dimPastPrayers(),
                             {QStringLiteral("Show Countdown (Large)"),
                              QStringLiteral("Display live countdown at the top of the Large widget"),
                              QStringLiteral("showLargeCountdown")}});
    }
    sections << preview(true);
    return sections;
}

Section::Control themeControl(const QString &key)
{
    // The substring test comes first and catches every key with lock_screen in it. The next two
    // keys are compared exactly, so prayer_large does not match prayer_large_b and gets two themes
    // unless isContent claims it.
    if (key.contains(QLatin1String("lock_screen")))
        return Section::LockScreenThemes;
    if (key == QLatin1String("prayer_small") || key == QLatin1String("prayer_large_b")
        || WidgetConfigFamily::isContent(key))
        return Section::FourThemes;
    return Section::TwoThemes;
}

} // namespace

QList<WidgetConfigSection> WidgetConfigSections::forKey(const QString &key)
{
    if (WidgetConfigFamily::isIos(key))
        return iosSections(key);

    QList<Section> sections;
    // prayer_small_d offers no theme and prayer_small_c no accent colour. The first therefore
    // opens with Ring Color, while the second goes from Appearance straight to the preview.
    if (key != QLatin1String("prayer_small_d"))
        sections << section(themeControl(key), QStringLiteral("Appearance"), QStringLiteral("palette_outlined"));
    if (!WidgetConfigFamily::isLockScreen(key) && key != QLatin1String("prayer_small_c")) {
        const bool ring = key == QLatin1String("prayer_small_d");
        sections << section(Section::Colors, ring ? QStringLiteral("Ring Color") : QStringLiteral("Accent Color"),
                            kColorLens);
    }
    // The ring's percentage switch flips showCountdown, the same option as the countdown switch of
    // prayer_large, so one flag means something different for each widget.
    if (key == QLatin1String("prayer_small_d")) {
        sections << section(Section::Switches, QStringLiteral("Ring Display"), QStringLiteral("donut_small_outlined"),
                            {{QStringLiteral("Show Percentage"),
                              QStringLiteral("Display time elapsed as a percentage inside the ring"),
                              QStringLiteral("showCountdown")}});
    } else if (key == QLatin1String("prayer_small")) {
        sections << section(Section::DisplayModes, QStringLiteral("Display Mode"),
                            QStringLiteral("view_agenda_outlined"));
    } else if (key == QLatin1String("prayer_large")) {
        sections << section(Section::Switches, QStringLiteral("Display Options"), kVisibility,
                            {{QStringLiteral("Show Countdown"), QStringLiteral("Display time remaining until next prayer"),
                              QStringLiteral("showCountdown")}});
    } else if (key == QLatin1String("prayer_large_b")) {
        sections << section(Section::HighlightStyles, QStringLiteral("Highlight Style"),
                            QStringLiteral("highlight_rounded"))
                 << section(Section::Switches, QStringLiteral("Prayer Display"), kVisibility,
                            {dimPastPrayers(),
                             {QStringLiteral("Show Hijri Date"), QStringLiteral("Display Islamic calendar date at the top"),
                              QStringLiteral("showHijriDate")}});
    } else if (key == QLatin1String("lock_screen_large")) {
        sections << section(Section::Layouts, QStringLiteral("Layout Style"),
                            QStringLiteral("dashboard_customize_outlined"));
    }
    // Lock screens were left out of the accent section above and get their text colour here
    // instead. For lock_screen_large the order is Appearance, Layout Style, Text Color, Preview.
    if (WidgetConfigFamily::isLockScreen(key))
        sections << section(Section::TextColors, QStringLiteral("Text Color"), QStringLiteral("format_color_text"));
    sections << preview(false);
    return sections;
}

namespace {

struct TypeEntry {
    QString name;
    QString icon;
};

const QHash<QString, TypeEntry> &types()
{
    // Built once, on the first call, and kept, so the returned reference stays valid. The names
    // serve only keys that the gallery does not list, but the icons are used for listed widgets
    // too.
    static const QHash<QString, TypeEntry> table{
        {QStringLiteral("ios_next_prayer"), {QStringLiteral("Next Prayer (Small)"), QStringLiteral("radio_button_checked_rounded")}},
        {QStringLiteral("ios_next_prayer_medium"), {QStringLiteral("Next Prayer (Medium)"), QStringLiteral("grid_view_rounded")}},
        {QStringLiteral("ios_all_prayers"), {QStringLiteral("Prayer Times"), QStringLiteral("format_list_bulleted_rounded")}},
        {QStringLiteral("ios_prayer_schedule"), {QStringLiteral("Prayer Schedule"), QStringLiteral("view_list_rounded")}},
        {QStringLiteral("prayer_small_c"), {QStringLiteral("Prayer Times (Bar)"), QStringLiteral("access_time_rounded")}},
        {QStringLiteral("prayer_small_d"), {QStringLiteral("Prayer Times (Ring)"), QStringLiteral("donut_small_outlined")}},
        {QStringLiteral("prayer_small"), {QStringLiteral("Small Prayer"), QStringLiteral("schedule")}},
        {QStringLiteral("prayer_large"), {QStringLiteral("Large Prayer"), QStringLiteral("view_agenda_outlined")}},
        {QStringLiteral("prayer_large_b"), {QStringLiteral("Large Prayer B"), QStringLiteral("dashboard_customize_rounded")}},
        {QStringLiteral("hijri_date"), {QStringLiteral("Hijri Date"), QStringLiteral("calendar_month_outlined")}},
        {QStringLiteral("ios_hijri_date"), {QStringLiteral("Hijri Date"), QStringLiteral("calendar_month_outlined")}},
        {QStringLiteral("ios_daily_dua"), {QStringLiteral("Daily Dua"), QStringLiteral("auto_stories_outlined")}},
        {QStringLiteral("ios_names_of_allah"), {QStringLiteral("99 Names of Allah"), QStringLiteral("star_outline")}},
        {QStringLiteral("daily_dua"), {QStringLiteral("Daily Dua"), QStringLiteral("auto_stories_outlined")}},
        {QStringLiteral("names_of_allah"), {QStringLiteral("99 Names"), QStringLiteral("star_outline")}},
        {QStringLiteral("lock_screen_large"), {QStringLiteral("Lock Screen Large"), QStringLiteral("screen_lock_portrait_outlined")}},
        {QStringLiteral("lock_screen_small"), {QStringLiteral("Lock Screen Small"), QStringLiteral("screen_lock_portrait_rounded")}},
    };
    return table;
}

} // namespace

QString WidgetConfigSections::typeName(const QString &key)
{
    // A widget the gallery lists is called here what the gallery calls it.
    for (const WidgetOption &option : defaultWidgetOptions()) {
        // Gallery ids are mapped to configuration keys before the comparison; if several entries
        // map to the same key, the first one gives the name.
        if (WidgetConfigKeys::forWidgetId(option.id) == key)
            return option.name;
    }
    // An unknown key yields the default entry, of which only the name is used, so its icon can
    // stay empty.
    return types().value(key, {QStringLiteral("Widget"), QString()}).name;
}

QString WidgetConfigSections::typeIcon(const QString &key)
{
    // The gallery is not asked for icons: a listed widget without a table entry shows
    // widgets_outlined, even though typeName finds its name.
    return types().value(key, {QString(), QStringLiteral("widgets_outlined")}).icon;
}
