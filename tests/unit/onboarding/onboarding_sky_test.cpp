/*
 * Checks the onboarding sky at two levels, and the writing that is revealed on the splash side of
 * the same views. The drawing functions are called directly: a progress from 0 to 1 picks a scene,
 * and scene, progress and size give the stars, the orb and the painted pixels. The sky item is
 * driven through its animation, whose time the tests set by hand, so no real time has to pass.
 * Items hand their progress on through a static last value, so the order in which skies are built
 * matters.
 */
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

#include <gtest/gtest.h>

#include "ui/features/onboarding/views/basmala_reveal.h"
#include "ui/features/onboarding/views/sky/onboarding_sky_art.h"
#include "ui/features/onboarding/views/sky/onboarding_sky_item.h"

namespace {

// Literal coordinates below follow from this size: 195 is half the width, 414 is 390 + 24, and 843
// is the last pixel row.
const QSizeF kPhone(390, 844);

class SkyItemTest : public testing::Test {
protected:
    // The last progress is static and outlives the items, so without a reset on both sides a test
    // would start from the sky of the one before.
    void SetUp() override { OnboardingSkyItem::resetLastProgress(); }
    void TearDown() override { OnboardingSkyItem::resetLastProgress(); }

    // A sky as a screen builds it: its progress set, then completed.
    static std::unique_ptr<OnboardingSkyItem> showSky(double progress)
    {
        auto sky = std::make_unique<OnboardingSkyItem>();
        // The calls go through the interface in the order the QML engine uses: classBegin, then
        // the properties, then componentComplete. The progress is therefore already known when the
        // item completes.
        QQmlParserStatus *status = sky.get();
        status->classBegin();
        sky->setProgress(progress);
        status->componentComplete();
        return sky;
    }
    // Jumps the animation to a moment instead of waiting for it, then reads the progress shown
    // there. The jump stays in effect, so later calls continue from that state.
    static double at(OnboardingSkyItem &sky, int ms)
    {
        sky.animation().setCurrentTime(ms);
        return sky.shownProgress();
    }
};

} // namespace

TEST(OnboardingSkyArtTest, ScenesFallOnTheQuartersAndBlendBetween)
{
    const QList<JourneyScene> &scenes = OnboardingSkyArt::scenes();
    EXPECT_EQ(OnboardingSkyArt::sceneAt(0), scenes[0]);
    EXPECT_EQ(OnboardingSkyArt::sceneAt(0.5), scenes[2]);
    EXPECT_EQ(OnboardingSkyArt::sceneAt(1), scenes[4]);
    EXPECT_EQ(OnboardingSkyArt::sceneAt(1.7), scenes[4]);
    EXPECT_EQ(OnboardingSkyArt::sceneAt(-3), scenes[0]);

    // The scenes lie 0.25 apart, so 0.125 is the midpoint of the first two. Stars fall from 0.65
    // to 0, giving 0.325, and each colour channel is averaged: red (0x0A + 0x2E) / 2 = 0x1C.
    const JourneyScene halfway = OnboardingSkyArt::sceneAt(0.125);
    EXPECT_DOUBLE_EQ(halfway.starOpacity, 0.65 / 2);
    EXPECT_EQ(halfway.colors[0].rgb(), QColor(0xFF1C4078u).rgb()); // between 0A0F2E and 2E71C2
}

TEST(OnboardingSkyArtTest, TheCrescentComesWithTheTargetsNightFlagFromHalfway)
{
    const JourneyScene &sunset = OnboardingSkyArt::scenes()[3];
    const JourneyScene &night = OnboardingSkyArt::scenes()[4];
    // A flag cannot be blended, so it switches at 0.5 from the starting scene's value to the
    // target's. Both directions are tried, since a switch that merely favoured night would pass
    // one of them.
    EXPECT_FALSE(OnboardingSkyArt::lerp(sunset, night, 0.4999).isNight);
    EXPECT_TRUE(OnboardingSkyArt::lerp(sunset, night, 0.5).isNight);
    EXPECT_TRUE(OnboardingSkyArt::lerp(night, sunset, 0.4999).isNight);
    EXPECT_FALSE(OnboardingSkyArt::lerp(night, sunset, 0.5).isNight);
}

