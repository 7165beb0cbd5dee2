/*
 * Checks the colours, geometry and repaint rules of the home sky, which has one scene per state.
 * The tests take a scene from HomeSky, change it with lerp, soften or copyWith, then check its
 * fields or render it through HomeSkyItem or CalmSkyItem and compare pixels. The skies are 390 by
 * 420, so expected positions are fractions of those numbers. The blur cache is shared, so its test
 * compares counts taken within itself.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "ui/core/sky/blurred_disc_cache.h"
#include "ui/features/home/views/sky/home_sky.h"
#include "ui/features/home/views/sky/home_sky_items.h"

namespace {

// WriteRenders uses int(state) to index two arrays listed in this same order, so a new state needs
// an entry there too.
constexpr HomeSkyState kStates[] = {HomeSkyState::fajr, HomeSkyState::dhuhr, HomeSkyState::asr, HomeSkyState::maghrib,
                                    HomeSkyState::isha};

void expectNear(const QPointF &a, const QPointF &b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
}

} // namespace

// Runs all 25 ordered pairs, a state with itself included. At 1 the whole scene must equal the
// target, so lerp has to land on it exactly, with no rounding drift.
TEST(HomeSky, EachStateHasItsSceneAndLerpEndsAreTheScenes)
{
    EXPECT_EQ(HomeSky::scene(HomeSkyState::fajr).colors.first(), QColor(0xFF0A0F2Eu));
    EXPECT_EQ(HomeSky::scene(HomeSkyState::asr).orbColor, QColor(0xFFFFDDA1u));
    EXPECT_TRUE(HomeSky::scene(HomeSkyState::isha).night);
    for (HomeSkyState a : kStates) {
        for (HomeSkyState b : kStates) {
            const SkyScene start = HomeSky::lerp(HomeSky::scene(a), HomeSky::scene(b), 0);
            EXPECT_EQ(start.colors, HomeSky::scene(a).colors);
            EXPECT_EQ(start.orbColor, HomeSky::scene(a).orbColor);
            EXPECT_EQ(start.stars, HomeSky::scene(a).stars);
            EXPECT_EQ(start.night, HomeSky::scene(a).night);
            EXPECT_EQ(HomeSky::lerp(HomeSky::scene(a), HomeSky::scene(b), 1), HomeSky::scene(b));
        }
    }
}

TEST(HomeSky, TheNightFlagTurnsAtTheMidpoint)
{
    const SkyScene day = HomeSky::scene(HomeSkyState::dhuhr);
    const SkyScene night = HomeSky::scene(HomeSkyState::isha);
    EXPECT_FALSE(HomeSky::lerp(day, night, 0.4999).night);
    EXPECT_TRUE(HomeSky::lerp(day, night, 0.5).night);
    EXPECT_TRUE(HomeSky::lerp(night, day, 0.4999).night);
    EXPECT_FALSE(HomeSky::lerp(night, day, 0.5).night);
    const SkyScene half = HomeSky::lerp(day, night, 0.5);
    EXPECT_DOUBLE_EQ(half.stars, 0.5);
    // Dhuhr sits at 0.46 on the arc and isha at 0.97, so half-way is 0.715.
    EXPECT_DOUBLE_EQ(half.arcProgress, (0.46 + 0.97) / 2);
}

TEST(HomeSky, SofteningTintsColoursAndDimsStarsOnly)
{
    struct Row {
        HomeSkyState state;
        QRgb firstColour;
        QRgb orb;
        double stars;
    };
    // 35 % of the way to 0xFF8E7FA3 per channel, the orb half-way to 0xFFEDE6F2.
    const Row rows[] = {
        {HomeSkyState::fajr, qRgb(0x38, 0x36, 0x57), qRgb(0xF1, 0xD8, 0xD9), 0.525},
        {HomeSkyState::dhuhr, qRgb(0x50, 0x76, 0xB7), qRgb(0xF6, 0xEC, 0xE4), 0.0},
        {HomeSkyState::isha, qRgb(0x34, 0x30, 0x42), qRgb(0xEA, 0xE9, 0xF5), 0.7},
    };
    // Fajr's first colour 0A0F2E shows the sum: red is 10 + (142 - 10) * 0.35 = 56.2, which rounds
    // to 0x38. The tolerance of one step per channel leaves room for rounding.
    for (const Row &row : rows) {
        const SkyScene scene = HomeSky::scene(row.state);
        const SkyScene soft = HomeSky::soften(scene);
        SCOPED_TRACE(int(row.state));
        EXPECT_NEAR(soft.colors.first().red(), qRed(row.firstColour), 1);
        EXPECT_NEAR(soft.colors.first().green(), qGreen(row.firstColour), 1);
        EXPECT_NEAR(soft.colors.first().blue(), qBlue(row.firstColour), 1);
        EXPECT_NEAR(soft.orbColor.red(), qRed(row.orb), 1);
        EXPECT_NEAR(soft.orbColor.green(), qGreen(row.orb), 1);
        EXPECT_NEAR(soft.orbColor.blue(), qBlue(row.orb), 1);
        EXPECT_DOUBLE_EQ(soft.stars, row.stars);
        EXPECT_EQ(soft.arcProgress, scene.arcProgress);
        EXPECT_EQ(soft.night, scene.night);
        EXPECT_EQ(soft.colors.size(), 4);
    }
}

// The orb starts 20 pixels outside the left edge and ends 20 outside the right, both at y 369.6,
// with the middle of the arc at y 222.6. Since y grows downwards, the smaller value is the higher
// point.
TEST(HomeSky, TheArcRunsFromJustLeftToJustRightOverTheTop)
{
    const QSizeF size(390, 420);
    expectNear(HomeSky::arcPoint(size, 0), QPointF(-20, 0.88 * 420));
    expectNear(HomeSky::arcPoint(size, 0.5), QPointF(195, 0.53 * 420));
    expectNear(HomeSky::arcPoint(size, 1), QPointF(410, 0.88 * 420));
    // Out of range progress stays on the ends.
    expectNear(HomeSky::arcPoint(size, 1.4), HomeSky::arcPoint(size, 1));
}

// Star positions must follow from the scene and size alone; if they varied between calls, the
// stars would jump at each repaint.
TEST(HomeSky, TheStarFieldIsTheSameOnEveryPaint)
{
    const SkyScene night = HomeSky::scene(HomeSkyState::isha);
    const QList<SkyStar> stars = HomeSky::stars(night, {390, 420});
    ASSERT_EQ(stars.size(), 46);
    for (const SkyStar &star : stars)
        EXPECT_LT(star.centre.y(), 0.7 * 420);
    EXPECT_EQ(HomeSkyItem::render(night, {390, 420}), HomeSkyItem::render(night, {390, 420}));
    EXPECT_TRUE(HomeSky::stars(HomeSky::scene(HomeSkyState::dhuhr), {390, 420}).isEmpty());
}

// A glass draws only the corner of the sky under it: those pixels must be
// the whole sky's, the corner with the orb and stars in it included.
TEST(HomeSky, APartOfTheSkyIsDrawnAsTheWholeSkyHasIt)
{
    const QSize size(390, 420);
    const QRect parts[] = {{300, 0, 90, 120}, {0, 0, 390, 420}, {150, 60, 120, 180}, {37, 301, 53, 41}};
    const QColor background(0xFFF6F4EFu);
    for (HomeSkyState state : kStates) {
        // Progress 0.46 puts the orb close to the arc's middle, near (195, 222.6), so the third
        // part, which ends at y 239, cuts through its glow.
        const SkyScene scene = HomeSky::copyWith(HomeSky::scene(state), 0.46);
        const QImage whole[] = {HomeSkyItem::render(scene, size), CalmSkyItem::render(scene, background, size)};
        for (const QRect &part : parts) {
            const QImage drawn[] = {HomeSkyItem::render(scene, size, part),
                                    CalmSkyItem::render(scene, background, size, part)};
            for (int kind = 0; kind < 2; ++kind) {
                ASSERT_EQ(drawn[kind].size(), size);
                EXPECT_EQ(drawn[kind].copy(part), whole[kind].copy(part)) << int(state) << " " << kind;
                // Picks a pixel that the part should leave transparent: column 0 when the part
                // starts further right, otherwise the bottom right corner. The part that covers
                // the whole sky contains that corner, so the check is skipped for it.
                const QPoint outside = part.left() > 0 ? QPoint(0, part.top()) : QPoint(size.width() - 1, 419);
                if (!part.contains(outside)) {
                    EXPECT_EQ(qAlpha(drawn[kind].pixel(outside)), 0) << int(state) << " " << kind;
                }
            }
        }
    }
}

// Each variant differs from the base in a single field, so the answer can be tied to that field.
// Changing the first gradient colour alone asks for nothing.
TEST(HomeSky, OnlyWhatThePainterDrawsAsksForARepaint)
{
    const SkyScene base = HomeSky::copyWith(HomeSky::scene(HomeSkyState::asr), 0.6);
    EXPECT_FALSE(HomeSky::shouldRepaint(base, base));
    SkyScene gradientOnly = base;
    gradientOnly.colors[0] = QColor(Qt::red);
    EXPECT_FALSE(HomeSky::shouldRepaint(base, gradientOnly));
    EXPECT_TRUE(HomeSky::shouldRepaint(base, HomeSky::copyWith(base, 0.61)));
    SkyScene stars = base;
    stars.stars = 0.2;
    EXPECT_TRUE(HomeSky::shouldRepaint(base, stars));
    SkyScene orb = base;
    orb.orbColor = QColor(Qt::white);
    EXPECT_TRUE(HomeSky::shouldRepaint(base, orb));
    SkyScene night = base;
    night.night = true;
    EXPECT_TRUE(HomeSky::shouldRepaint(base, night));
}

TEST(HomeSky, TheOrbIsThreeDiscsAndACrescentCutAtNight)
{
    const QSizeF size(390, 420);
    const SkyScene isha = HomeSky::copyWith(HomeSky::scene(HomeSkyState::isha), 0.5);
    const QList<HomeSky::OrbDisc> discs = HomeSky::orbDiscs(isha, size);
    ASSERT_EQ(discs.size(), 4);
    EXPECT_EQ(discs[0].disc.radius, 34);
    EXPECT_EQ(discs[0].sigma, 26);
    EXPECT_NEAR(discs[0].disc.color.alphaF(), 0.3, 0.01);
    EXPECT_EQ(discs[1].disc.radius, 16);
    EXPECT_EQ(discs[1].sigma, 10);
    EXPECT_EQ(discs[2].disc.radius, 9);
    EXPECT_EQ(discs[2].sigma, 0);
    // The fourth disc has a sky colour and hides part of the core. Its centre lies about 4.3
    // pixels up and to the right, so it reaches 4.3 + 7.5 = 11.8 pixels that way, past the core's
    // radius of 9, and leaves a crescent about 5.8 wide at the lower left.
    expectNear(discs[3].disc.centre, HomeSky::arcPoint(size, 0.5) + QPointF(3.5, -2.5));
    EXPECT_EQ(discs[3].disc.radius, 7.5);
    EXPECT_EQ(discs[3].disc.color, isha.colors[1]);
    EXPECT_EQ(HomeSky::orbDiscs(HomeSky::scene(HomeSkyState::dhuhr), size).size(), 3);
}

TEST(HomeSky, BlurredDiscsAreBlurredOncePerColourAndRadius)
{
    BlurredDiscCache &cache = BlurredDiscCache::shared();
    const SkyScene scene = HomeSky::copyWith(HomeSky::scene(HomeSkyState::maghrib), 0.3);
    // This render fills the cache with the scene's glows. The next one only moves the orb, so the
    // blur count must stay put: a cached disc is reused wherever it is drawn.
    HomeSkyItem::render(scene, {390, 420});
    const int blurs = cache.blurs();
    HomeSkyItem::render(HomeSky::copyWith(scene, 0.7), {390, 420});
    EXPECT_EQ(cache.blurs(), blurs);
    // A transition makes a colour per frame; the cache stays bounded.
    for (int i = 0; i < 2 * BlurredDiscCache::kCapacity; ++i) {
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        // Declared after the image so that it is destroyed first; a painter must not outlive what
        // it paints on.
        QPainter painter(&image);
        cache.draw(painter, {5, 5}, QColor::fromRgb(i, 0, 0), 16, 10);
    }
    EXPECT_LE(cache.count(), BlurredDiscCache::kCapacity);
}

TEST(HomeSky, TheTransitionStartsFromThePreviousStatesScene)
{
    HomeSkyTransition transition;
    EXPECT_EQ(transition.from(), HomeSky::scene(HomeSkyState::dhuhr));
    EXPECT_TRUE(transition.setState(HomeSkyState::isha));
    EXPECT_EQ(transition.from(), HomeSky::scene(HomeSkyState::dhuhr));
    EXPECT_FALSE(transition.setState(HomeSkyState::isha));
    EXPECT_TRUE(transition.setState(HomeSkyState::fajr));
    // The new start is the scene of the state being left, and at() blends from there to the new
    // state's scene.
    EXPECT_EQ(transition.from(), HomeSky::scene(HomeSkyState::isha));
    EXPECT_EQ(transition.at(1), HomeSky::scene(HomeSkyState::fajr));
    EXPECT_EQ(transition.at(0.5), HomeSky::lerp(HomeSky::scene(HomeSkyState::isha), HomeSky::scene(HomeSkyState::fajr), 0.5));
}

TEST(HomeSky, TheCalmSkyIsThreeColoursTowardTheBackground)
{
    const QColor background(0xFFF6F4EFu);
    const SkyScene scene = HomeSky::scene(HomeSkyState::maghrib);
    const QList<QColor> colors = HomeSky::calmColors(scene, background);
    ASSERT_EQ(colors.size(), 3);
    // Red goes 72 % of the way from 82 to 246, about 200, and the second colour's blue 85 % of the
    // way from 76 to 239, about 215. The last colour is the background itself.
    EXPECT_NEAR(colors[0].red(), 0x52 + (0xF6 - 0x52) * 0.72, 1);
    EXPECT_NEAR(colors[1].blue(), 0x4C + (0xEF - 0x4C) * 0.85, 1);
    EXPECT_EQ(colors[2], background);
    // No stars and no orb: every row of the picture is one colour.
    const QImage calm = CalmSkyItem::render(HomeSky::scene(HomeSkyState::isha), background, {390, 420});
    for (int y : {10, 100, 300})
        EXPECT_EQ(calm.pixel(0, y), calm.pixel(200, y)) << y;
}

// Display names are matched with their case, so "isha" gives an empty string. Jummah and Sunrise
// are not among the five states and are looked up by text.
TEST(HomeSky, ArabicNamesByStateAndByDisplayName)
{
    EXPECT_EQ(HomeSky::arabicName(HomeSkyState::maghrib), QStringLiteral("المغرب"));
    EXPECT_EQ(HomeSky::arabicName(QStringLiteral("Jummah")), QStringLiteral("الجمعة"));
    EXPECT_EQ(HomeSky::arabicName(QStringLiteral("Sunrise")), QStringLiteral("الشروق"));
    EXPECT_EQ(HomeSky::arabicName(QStringLiteral("Isha")), HomeSky::arabicName(HomeSkyState::isha));
    EXPECT_TRUE(HomeSky::arabicName(QStringLiteral("isha")).isEmpty());
}

// Writes the skies at the phone hero's size for a look by eye (run with
// --gtest_also_run_disabled_tests and MIQVERA_RENDER_DIR set).
TEST(HomeSky, DISABLED_WriteRenders)
{
    const QString folder = qEnvironmentVariable("MIQVERA_RENDER_DIR");
    ASSERT_FALSE(folder.isEmpty());
    const QSize size(390, 420);
    const char *names[] = {"fajr", "dhuhr", "asr", "maghrib", "isha"};
    // Positions along the arc that replace each scene's own progress.
    const double sun[] = {0.1, 0.3, 0.7, 0.9, 0.5};
    for (HomeSkyState state : kStates) {
        const SkyScene scene = HomeSky::copyWith(HomeSky::scene(state), sun[int(state)]);
        const QString name = QString::fromLatin1(names[int(state)]);
        EXPECT_TRUE(HomeSkyItem::render(scene, size).save(folder + "/immersive_" + name + ".png"));
        EXPECT_TRUE(CalmSkyItem::render(scene, QColor(0xFFF6F4EFu), size).save(folder + "/calm_" + name + ".png"));
    }
    const SkyScene night = HomeSky::copyWith(HomeSky::scene(HomeSkyState::isha), 0.5);
    EXPECT_TRUE(HomeSkyItem::render(HomeSky::soften(night), size).save(folder + "/immersive_isha_rest.png"));
    HomeSkyTransition transition;
    transition.setState(HomeSkyState::maghrib);
    // Half-way from dhuhr, where a new transition starts, to maghrib; copyWith then replaces the
    // blended arc progress with 0.86.
    EXPECT_TRUE(HomeSkyItem::render(HomeSky::copyWith(transition.at(0.5), 0.86), size).save(folder + "/transition_half.png"));
}
