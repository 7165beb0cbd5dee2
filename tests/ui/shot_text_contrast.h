#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>

#include "drawn_contrast.h"
#include "ui/core/color_math.h"

// Words that read too faintly on what is drawn under them in a shot.
struct ShotContrastProblem {
    QString who;
    double ratio = 0;
    double needed = 0;
    QColor text;
    QColor fill;
};

// Large text (24 px, or 18.67 px bold) needs 3:1; any other 4.5:1.
inline bool isLargeText(const QFont &font)
{
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4.0 / 3.0;
    return pixels >= 24 || (pixels >= 18.66 && font.weight() >= QFont::Bold);
}

// What lies under the words where the shot shows them: the colour most of
// the pixels of their box have (the glyphs' own pixels, and the edges
// blended into the fill, are fewer). Invalid where no pixel of the box is in
// the shot.
inline QColor fillUnderWords(const QImage &shot, const QRect &box, const QColor &ownColor)
{
    QHash<QRgb, int> counts;
    const QRect inside = box & shot.rect();
    const QRgb own = ownColor.rgb();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y) | 0xFF000000u;
            if (pixel != own)
                ++counts[pixel];
        }
    }
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most || (it.value() == most && it.key() < best)) {
            best = it.key();
            most = it.value();
        }
    }
    return most > 0 ? QColor::fromRgb(best) : QColor();
}

// The name of the text or of the nearest named item above it, and its words.
inline QString shotContrastWho(const QQuickItem *text)
{
    QString name = text->objectName();
    for (const QQuickItem *above = text->parentItem(); name.isEmpty() && above; above = above->parentItem())
        name = above->objectName().isEmpty() ? QString() : above->objectName() + QStringLiteral(" > text");
    QString words = text->property("text").toString().simplified();
    if (words.size() > 40)
        words = words.left(39) + QChar(0x2026);
    return (name.isEmpty() ? QStringLiteral("text") : name) + QStringLiteral(" \"") + words + QLatin1Char('"');
}

// Every shown text below the root, read against the shot of the window it is
// in (taken at rest, the theme as it is now): its colour, at its opacity, on
// the fill under it must reach 4.5:1, or 3:1 for large text. Left out: texts
// that `skip` names (an icon font's glyphs, a watermark), disabled ones, and
// texts hidden, transparent or wholly clipped. Fixed colours and palette
// colours are judged alike: only what is drawn counts.
inline QList<ShotContrastProblem> shotContrastProblems(QQuickItem *root, const QImage &shot,
                                                       const std::function<bool(const QQuickItem *)> &skip)
{
    QList<ShotContrastProblem> problems;
    const double scale = root->window() ? root->window()->effectiveDevicePixelRatio() : 1.0;
    const auto walk = [&](const auto &self, QQuickItem *item) -> void {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        const bool isText = item->inherits("QQuickText") || item->inherits("QQuickTextInput")
                            || item->inherits("QQuickTextEdit");
        if (isText && item->isEnabled() && !item->property("text").toString().trimmed().isEmpty()
            && !(skip && skip(item))) {
            QRectF words = item->mapRectToScene(item->boundingRect());
            for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
                if (above->clip())
                    words &= above->mapRectToScene(QRectF(0, 0, above->width(), above->height()));
            }
            const QRect box(int(std::floor(words.left() * scale)), int(std::floor(words.top() * scale)),
                            int(std::ceil(words.width() * scale)), int(std::ceil(words.height() * scale)));
            const QColor own = item->property("color").value<QColor>();
            const QColor fill = box.width() > 1 && box.height() > 1 ? fillUnderWords(shot, box, own) : QColor();
            if (fill.isValid()) {
                const double ratio = drawnContrast(item, fill);
                const double needed = isLargeText(item->property("font").value<QFont>()) ? 3.0
                                                                                          : ColorMath::kReadableContrast;
                if (ratio < needed)
                    problems.append({shotContrastWho(item), ratio, needed, drawnTextColor(item, fill), fill});
            }
        }
        for (QQuickItem *child : item->childItems())
            self(self, child);
    };
    walk(walk, root);
    return problems;
}

inline std::string describeShotContrastProblems(const QList<ShotContrastProblem> &problems)
{
    QString lines;
    for (const ShotContrastProblem &problem : problems) {
        lines += QStringLiteral("  %1 reads %2:1 (needs %3:1): %4 on %5\n")
                     .arg(problem.who)
                     .arg(problem.ratio, 0, 'f', 2)
                     .arg(problem.needed, 0, 'f', 1)
                     .arg(problem.text.name(), problem.fill.name());
    }
    return lines.toStdString();
}