TEST(OnboardingSkyArtTest, StarsShowOnlyAboveTheThreshold)
{
    struct Case {
        double progress;
        bool stars;
    };
    // Day and afternoon have none; the blend toward sunset passes 0.01 just
    // after 0.5 (0.25 × 4 × (p − 0.5) > 0.01 from p = 0.51).
    const Case cases[] = {{0, true}, {0.2, true}, {0.25, false}, {0.375, false}, {0.5, false},
                          {0.509, false}, {0.5101, true}, {1, true}};
    // Worked through, 0.509 gives 0.25 × 4 × 0.009 = 0.009, below the threshold, while 0.5101
    // gives 0.0101, just above it. At 0.2 the dawn stars have faded to 0.65 × 0.2 = 0.13 and still
    // show.
    for (const Case &c : cases) {
        const QList<SkyStar> stars = OnboardingSkyArt::stars(OnboardingSkyArt::sceneAt(c.progress), kPhone);
        EXPECT_EQ(!stars.isEmpty(), c.stars) << c.progress;
    }
}

TEST(OnboardingSkyArtTest, TheStarFieldKeepsItsShapeInTheUpperSky)
{
    const QList<SkyStar> first = OnboardingSkyArt::stars(OnboardingSkyArt::scenes()[4], kPhone);
    // The field is asked for twice because it must come out the same on every frame; stars placed
    // by a changing random source would jump about while the sky is drawn.
    const QList<SkyStar> again = OnboardingSkyArt::stars(OnboardingSkyArt::scenes()[4], kPhone);
    ASSERT_EQ(first.size(), 70);
    for (qsizetype i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].centre, again[i].centre);
        EXPECT_LE(first[i].centre.y(), 0.6 * kPhone.height());
        EXPECT_GE(first[i].radius, 0.5);
        EXPECT_LE(first[i].radius, 1.7);
        EXPECT_GE(first[i].opacity, 0.2);
        EXPECT_LE(first[i].opacity, 0.85);
    }
    // Before dawn the same field shows at 0.65 of its strength.
    const QList<SkyStar> dawn = OnboardingSkyArt::stars(OnboardingSkyArt::scenes()[0], kPhone);
    EXPECT_DOUBLE_EQ(dawn[5].opacity, first[5].opacity * 0.65);
}

TEST(OnboardingSkyArtTest, TheOrbCrossesItsArcAndTheMoonIsCut)
{
    // The orb starts 24 outside the left edge and ends 24 outside the right one, at 0.34 of the
    // height, and peaks at 0.2 of it in the middle. A progress of 1.4 is held at 1.
    EXPECT_EQ(OnboardingSkyArt::orbCentre(kPhone, 0), QPointF(-24, 0.34 * 844));
    const QPointF top = OnboardingSkyArt::orbCentre(kPhone, 0.5);
    EXPECT_DOUBLE_EQ(top.x(), 195);
    EXPECT_NEAR(top.y(), 0.2 * 844, 1e-9);
    EXPECT_EQ(OnboardingSkyArt::orbCentre(kPhone, 1.4), QPointF(414, 0.34 * 844));

    // The cut is a disc in the sky's colour laid over the moon, moved 4 right and 3 up from its
    // centre, which leaves a crescent.
    const SkyDisc cut = OnboardingSkyArt::crescentCut(OnboardingSkyArt::scenes()[4], QPointF(100, 100));
    EXPECT_EQ(cut.centre, QPointF(104, 97));
    EXPECT_DOUBLE_EQ(cut.radius, 8.5);
    EXPECT_EQ(cut.color, QColor(0xFF0A0F26u));
}

