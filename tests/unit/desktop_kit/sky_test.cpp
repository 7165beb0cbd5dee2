#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/features/desktop/view_models/today_layout.h"
#include "ui/features/desktop/views/sky/sky_painters.h"
#include "ui/features/desktop/views/sky/sky_picture_cache.h"
#include "ui/core/sky/sky_scene.h"
#include "ui/core/frosted_glass.h"
#include "ui/core/picture_node.h"
#include "utils/gaussian_blur.h"

namespace {

SkyScene withStars(double stars)
{
    SkyScene scene = skySceneFor("Asr");
    scene.stars = stars;
    return scene;
}

qint64 totalAlpha(const QImage &image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

// The texts over the Today hero at their widest: the next prayer's block as
// wide as its column, a line of facts at the bottom and the countdown panel,
// centred at the right.
QList<QRectF> heroTexts(QSizeF size, double panelHeight)
{
    const TodayHeroLayout layout = TodayLayout::hero(size.width(), size.height());
    const QRectF content(layout.leftInset, layout.topInset, size.width() - layout.leftInset - layout.rightInset,
                         size.height() - layout.topInset - layout.bottomInset);
    const double column = content.width() - 24 - layout.countdownWidth;
    const double details = 32 + 22 + 16 + layout.nameSize * 1.05 + 20;
    const double panel = std::min(panelHeight, content.height());
    return {QRectF(content.left(), content.top(), column, details),
            QRectF(content.left(), content.bottom() - 24, column, 24),
            QRectF(content.right() - layout.countdownWidth, content.center().y() - panel / 2, layout.countdownWidth,
                   panel)};
}

} // namespace

TEST(SkyScenes, TheLookupIsExactAndEverythingElseIsIsha)
{
    for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"})
        EXPECT_EQ(skySceneFor(name).name, name);
    for (const char *name : {"fajr", "Jummah", "Sunrise", "", "ISHA", "Dhuhr "})
        EXPECT_EQ(skySceneFor(name).name, "Isha") << name;
    EXPECT_EQ(skySceneFor("Maghrib").colors.constLast(), QColor(0xFFE8934Cu));
}

TEST(SkyScenes, OnlyTheDhuhrAndAsrHorizonsAreLight)
{
    for (const SkyScene &scene : skyScenes())
        EXPECT_EQ(skyHorizonIsLight(scene), scene.name == "Dhuhr" || scene.name == "Asr") << scene.name.toStdString();
}

TEST(LivingSky, CloudsOnlyWithoutStarsAndNeitherForAFaintSky)
{
    const struct {
        double stars;
        bool clouds, stars_;
    } rows[] = {{0.0, true, false}, {0.005, false, false}, {0.01, false, false}, {0.011, false, true},
                {0.25, false, true}, {1.0, false, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.stars);
        const SkyScene scene = withStars(row.stars);
        EXPECT_EQ(LivingSkyGeometry::hasClouds(scene), row.clouds);
        EXPECT_EQ(LivingSkyGeometry::hasStars(scene), row.stars_);
        EXPECT_EQ(LivingSkyGeometry::stars(scene, {800, 400}).size(), row.stars_ ? 40 : 0);
        EXPECT_EQ(SkyLayerGeometry::stars(scene, {800, 400}).size(), row.stars_ ? 46 : 0);
    }
    for (const SkyScene &scene : skyScenes())
        EXPECT_EQ(LivingSkyGeometry::hasClouds(scene), scene.name == "Dhuhr" || scene.name == "Asr");
}

TEST(LivingSky, TheOrbStandsWhereItsRulesPutIt)
{
    const QSizeF size(1200, 520);
    // An explicit alignment ignores the scene and the reserve.
    for (const SkyScene &scene : skyScenes()) {
        for (const double reserve : {0.0, 340.0}) {
            const QPointF at = LivingSkyGeometry::orbCentre(scene, size, reserve, QPointF(-0.5, 0.42));
            EXPECT_DOUBLE_EQ(at.x(), 300);
            EXPECT_DOUBLE_EQ(at.y(), 0.71 * 520);
        }
    }
    // Low orbs keep to 56–64 % of the width whatever the reserve.
    for (const char *name : {"Fajr", "Maghrib"}) {
        for (const double reserve : {0.0, 340.0, 900.0}) {
            const double x = LivingSkyGeometry::orbCentre(skySceneFor(name), size, reserve, std::nullopt).x();
            EXPECT_GE(x, 0.56 * 1200) << name;
            EXPECT_LE(x, 0.64 * 1200) << name;
        }
    }
    // A high orb keeps out of the reserve.
    const SkyScene isha = skySceneFor("Isha");
    EXPECT_DOUBLE_EQ(LivingSkyGeometry::orbCentre(isha, size, 0, std::nullopt).x(), 1200 * (0.55 * 0.36 + 0.5));
    EXPECT_DOUBLE_EQ(LivingSkyGeometry::orbCentre(isha, size, 340, std::nullopt).x(), 860 * (0.55 * 0.36 + 0.5));
    EXPECT_DOUBLE_EQ(LivingSkyGeometry::orbCentre(isha, size, 340, std::nullopt).y(), 520 * 0.25);
}

TEST(LivingSky, TheOrbKeepsOffTheHerosTexts)
{
    // Hero widths from a 940-wide window's to 1600, at the heights the page
    // gives it, with the countdown panel of the smallest and of the largest text.
    for (const SkyScene &scene : skyScenes()) {
        for (double width = 652; width <= 1600; width += 8) {
            for (const double height : {260.0, 300.0, 340.0, 420.0, 560.0}) {
                for (const double panel : {190.0, 240.0}) {
                    const QSizeF size(width, height);
                    const QList<QRectF> texts = heroTexts(size, panel);
                    const QPointF at = LivingSkyGeometry::orbCentre(scene, size, 340, std::nullopt, texts);
                    const QRectF orb = LivingSkyGeometry::orbRect(at, size);
                    const std::string where = scene.name.toStdString() + " " + std::to_string(int(width)) + "x" +
                                              std::to_string(int(height)) + " panel " + std::to_string(int(panel));
                    for (const QRectF &text : texts)
                        ASSERT_FALSE(orb.intersects(text)) << where;
                    // Moved right, up or both, never past the right edge.
                    const QPointF formula = LivingSkyGeometry::orbCentre(scene, size, 340, std::nullopt);
                    ASSERT_GE(at.x(), formula.x()) << where;
                    ASSERT_LE(at.y(), formula.y()) << where;
                    ASSERT_LE(orb.right(), width) << where;
                    // With the default text from a 300-high hero on, it finds a place in sight.
                    if (panel == 190 && height >= 300) {
                        ASSERT_GE(at.y(), 0) << where;
                    }
                }
            }
        }
    }

    // Where the formula's place is clear, the orb stays there.
    const QSizeF size(1200, 520);
    const SkyScene isha = skySceneFor("Isha");
    const QPointF formula = LivingSkyGeometry::orbCentre(isha, size, 340, std::nullopt);
    const QList<QRectF> far = {QRectF(0, 400, 100, 100)};
    EXPECT_EQ(LivingSkyGeometry::orbCentre(isha, size, 340, std::nullopt, far), formula);
    // With text everywhere the orb rises above all of it.
    const QList<QRectF> everywhere = {QRectF(0, 20, 1200, 500)};
    const QPointF risen = LivingSkyGeometry::orbCentre(isha, size, 340, std::nullopt, everywhere);
    EXPECT_LE(LivingSkyGeometry::orbRect(risen, size).bottom(), 20 - LivingSkyGeometry::kOrbClearance);
}

TEST(LivingSky, OrbAndSilhouetteStopGrowingOnTallCanvases)
{
    const struct {
        double height, radius, silhouette;
    } rows[] = {{200, 24, 68}, {383.33, 46, 130}, {520, 46, 130}, {2000, 46, 130}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.height);
        const QSizeF size(1000, row.height);
        EXPECT_NEAR(LivingSkyGeometry::orbRadius(size), row.radius, 0.01);
        EXPECT_NEAR(LivingSkyGeometry::silhouetteScale(size) * 110, row.silhouette, 0.01);
        // The box's base line sits one unit below the bottom, its right edge
        // 2.5 % in from the right.
        const QTransform t = LivingSkyGeometry::silhouetteTransform(size);
        EXPECT_NEAR(t.map(QPointF(300, 110)).x(), 1000 - 25, 1e-9);
        EXPECT_NEAR(t.map(QPointF(300, 110)).y(), row.height + 1, 1e-9);
    }
}

