/*
 * Checks the values a page transition is drawn from: opacity, scale, sideways offset and duration,
 * each chosen by route and direction. Progress 0 is the hidden end and 1 is in place, whichever
 * direction is asked for; reverse selects another curve and duration but does not flip the
 * progress. The tests pin both ends and then compare the directions halfway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "widgets/page_transitions.h"

using Route = PageTransitions::Route;

TEST(PageTransitionsTest, EachRouteStartsHiddenAndEndsInPlace)
{
    // Instant is left out because it is opaque from progress 0. A startScale of 1.0 means the
    // route has no zoom at either end.
    const struct {
        Route route;
        qreal startScale;
    } routes[] = {{PageTransitions::JourneyStep, 1.0}, {PageTransitions::FadeScale, 0.95}, {PageTransitions::ZoomFade, 0.88},
                  {PageTransitions::Page, 1.0}};
    for (const auto &r : routes) {
        for (bool reverse : {false, true}) {
            // Packs both loop variables into one number: the last digit is 1 for reverse, the rest
            // is the route.
            SCOPED_TRACE(int(r.route) * 10 + int(reverse));
            EXPECT_NEAR(PageTransitions::opacityAt(r.route, 0, reverse), 0, 1e-6);
            EXPECT_NEAR(PageTransitions::scaleAt(r.route, 0, reverse), r.startScale, 1e-6);
            EXPECT_NEAR(PageTransitions::opacityAt(r.route, 1, reverse), 1, 1e-6);
            EXPECT_NEAR(PageTransitions::scaleAt(r.route, 1, reverse), 1, 1e-6);
        }
    }
}

TEST(PageTransitionsTest, GoingBackPlaysTheReverseDurationAndCurve)
{
    // Page lasts equally long both ways, yet its curves still differ by direction, as its offsets
    // at 0.5 show further down.
    const struct {
        Route route;
        int forward, reverse;
    } durations[] = {{PageTransitions::JourneyStep, 350, 300},
                     {PageTransitions::FadeScale, 600, 400},
                     {PageTransitions::ZoomFade, 450, 350},
                     {PageTransitions::Page, 300, 300},
                     {PageTransitions::Instant, 0, 0}};
    for (const auto &d : durations) {
        EXPECT_EQ(PageTransitions::duration(d.route, false), d.forward);
        EXPECT_EQ(PageTransitions::duration(d.route, true), d.reverse);
    }
    // Forward eases out (quick start), back eases in: halfway they differ.
    EXPECT_GT(PageTransitions::opacityAt(PageTransitions::JourneyStep, 0.5, false),
              PageTransitions::opacityAt(PageTransitions::JourneyStep, 0.5, true));
    EXPECT_GT(PageTransitions::scaleAt(PageTransitions::FadeScale, 0.5, false),
              PageTransitions::scaleAt(PageTransitions::FadeScale, 0.5, true));
}

TEST(PageTransitionsTest, TheZoomIsOpaqueAtSixtyFivePercentWhileItsScaleIsStillMoving)
{
    const Route zoom = PageTransitions::ZoomFade;
    EXPECT_LT(PageTransitions::opacityAt(zoom, 0.5, false), 1.0);
    EXPECT_NEAR(PageTransitions::opacityAt(zoom, 0.65, false), 1.0, 1e-9);
    // After 0.65 the opacity has to hold at 1 while the scale goes on.
    EXPECT_NEAR(PageTransitions::opacityAt(zoom, 0.9, false), 1.0, 1e-9);
    // Takes the absolute distance, since an overshooting scale may be on either side of 1. The
    // whole zoom covers 0.12, so 0.005 is about 4 % of it.
    EXPECT_GT(std::abs(PageTransitions::scaleAt(zoom, 0.65, false) - 1.0), 0.005);
    // The zoom overshoots before it settles.
    qreal largest = 0;
    for (int i = 0; i <= 100; ++i)
        largest = std::max(largest, PageTransitions::scaleAt(zoom, i / 100.0, false));
    EXPECT_GT(largest, 1.0);
}

TEST(PageTransitionsTest, AnOrdinaryPageSlidesInFromTheRightAndTheInstantOneIsInPlaceAtOnce)
{
    for (bool reverse : {false, true}) {
        EXPECT_NEAR(PageTransitions::offsetAt(PageTransitions::Page, 0, reverse), 0.25, 1e-6);
        EXPECT_NEAR(PageTransitions::offsetAt(PageTransitions::Page, 1, reverse), 0, 1e-6);
        for (qreal progress : {0.0, 0.5, 1.0}) {
            // Compared exactly: an instant page has no curve to round, so every progress gives the
            // same value.
            EXPECT_EQ(PageTransitions::opacityAt(PageTransitions::Instant, progress, reverse), 1.0);
            EXPECT_EQ(PageTransitions::offsetAt(PageTransitions::Instant, progress, reverse), 0.0);
            EXPECT_EQ(PageTransitions::offsetAt(PageTransitions::FadeScale, progress, reverse), 0.0);
        }
    }
    // The offset counts down to 0, so the faster forward start leaves less of it at halfway. That
    // is why this comparison points the other way from the ones for opacity and scale.
    EXPECT_LT(PageTransitions::offsetAt(PageTransitions::Page, 0.5, false),
              PageTransitions::offsetAt(PageTransitions::Page, 0.5, true));
}
