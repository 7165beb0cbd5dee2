#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "providers/desktop_theme_provider.h"
#include "quick_view_harness.h"
#include "ui/core/root_providers.h"

// The phone-sized window's light and dark shots, the theme switched through
// the root's provider.
inline void savePhoneThemeShots(QuickViewHarness &harness, RootProviders &providers, const QString &name)
{
    const QStringList files = harness.saveThemeShots(name, [&providers](bool dark) {
        providers.themeProvider()->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    });
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(QImage(files[0]).size(), QSize(390, 844));
}