// A screen whose words begin high keeps the sun's core and glow above them,
// all along the arc; a screen whose words leave room keeps the arc as it is.
TEST(OnboardingSkyArtTest, TheOrbKeepsAboveTheWordsOfTheScreen)
{
    const OnboardingSkyArt::OrbLayer &glow = OnboardingSkyArt::orbLayers().at(1);
    for (const QSizeF size : {QSizeF(360, 640), kPhone}) {
        for (const double wordsTop : {68.0, 88.0, 120.0}) {
            // Smaller y is higher on the screen, so the search starts from the bottom edge and
            // keeps the minimum.
            double highest = size.height();
            // The step is 1/16, which a double holds exactly, so the sum has no rounding error and
            // the loop does reach 1.0.
            for (double progress = 0; progress <= 1.0; progress += 0.0625) {
                const QPointF at = OnboardingSkyArt::orbCentre(size, progress, wordsTop);
                EXPECT_LE(at.y() + glow.radius + glow.sigma, wordsTop + 1e-9) << progress;
                EXPECT_GE(at.y(), 0) << progress;
                highest = std::min(highest, at.y());
            }
            // Still an arc: highest mid-journey, lowest at the edges.
            EXPECT_LT(highest, OnboardingSkyArt::orbCentre(size, 0, wordsTop).y());
        }
        // Words that begin at the bottom edge set no limit, so the result must equal the call
        // without a words position.
        EXPECT_EQ(OnboardingSkyArt::orbCentre(size, 0.3, size.height()), OnboardingSkyArt::orbCentre(size, 0.3));
    }
}

TEST(OnboardingSkyArtTest, AFrameIsRedrawnOnlyWhenWhatItDrawsChanged)
{
    const OnboardingSkyArt::Frame frame{0.3, 0, QColor(0xFFFFDDA1u)};
    EXPECT_FALSE(OnboardingSkyArt::shouldRepaint(frame, frame));
    // Each of these frames differs from the first in a single field, so a field left out of the
    // comparison makes its own line fail. The last one changes the fourth field from its default
    // to 80.
    EXPECT_TRUE(OnboardingSkyArt::shouldRepaint({0.31, 0, frame.orbColor}, frame));
    EXPECT_TRUE(OnboardingSkyArt::shouldRepaint({0.3, 0.02, frame.orbColor}, frame));
    EXPECT_TRUE(OnboardingSkyArt::shouldRepaint({0.3, 0, QColor(Qt::white)}, frame));
    EXPECT_TRUE(OnboardingSkyArt::shouldRepaint({0.3, 0, frame.orbColor, 80}, frame));
}

TEST(OnboardingSkyArtTest, ThePaintedSkyShowsTheGradientAndTheOrb)
{
    QImage image(390, 844, QImage::Format_ARGB32_Premultiplied);
    // Starting from black means that a pixel the painting misses cannot pass for sky.
    image.fill(Qt::black);
    QPainter painter(&image);
    OnboardingSkyArt::paint(painter, OnboardingSkyArt::sceneAt(0.5), 0.5, kPhone);
    painter.end();
    // Column 5 of the last row is far from the orb, and the tolerance of 2 allows for rounding in
    // the gradient. The orb's pixel row 169 below is 0.2 × 844 = 168.8, rounded.
    const QColor horizon = image.pixelColor(5, 843);
    EXPECT_NEAR(horizon.red(), 0xE9, 2);
    EXPECT_NEAR(horizon.green(), 0xB3, 2);
    EXPECT_NEAR(horizon.blue(), 0x6A, 2);
    // The core of the orb at the top of its arc.
    EXPECT_EQ(image.pixelColor(195, 169).rgb(), QColor(0xFFFFDDA1u).rgb());
}

TEST_F(SkyItemTest, TheFirstSkyStandsStillForItsFullRun)
{
    // After the reset there is no earlier sky to come from, so the run starts and ends at 0.25.
    // The animation still runs its 900 ms, it just has nothing to change.
    auto sky = showSky(0.25);
    EXPECT_EQ(OnboardingSkyItem::lastProgress(), 0.25);
    EXPECT_EQ(sky->animation().state(), QAbstractAnimation::Running);
    EXPECT_EQ(sky->animation().duration(), 900);
    EXPECT_DOUBLE_EQ(at(*sky, 300), 0.25);
    EXPECT_DOUBLE_EQ(at(*sky, 900), 0.25);
}

