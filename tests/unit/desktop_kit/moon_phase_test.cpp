#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "ui/features/desktop/views/kit/moon_phase.h"

namespace {

struct LitShare {
    double whole = 0;
    double left = 0;
    double right = 0;
};

// The share of the disc's pixels painted in the lit colour.
LitShare litShare(qint64 day)
{
    constexpr int side = 200;
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    MoonPainter painter;
    painter.day = day;
    painter.shadowColor = MoonPainter::shadowFor(true);
    painter.litColor = MoonPainter::litFor(true);
    {
        QPainter p(&image);
        painter.paint(p, QSizeF(side, side));
    }
    const QColor lit = painter.litColor;
    int disc = 0, litLeft = 0, litRight = 0, discLeft = 0, discRight = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
            if (dx * dx + dy * dy > (side / 2.0 - 2) * (side / 2.0 - 2))
                continue;
            const QColor c = image.pixelColor(x, y);
            const bool isLit = std::abs(c.red() - lit.red()) + std::abs(c.green() - lit.green()) +
                                   std::abs(c.blue() - lit.blue()) < 30;
            ++disc;
            (dx < 0 ? discLeft : discRight)++;
            if (isLit)
                (dx < 0 ? litLeft : litRight)++;
        }
    }
    return {double(litLeft + litRight) / disc, double(litLeft) / discLeft, double(litRight) / discRight};
}

} // namespace

TEST(MoonPhase, TheLitShareFollowsTheDayOfTheMonth)
{
    // Day 15 is nearly full; the sliver left in shadow is on the left, as
    // the waxing gibbous days before it show plainly.
    const LitShare full = litShare(15);
    EXPECT_GT(full.whole, 0.97);
    EXPECT_GE(full.right, full.left);
    const LitShare waxing = litShare(12);
    EXPECT_GT(waxing.right, 0.99);
    EXPECT_LT(waxing.left, 0.9);

    const LitShare waning = litShare(16);
    EXPECT_GT(waning.whole, 0.9);
    EXPECT_GT(waning.left, 0.99);
    EXPECT_GT(waning.left, waning.right);

    for (const qint64 day : {1, 29}) {
        SCOPED_TRACE(day);
        EXPECT_LT(litShare(day).whole, 0.03);
    }
    // The first days of the month are a crescent on the right.
    const LitShare crescent = litShare(4);
    EXPECT_GT(crescent.whole, 0.05);
    EXPECT_LT(crescent.whole, 0.5);
    EXPECT_LT(crescent.left, 0.01);
    // A quarter moon is about half lit.
    EXPECT_NEAR(litShare(22).whole, 0.5, 0.1);
}

TEST(MoonPhase, RepaintsOnlyWhenTheDayOrAColourChanges)
{
    MoonPainter a;
    a.day = 8;
    a.shadowColor = MoonPainter::shadowFor(false);
    a.litColor = MoonPainter::litFor(false);
    MoonPainter b = a;
    EXPECT_FALSE(b.shouldRepaint(a));
    b.day = 9;
    EXPECT_TRUE(b.shouldRepaint(a));
    b = a;
    b.litColor = MoonPainter::litFor(true);
    EXPECT_TRUE(b.shouldRepaint(a));
}
