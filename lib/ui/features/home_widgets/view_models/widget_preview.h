#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

#include <optional>

#include "ui/features/home_widgets/view_models/widget_config_values.h"
#include "ui/features/home_widgets/view_models/widget_preview_parts.h"

// The drawing that the configuration page shows of one widget: a fixed
// picture of constant sample data (next prayer Asr, a countdown, a few
// times) that only the widget's option values change. Nothing here reads
// the clock, a store or the theme, so the user sees exactly what each
// choice does.
struct WidgetPreview {
    // Stands for the width of the card the preview sits in.
    static constexpr qreal kFullWidth = -1;
    // Stands for the height of the preview's own rows.
    static constexpr qreal kRowsHeight = -1;

    WidgetPreviewDesign::Value design = WidgetPreviewDesign::None;
    SplitPreviewLayout::Value splitLayout = SplitPreviewLayout::TimeOnly;
    WidgetPreviewBackground::Value background = WidgetPreviewBackground::None;
    qreal width = 0;
    qreal height = 0;
    qreal radius = 0;

    // The very large faint word behind the text, partly outside the
    // drawing: its box's right edge ghostOffset.x beyond the right edge,
    // and its top ghostOffset.y above the top (ghostAtBottom false) or its
    // bottom that far below the bottom.
    PreviewText ghost;
    bool ghostAtBottom = false;
    QPointF ghostOffset;

    // Every text the design lays out, by role; a text the options hide is
    // here, not visible.
    QMap<QString, PreviewText> texts;
    // The design's prayers in a row (or list), in order.
    QList<PreviewCell> cells;
    // The accent of the shapes (the ring's arc, the "NEXT" pill, the dots).
    QColor accent;
    // A divider or rule, or the ring's track.
    QColor rule;
    // The ring's filled share.
    qreal ringValue = 0;

    // The preview of a configuration key, compared exactly.
    static WidgetPreview forKey(const QString &key, const WidgetConfigValues &values);

    // The accent of the small prayer designs by colour id (brown for any
    // other id) and that of the large B design (green for any other id):
    // the two tables differ in green and in their fallback.
    static QColor accentColor(const QString &id);
    static QColor largeAccentColor(const QString &id);
    // The lock-screen text colour by id (white for any other id).
    static QColor lockTextColor(const QString &id);
    // White at an opacity: the text colour on the preview's dark backgrounds.
    static QColor onWorld(qreal opacity);

    // The visible texts in role order, for a quick look at what is drawn.
    QStringList shownTexts() const;

    bool operator==(const WidgetPreview &) const = default;
};

// The builders of each design, one per key.
namespace WidgetPreviews {
WidgetPreview split(const WidgetConfigValues &values);
WidgetPreview bar();
WidgetPreview ring(const WidgetConfigValues &values);
WidgetPreview large();
WidgetPreview largeB(const WidgetConfigValues &values);
WidgetPreview hijriDate();
WidgetPreview dailyDua();
WidgetPreview names();
WidgetPreview smallLock(const WidgetConfigValues &values);
WidgetPreview largeLock(const WidgetConfigValues &values);

// Text styles of the previews: Latin in Poppins, Arabic names in Reem Kufi
// bold, the du'a line in Amiri bold, the lock screens in the default face.
AppTextStyle poppins(int weight, qreal size, qreal height = 0, std::optional<qreal> letterSpacing = std::nullopt);
AppTextStyle reemKufi(qreal size);
AppTextStyle amiri(qreal size);
AppTextStyle plain(int weight, qreal size, std::optional<qreal> letterSpacing = std::nullopt);
PreviewText text(const QString &words, const AppTextStyle &style, const QColor &color, bool visible = true);
// The colour with its opacity scaled.
QColor faded(QColor color, qreal opacity);
WidgetPreview sized(WidgetPreviewDesign::Value design, WidgetPreviewBackground::Value background, qreal width,
                    qreal height, qreal radius);
} // namespace WidgetPreviews