TEST_F(SkyItemTest, TheNextSkyStartsWhereTheLastWasHeaded)
{
    // This sky's animation is never moved on, yet the next one starts from 0.68: what is handed
    // over is the target, not the progress shown.
    auto gender = showSky(0.68);
    // The city screens have no sky; the summary's runs on from the gender step's.
    auto summary = showSky(1);
    EXPECT_EQ(OnboardingSkyItem::lastProgress(), 1.0) << "set before the sky has moved";
    EXPECT_DOUBLE_EQ(at(*summary, 0), 0.68);
    const double mid = at(*summary, 450);
    EXPECT_GT(mid, 0.68);
    EXPECT_LT(mid, 1);
    EXPECT_DOUBLE_EQ(at(*summary, 900), 1);

    // "Begin": the splash rolls back from night to before dawn.
    auto splash = showSky(0);
    EXPECT_DOUBLE_EQ(at(*splash, 0), 1);
    EXPECT_DOUBLE_EQ(at(*splash, 900), 0);
}

TEST_F(SkyItemTest, AfterAPopTheSkyRollsBackFromTheScreenLeft)
{
    auto intro = showSky(0.5);
    at(*intro, 900);
    auto permissions = showSky(0.58);
    // Destroying the upper screen's sky leaves its 0.58 in the static value. shownAgain() starts
    // from there, glides back to the item's own 0.5 and records that as the last progress.
    permissions.reset();
    intro->shownAgain();
    EXPECT_DOUBLE_EQ(at(*intro, 0), 0.58);
    EXPECT_DOUBLE_EQ(at(*intro, 900), 0.5);
    EXPECT_EQ(OnboardingSkyItem::lastProgress(), 0.5);
}

TEST_F(SkyItemTest, ANewProgressGlidesOnFromWhereTheSkyStands)
{
    auto intro = showSky(0);
    at(*intro, 900);
    intro->setProgress(0.125);
    EXPECT_DOUBLE_EQ(at(*intro, 0), 0);
    // The emphasised curve is far along by a third of its time.
    EXPECT_GT(at(*intro, 300), 0.125 * 0.7);
    // The target changes at 300 ms, in mid-glide. The new run must begin at the value shown then,
    // above 0.125 × 0.7 = 0.0875; starting again from 0 would make the sky jump back.
    intro->setProgress(0.25);
    EXPECT_GT(at(*intro, 0), 0.125 * 0.7);
    EXPECT_DOUBLE_EQ(at(*intro, 900), 0.25);
}

TEST(BasmalaRevealTest, TheWritingFillsInFromTheRightEdge)
{
    // A solid block stands in for the writing.
    QSvgRenderer svg(QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 20">)"
                                R"(<rect width="100" height="20" fill="#123456"/></svg>)"));
    ASSERT_TRUE(svg.isValid());
    const QImage half = BasmalaReveal::render(svg, QSize(100, 20), 0.5);
    // At 0.5 of a width of 100, columns 50 to 99 are filled and 0 to 49 keep the faint alpha of
    // 36, so 50 and 49 are the two sides of the edge. The fill colour of the SVG gives way to
    // white.
    EXPECT_EQ(half.pixelColor(99, 10), QColor(255, 255, 255, 255));
    EXPECT_EQ(half.pixelColor(50, 10), QColor(255, 255, 255, 255));
    EXPECT_EQ(half.pixelColor(49, 10).alpha(), 36);
    EXPECT_EQ(half.pixelColor(0, 10).alpha(), 36);

    // At the ends, even the rightmost column is still faint at 0 and even the leftmost is solid at
    // 1.
    EXPECT_EQ(BasmalaReveal::render(svg, QSize(100, 20), 0).pixelColor(99, 10).alpha(), 36);
    EXPECT_EQ(BasmalaReveal::render(svg, QSize(100, 20), 1).pixelColor(0, 10).alpha(), 255);
}