TEST(Skies, TheCrescentCutSitsUpAndToTheRightInBothPainters)
{
    const SkyScene isha = skySceneFor("Isha");
    const QPointF centre(500, 200);
    const SkyDisc living = LivingSkyGeometry::crescentCut(isha, centre, 40);
    const SkyDisc plain = SkyLayerGeometry::crescentCut(isha, centre);
    for (const SkyDisc &cut : {living, plain}) {
        EXPECT_GT(cut.centre.x(), centre.x());
        EXPECT_LT(cut.centre.y(), centre.y());
    }
    EXPECT_DOUBLE_EQ(living.radius, 0.86 * 40);
    EXPECT_EQ(plain.color, isha.colors[1]);

    // In the picture: the moon's upper right shows the sky colour again, its
    // lower left stays lit.
    LivingSkyPainter painter;
    painter.scene = isha;
    painter.orbAlignment = QPointF(0, 0);
    const QImage image = SkyRenderer::livingSky(painter, QSize(400, 400), 1, 28);
    const double r = LivingSkyGeometry::orbRadius({400, 400});
    const QColor upperRight = image.pixelColor(QPoint(int(200 + 0.6 * r), int(200 - 0.6 * r)));
    const QColor lowerLeft = image.pixelColor(QPoint(int(200 - 0.6 * r), int(200 + 0.6 * r)));
    EXPECT_LT(upperRight.lightness(), 90);
    EXPECT_GT(lowerLeft.lightness(), 180);
}

