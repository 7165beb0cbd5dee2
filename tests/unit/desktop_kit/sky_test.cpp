#include <QPainter>
#include <gtest/gtest.h>

#include "ui/features/desktop/views/sky/sky_painters.h"
#include "ui/features/desktop/views/sky/sky_picture_cache.h"
#include "ui/features/desktop/views/sky/sky_scene.h"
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
    EXPECT_NE(picture.image(painter, {300, 200}, 1, 28).cacheKey(), first);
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
