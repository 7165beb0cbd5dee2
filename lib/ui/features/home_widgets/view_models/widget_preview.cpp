/*
 * Turns a configuration key and option values into a finished drawing description. The key picks a
 * builder from a table, and the builder fills a WidgetPreview with the help of the small text,
 * colour and size functions at the end. The colour lookups translate stored ids into drawn
 * colours, with a fallback for ids they do not know. Apart from the constant tables no state is
 * kept, so equal inputs give equal previews as long as the application font stays the same.
 */
#include "ui/features/home_widgets/view_models/widget_preview.h"

#include <QGuiApplication>

#include <functional>

#include "ui/core/app_fonts.h"

namespace {

using Builder = std::function<WidgetPreview(const WidgetConfigValues &)>;

// Adapts a builder that takes no options to the Builder signature, so that both kinds fit in one
// table. The builder is a template argument, which gives each one its own plain function and needs
// no capture.
template <WidgetPreview (*make)()>
WidgetPreview fixed(const WidgetConfigValues &)
{
    return make();
}

} // namespace

WidgetPreview WidgetPreview::forKey(const QString &key, const WidgetConfigValues &values)
{
    // A new design needs an entry here: a key that is not found gives a default WidgetPreview,
    // whose design is None and whose size is 0 by 0.
    static const QMap<QString, Builder> builders{
        {QStringLiteral("prayer_small_c"), fixed<WidgetPreviews::bar>},
        {QStringLiteral("prayer_small_d"), WidgetPreviews::ring},
        {QStringLiteral("prayer_small"), WidgetPreviews::split},
        {QStringLiteral("prayer_large"), fixed<WidgetPreviews::large>},
        {QStringLiteral("prayer_large_b"), WidgetPreviews::largeB},
        {QStringLiteral("hijri_date"), fixed<WidgetPreviews::hijriDate>},
        {QStringLiteral("daily_dua"), fixed<WidgetPreviews::dailyDua>},
        {QStringLiteral("names_of_allah"), fixed<WidgetPreviews::names>},
        {QStringLiteral("lock_screen_large"), WidgetPreviews::largeLock},
        {QStringLiteral("lock_screen_small"), WidgetPreviews::smallLock},
    };
    const auto builder = builders.constFind(key);
    return builder == builders.constEnd() ? WidgetPreview() : (*builder)(values);
}

QColor WidgetPreview::accentColor(const QString &id)
{
    static const QMap<QString, QRgb> table{{QStringLiteral("brown"), 0xFF8B7355},
                                           {QStringLiteral("blue"), 0xFF3498DB},
                                           {QStringLiteral("green"), 0xFF27AE60},
                                           {QStringLiteral("purple"), 0xFF8E44AD},
                                           {QStringLiteral("orange"), 0xFFE67E22}};
    return QColor::fromRgba(table.value(id, 0xFF8B7355));
}

QColor WidgetPreview::largeAccentColor(const QString &id)
{
    static const QMap<QString, QRgb> table{{QStringLiteral("brown"), 0xFF8B7355},
                                           {QStringLiteral("blue"), 0xFF3498DB},
                                           {QStringLiteral("green"), 0xFF4CAF50},
                                           {QStringLiteral("purple"), 0xFF8E44AD},
                                           {QStringLiteral("orange"), 0xFFE67E22}};
    return QColor::fromRgba(table.value(id, 0xFF4CAF50));
}

QColor WidgetPreview::lockTextColor(const QString &id)
{
    // White has no entry because the fallback below already gives it.
    static const QMap<QString, QRgb> table{{QStringLiteral("black"), 0xFF000000},
                                           {QStringLiteral("gold"), 0xFFFFD700},
                                           {QStringLiteral("green"), 0xFF4CAF50}};
    return QColor::fromRgba(table.value(id, 0xFFFFFFFF));
}

// The opacity must lie between 0 and 1; Qt returns an invalid colour for an alpha outside that
// range.
QColor WidgetPreview::onWorld(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

QStringList WidgetPreview::shownTexts() const
{
    // QMap iterates by sorted key, so the role order is alphabetical: the Hijri date gives day,
    // gregorian, label, month, year. The cells follow in list order, name before time. The ghost
    // word is not included.
    QStringList shown;
    for (const PreviewText &part : texts) {
        if (part.visible)
            shown << part.text;
    }
    for (const PreviewCell &cell : cells) {
        for (const PreviewText *part : {&cell.name, &cell.time}) {
            if (part->visible)
                shown << part->text;
        }
    }
    return shown;
}

namespace WidgetPreviews {

AppTextStyle poppins(int weight, qreal size, qreal height, std::optional<qreal> letterSpacing)
{
    return AppTextStyle::make(AppFonts::poppins(), weight, size, height, letterSpacing);
}

AppTextStyle reemKufi(qreal size) { return AppTextStyle::make(AppFonts::reemKufi(), 700, size); }

AppTextStyle amiri(qreal size) { return AppTextStyle::make(AppFonts::amiri(), 700, size); }

// The family is read at each call, so a preview built after the application font changes uses the
// new one.
AppTextStyle plain(int weight, qreal size, std::optional<qreal> letterSpacing)
{
    return AppTextStyle::make(QGuiApplication::font().family(), weight, size, 0, letterSpacing);
}

PreviewText text(const QString &words, const AppTextStyle &style, const QColor &color, bool visible)
{
    return PreviewText{words, style, color, visible};
}

// Works on its own copy and multiplies the alpha that is already there: a colour at 0.5 faded by
// 0.6 ends at 0.3, and an opaque one at 0.6.
QColor faded(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Sets the frame and leaves the other fields at their defaults for the builder to fill. kFullWidth
// and kRowsHeight pass through unchanged, to be resolved where the preview is drawn.
WidgetPreview sized(WidgetPreviewDesign::Value design, WidgetPreviewBackground::Value background, qreal width,
                    qreal height, qreal radius)
{
    WidgetPreview preview;
    preview.design = design;
    preview.background = background;
    preview.width = width;
    preview.height = height;
    preview.radius = radius;
    return preview;
}

} // namespace WidgetPreviews