TEST(Skies, TwoPaintsAreIdenticalAndTheCacheRendersOnce)
{
    for (const SkyScene &scene : skyScenes()) {
        SCOPED_TRACE(scene.name.toStdString());
        LivingSkyPainter living;
        living.scene = scene;
        living.orbReserve = 340;
        EXPECT_EQ(SkyRenderer::livingSky(living, {600, 260}, 1, 28), SkyRenderer::livingSky(living, {600, 260}, 1, 28));
        SkyPainter plain;
        plain.scene = scene;
        EXPECT_EQ(SkyRenderer::skyLayer(plain, {300, 400}, 2), SkyRenderer::skyLayer(plain, {300, 400}, 2));
    }

    LivingSkyPicture picture;
    LivingSkyPainter painter;
    painter.scene = skySceneFor("Dhuhr");
    const qint64 first = picture.image(painter, {300, 200}, 1, 28).cacheKey();
    EXPECT_EQ(picture.image(painter, {300, 200}, 1, 28).cacheKey(), first);
    painter.orbReserve = 100;
    const qint64 second = picture.image(painter, {300, 200}, 1, 28).cacheKey();
    EXPECT_NE(second, first);
    // Text that leaves the orb where it is needs no new picture; text that moves it does.
    painter.keepClear = {QRectF(0, 180, 10, 10)};
    EXPECT_EQ(picture.image(painter, {300, 200}, 1, 28).cacheKey(), second);
    painter.keepClear = {QRectF(0, 0, 300, 200)};
    EXPECT_NE(picture.image(painter, {300, 200}, 1, 28).cacheKey(), second);
}

