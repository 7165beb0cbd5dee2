/*
 * Prepares the phone edition and a current theme for Quran QML loaded without a navigator, and
 * puts the desktop edition back afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include "desktop_view_assets.h"
#include "quick_view_harness.h"
#include "ui/core/kit_text_scale.h"
#include "ui/core/root_providers.h"
#include "ui/features/quran/kit/quran_kit.h"
#include "utils/edition.h"

// Quran views alone, outside the navigator, in the phone edition, following
// the test's theme.
class QuranViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        setCurrentEdition(Edition::Phone);
        RootProviders::setCurrent(&providers);
        KitTextScale::instance().follow(providers.themeProvider());
        QuranKit::instance().follow(providers.themeProvider());
        useDesktopAssets(*harness.window()->engine());
    }
    void TearDown() override
    {
        // Both followers are app-wide and outlive the test, so they must let go of the theme
        // provider before providers is destroyed with the fixture.
        QuranKit::instance().follow(nullptr);
        KitTextScale::instance().follow(nullptr);
        RootProviders::setCurrent(nullptr);
        setCurrentEdition(Edition::Desktop);
    }

    RootProviders providers;
    QuickViewHarness harness;
};
