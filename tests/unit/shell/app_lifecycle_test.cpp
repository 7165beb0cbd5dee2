/*
 * Feeds application states to a LocalAppLifecycle and counts the resumed and paused signals that
 * come out.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "data/services/phone/app_lifecycle.h"

TEST(AppLifecycleTest, TheFirstActivationIsTheStartAndLaterOnesAreReturns)
{
    QObject notAnApplication; // states are fed by hand
    LocalAppLifecycle lifecycle(&notAnApplication);
    QSignalSpy resumed(&lifecycle, &AppLifecycle::resumed);
    QSignalSpy paused(&lifecycle, &AppLifecycle::paused);

    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(resumed.size(), 0);
    // Active again with no pause between is not a return either.
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(resumed.size(), 0);

    lifecycle.applicationStateChanged(Qt::ApplicationInactive);
    lifecycle.applicationStateChanged(Qt::ApplicationHidden); // still away: one pause
    EXPECT_EQ(paused.size(), 1);
    lifecycle.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(resumed.size(), 1);

    // Tests and the runner's automation report states directly.
    lifecycle.report(AppLifecycle::State::Resumed);
    // A direct report needs no pause before it: the state was already active, yet the count goes
    // from 1 to 2.
    EXPECT_EQ(resumed.size(), 2);
}