TEST(Skies, TheRepaintTestsLookAtTheirOwnInputs)
{
    LivingSkyPainter a;
    a.scene = skySceneFor("Fajr");
    LivingSkyPainter b = a;
    EXPECT_FALSE(b.shouldRepaint(a));
    b.orbAlignment = QPointF(-0.5, 0.42);
    EXPECT_TRUE(b.shouldRepaint(a));
    b = a;
    b.scene = skySceneFor("Maghrib");
    EXPECT_TRUE(b.shouldRepaint(a));

    SkyPainter c;
    c.scene = skySceneFor("Isha");
    SkyPainter d = c;
    d.scene.colors[0] = Qt::red;
    EXPECT_FALSE(d.shouldRepaint(c));
    d.scene.arcProgress = 0.5;
    EXPECT_TRUE(d.shouldRepaint(c));
}

TEST(Skies, TheOrbOfThePlainSkyFollowsTheArc)
{
    const QSizeF size(1000, 600);
    SkyScene scene = skySceneFor("Dhuhr");
    const struct {
        double progress;
        QPointF at;
    } rows[] = {{0, {-20, 528}}, {-1, {-20, 528}}, {1, {1020, 528}}, {2, {1020, 528}}, {0.5, {500, 0.53 * 600 / 1.0}}};
    for (const auto &row : rows) {
        scene.arcProgress = row.progress;
        const QPointF at = SkyLayerGeometry::orbCentre(scene, size);
        EXPECT_NEAR(at.x(), row.at.x(), 1e-9) << row.progress;
        EXPECT_NEAR(at.y(), row.at.y(), 1e-9) << row.progress;
    }
}

TEST(GaussianBlur, KeepsTheTotalAlphaAndSpreadsIt)
{
    for (const double sigma : {1.5, 10.0, 26.0}) {
        SCOPED_TRACE(sigma);
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 180));
            p.drawEllipse(QPointF(200, 200), 60, 30);
        }
        const qint64 before = totalAlpha(image);
        const int centre = qAlpha(image.pixel(200, 200));
        GaussianBlur::blur(image, sigma);
        EXPECT_NEAR(double(totalAlpha(image)), double(before), 0.01 * before);
        // Soft outside the shape, no stronger than before inside it.
        EXPECT_GT(qAlpha(image.pixel(200, 200 - 30 - int(sigma))), 0);
        EXPECT_LE(qAlpha(image.pixel(200, 200)), centre);
    }
    int widths[3];
    GaussianBlur::boxWidths(26, widths);
    double variance = 0;
    for (const int w : widths) {
        EXPECT_EQ(w % 2, 1);
        variance += (w * w - 1) / 12.0;
    }
    EXPECT_NEAR(std::sqrt(variance), 26, 1.0);
}

// A wide blur is worked out on a shrunk picture: just past each step up in
// shrinking it must look like the blur just below the step, worked out at
// full size (a shifted, darkened or blocky result shows here), edges and
// corners of the picture included.
TEST(GaussianBlur, AShrunkWideBlurLooksLikeTheFullSizeOne)
{
    QImage scene(301, 203, QImage::Format_ARGB32_Premultiplied);
    scene.fill(Qt::transparent);
    {
        QPainter p(&scene);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 200, 230));
        p.drawRoundedRect(QRectF(20, 30, 180, 90), 14, 14);
        p.setBrush(QColor(250, 200, 120, 160));
        p.drawEllipse(QPointF(230, 150), 50, 40);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0, 0, 12, 203));
    }
    for (const double step : {8.0, 16.0}) {
        SCOPED_TRACE(step);
        QImage full = scene.copy();
        GaussianBlur::blur(full, step - 0.01);
        QImage shrunk = scene.copy();
        GaussianBlur::blur(shrunk, step);
        int worst = 0;
        for (int y = 0; y < scene.height(); ++y) {
            for (int x = 0; x < scene.width(); ++x) {
                const QRgb a = full.pixel(x, y);
                const QRgb b = shrunk.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        }
        // Within 3% of full scale; it is largest at the picture's corners.
        EXPECT_LE(worst, 8);
    }
}

