/*
 * Builds the lists of choices that the configuration selectors offer. Two local helpers fill the
 * records, one for choices with an icon and one for colour choices. The lists are made on the
 * first call and then shared by reference for the rest of the run, except the display modes, which
 * are built anew and returned by value because one of their ids depends on the platform flag. The
 * functions share no state and can be called in any order.
 */
#include "ui/features/home_widgets/view_models/widget_config_tables.h"

namespace {

// Both colours stay invalid here, which marks the option as one without a swatch. Without a
// description argument the description is empty.
WidgetConfigOption choice(const char *id, const char *label, const char *icon, const char *description = "")
{
    return {QString::fromUtf8(id), QString::fromUtf8(label), QString::fromUtf8(description), QString::fromUtf8(icon),
            QColor(), QColor()};
}

// A background of 0 means none and leaves sampleBackground invalid, so a black sample must be
// given with its alpha, as 0xFF000000.
WidgetConfigOption swatch(const char *id, const char *label, QRgb color, QRgb background = 0)
{
    return {QString::fromUtf8(id), QString::fromUtf8(label), QString(), QString(), QColor::fromRgba(color),
            background ? QColor::fromRgba(background) : QColor()};
}

} // namespace

const QList<WidgetConfigOption> &WidgetConfigTables::twoThemes()
{
    static const QList<WidgetConfigOption> table{
        choice("light", "Light", "light_mode_outlined"),
        choice("dark", "Dark", "dark_mode_outlined"),
    };
    return table;
}

const QList<WidgetConfigOption> &WidgetConfigTables::fourThemes()
{
    static const QList<WidgetConfigOption> table{
        choice("light", "Light", "light_mode_outlined", "Clean white background"),
        choice("dark", "Dark", "dark_mode_outlined", "Sleek dark background"),
        choice("glass_light", "Glass Light", "blur_on", "Frosted glass light"),
        choice("glass_dark", "Glass Dark", "blur_circular", "Frosted glass dark"),
    };
    return table;
}

const QList<WidgetConfigOption> &WidgetConfigTables::lockScreenThemes()
{
    static const QList<WidgetConfigOption> table{
        choice("transparent", "Transparent", "visibility_off_outlined", "No background, seamless look"),
        choice("glass", "Glass", "blur_on", "Frosted glass effect"),
    };
    return table;
}

// WidgetPreview looks these ids up in its own accent tables, and an id missing there is drawn in
// their fallback, so an id renamed here has to be renamed there too.
const QList<WidgetConfigOption> &WidgetConfigTables::colors()
{
    static const QList<WidgetConfigOption> table{
        swatch("white", "White", 0xFFFFFFFF),  swatch("brown", "Brown", 0xFF8B7355),
        swatch("blue", "Blue", 0xFF3498DB),    swatch("green", "Green", 0xFF27AE60),
        swatch("purple", "Purple", 0xFF8E44AD), swatch("orange", "Orange", 0xFFE67E22),
    };
    return table;
}

const QList<WidgetConfigOption> &WidgetConfigTables::textColors()
{
    // The second colour is chosen to contrast with the text: white and gold are sampled on black,
    // black and green on white.
    static const QList<WidgetConfigOption> table{
        swatch("white", "White", 0xFFFFFFFF, 0xFF000000),
        swatch("black", "Black", 0xFF000000, 0xFFFFFFFF),
        swatch("gold", "Gold", 0xFFFFD700, 0xFF000000),
        swatch("green", "Green", 0xFF4CAF50, 0xFFFFFFFF),
    };
    return table;
}

const QList<WidgetConfigOption> &WidgetConfigTables::layouts()
{
    static const QList<WidgetConfigOption> table{
        choice("vertical", "Vertical List", "view_list_rounded"),
        choice("horizontal", "Horizontal Row", "view_week_outlined"),
    };
    return table;
}

const QList<WidgetConfigOption> &WidgetConfigTables::highlightStyles()
{
    static const QList<WidgetConfigOption> table{
        choice("pill", "Pill", "rounded_corner_rounded", "Rounded background highlight"),
        choice("text", "Text", "format_color_text_rounded", "Color accent on text only"),
    };
    return table;
}

QList<WidgetConfigOption> WidgetConfigTables::displayModes(bool ios)
{
    // Not static, since a static list would keep the ids of whichever platform asked first: with
    // ios true the ids are time, both, countdown_only, otherwise time, countdown, countdown_only.
    QList<WidgetConfigOption> table{
        choice("time", "Time Only", "access_time"),
        choice(ios ? "both" : "countdown", "Time + Countdown", "timer_outlined"),
        choice("countdown_only", "Countdown Only", "hourglass_empty"),
    };
    return table;
}
