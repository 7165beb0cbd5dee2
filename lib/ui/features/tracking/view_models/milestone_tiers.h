#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// The days-since-install milestones the home screen celebrates, each with
// its own small sky.
struct MilestoneTier {
    QString title;
    QString arabic;
    // Top, middle, bottom.
    QList<QColor> sky;
};

namespace milestones {

// 3, 7, 14, ... 1000, ascending.
const QList<int> &all();
// The highest milestone not above days; none below the first.
std::optional<int> forDays(int days);
// The tier of a milestone from all(); the first tier for any other value.
MilestoneTier tier(int milestone);

struct Star {
    double x = 0;
    double y = 0;
    double radius = 0;
    double opacity = 0;
};
// Forty stars in the upper 80 % of the area, the same on every call: the
// generator always starts from one seed.
QList<Star> stars(QSizeF area);

} // namespace milestones