// The glass blurs a shrunk crop of the sky and grows back only its own
// area: it must look like the whole crop blurred and cut (a shifted,
// darkened or blocky result shows here), within a few levels, as the glass
// shrinks a step sooner than a bare blur; where the area meets the sky's
// edge, the last pixels may differ as much as a shrunk blur's corners do.
TEST(FrostedGlass, TheCropLooksLikeTheWholeCropBlurredAndCut)
{
    QImage sky(420, 260, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&sky);
        QLinearGradient gradient(0, 0, 0, 260);
        gradient.setColorAt(0, QColor(20, 60, 140));
        gradient.setColorAt(1, QColor(230, 170, 120));
        p.fillRect(sky.rect(), gradient);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(200, 90), 36, 36);
        p.setBrush(QColor(10, 10, 30));
        p.drawRect(QRectF(120, 170, 160, 90));
    }
    const struct {
        QRect area;
        double sigma;
        int tolerance;
    } cases[] = {{{150, 60, 150, 140}, 14, 6},
                 {{150, 60, 150, 140}, 24, 3},
                 {{0, 150, 170, 110}, 24, 8},
                 {{180, 70, 40, 30}, 6, 3},
                 {{180, 70, 40, 30}, 4, 0}};
    for (const auto &glass : cases) {
        SCOPED_TRACE(testing::Message() << glass.sigma << " at " << glass.area.x() << "," << glass.area.y());
        const int margin = int(std::ceil(3 * glass.sigma));
        const QRect source = glass.area.adjusted(-margin, -margin, margin, margin).intersected(sky.rect());
        QImage whole = sky.copy(source);
        GaussianBlur::blur(whole, glass.sigma);
        const QImage expected = whole.copy(QRect(glass.area.topLeft() - source.topLeft(), glass.area.size()));
        const QImage crop = FrostedGlass::blurredCrop(sky, glass.area, glass.sigma);
        ASSERT_EQ(crop.size(), glass.area.size());
        int worst = 0;
        for (int y = 0; y < crop.height(); ++y) {
            for (int x = 0; x < crop.width(); ++x) {
                const QRgb a = expected.pixel(x, y);
                const QRgb b = crop.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        }
        EXPECT_LE(worst, glass.tolerance);
    }
}

// The opaque band a picture's node shows over itself must hold only fully
// opaque pixels (elsewhere it would hide what shows through), and reach as
// far as they do through the middle: a rounded pane's band runs between its
// corners, a pane with a see-through middle has none, a square one is whole.
TEST(PictureNode, TheOpaqueBandHoldsOnlyOpaquePixelsAndRunsBetweenTheCorners)
{
    const auto pane = [](QColor fill, double radius) {
        QImage image(280, 155, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        p.fillPath(shape, fill);
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.22), 1));
        p.drawPath(shape);
        return image;
    };
    const QImage rounded = pane(QColor(40, 90, 160), 22);
    const QRect band = opaqueBand(rounded);
    ASSERT_FALSE(band.isEmpty());
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x)
            ASSERT_EQ(qAlpha(rounded.pixel(x, y)), 255) << x << "," << y;
    }
    EXPECT_LE(band.left(), 2);
    EXPECT_GE(band.right(), 277);
    EXPECT_LE(band.top(), 22);
    EXPECT_GE(band.bottom(), 155 - 23);
    const auto translucentRow = [&](int y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (qAlpha(rounded.pixel(x, y)) != 255)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(translucentRow(band.top() - 1));
    EXPECT_TRUE(translucentRow(band.bottom() + 1));

    EXPECT_TRUE(opaqueBand(pane(QColor::fromRgbF(0.2, 0.4, 0.6, 0.9), 22)).isEmpty());
    QImage square(40, 30, QImage::Format_ARGB32_Premultiplied);
    square.fill(QColor(10, 20, 30));
    EXPECT_EQ(opaqueBand(square), square.rect());
}
