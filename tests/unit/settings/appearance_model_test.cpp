/*
 * Exercises the appearance settings model over a preferences database in a temporary folder.
 * Changes made through the model land in a ThemeProvider or in the shared HomeVariant, and the
 * tests read them back from the model, from those owners and from the store. HomeVariant and the
 * shared Preferences live as long as the process, so the fixture points them at its own database
 * and resets them around each test.
 */
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "preferences/preferences.h"
#include "providers/home_variant.h"
#include "providers/theme_provider.h"
#include "sqlite/sqlite_database.h"
#include "ui/features/settings/view_models/appearance_model.h"

namespace {

class AppearanceModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        Preferences::setShared(preferences.get());
        HomeVariant::resetForTests();
    }
    void TearDown() override
    {
        HomeVariant::resetForTests();
        Preferences::setShared(nullptr);
    }

    std::unique_ptr<AppearanceModel> makeModel()
    {
        // Stands in for navigation: it records the route, ignores the arguments and answers at
        // once with no value, as a plain back would.
        return std::make_unique<AppearanceModel>(&theme, [this](QString route, QVariantMap) -> QCoro::Task<SettingsServices::Answer> {
            pushed << route;
            co_return std::nullopt;
        });
    }

    QTemporaryDir folder;
    QString path = folder.filePath("preferences.sqlite");
    std::unique_ptr<Preferences> preferences = std::make_unique<Preferences>(path);
    bool platformDark = false;
    // The lambda reads platformDark each time it is called, so a test can flip the system's
    // brightness by setting the field. preferences has to be declared earlier because its pointer
    // is passed here.
    ThemeProvider theme{preferences.get(), [this] { return platformDark; }};
    QStringList pushed;
};

} // namespace

TEST_F(AppearanceModelTest, TheTextSizeStepsLandOnTheFivePositionsAndStopAtTheEnds)
{
    auto model = makeModel();
    // With nothing stored the scale starts at the lowest position, which is why minus is disabled
    // from the outset.
    EXPECT_EQ(model->fontScalePercentage(), "80%");
    EXPECT_FALSE(model->canDecrease());
    EXPECT_TRUE(model->canIncrease());
    model->decreaseFontScale();
    EXPECT_EQ(model->fontScale(), 0.8);
    model->increaseFontScale();
    // Compared exactly, so a step has to land on the position's own value and not on a sum that is
    // off by a rounding error.
    EXPECT_EQ(model->fontScale(), 0.85);
    EXPECT_EQ(model->fontScalePercentage(), "85%");

    theme.setFontScale(1.0);
    EXPECT_EQ(model->fontScalePercentage(), "100%");
    EXPECT_FALSE(model->canIncrease());
    // Four presses walk the whole range: 1.0 to 0.95, 0.9, 0.85 and 0.8.
    for (int press = 0; press < 4; ++press)
        model->decreaseFontScale();
    EXPECT_EQ(model->fontScale(), 0.8);
    EXPECT_FALSE(model->canDecrease());
    EXPECT_EQ(preferences->getDouble("font_scale"), 0.8);

    // A scale a hair above a position (summed steps) steps onto the next
    // position down, not a hair above the bottom with minus still enabled.
    theme.setFontScale(0.8500000000000001);
    model->decreaseFontScale();
    EXPECT_EQ(model->fontScale(), 0.8);
    EXPECT_FALSE(model->canDecrease());
}

TEST_F(AppearanceModelTest, TheSliderStopsOnlyAtTheFivePositions)
{
    auto model = makeModel();
    // A dragged value goes to the nearest stop: 0.87 is 0.02 from 0.85 and 0.03 from 0.9, so it
    // becomes 0.85. Values beyond the ends go to the end, as 3.0 to 1.0.
    const std::pair<double, double> moves[] = {{0.87, 0.85}, {0.93, 0.95}, {0.81, 0.8}, {0.99, 1.0},
                                               {0.9, 0.9},   {3.0, 1.0},   {-1.0, 0.8}};
    for (const auto &[dragged, stop] : moves) {
        model->setSliderValue(dragged);
        EXPECT_EQ(model->fontScale(), stop) << dragged;
    }
    // NaN compares false with every number, so plain range checks let it through. The scale must
    // still read as a valid position afterwards.
    model->setSliderValue(std::nan(""));
    EXPECT_EQ(model->fontScale(), 0.8);
}

TEST_F(AppearanceModelTest, TheDisplayModeCardShowsTheEffectiveBrightness)
{
    auto model = makeModel();
    EXPECT_EQ(model->themeMode(), int(ThemeProvider::System));
    EXPECT_EQ(model->modeIcon(), "light_mode");
    // Nothing is signalled here; the icon is right because the brightness is worked out when it is
    // asked for.
    platformDark = true;
    EXPECT_EQ(model->modeIcon(), "dark_mode") << "System Default on a dark system";
    EXPECT_EQ(theme.colors(), AppThemes::defaultTheme().dark);

    model->setThemeMode(int(ThemeProvider::Light));
    EXPECT_EQ(model->modeIcon(), "light_mode");
    EXPECT_EQ(preferences->getInt("theme_mode"), 1);
    // Not one of the three modes, so the call is ignored and Light stays in force.
    model->setThemeMode(7);
    EXPECT_EQ(model->themeMode(), int(ThemeProvider::Light));

    QStringList labels;
    for (const QVariant &entry : AppearanceModel::displayModes())
        labels << entry.toMap().value("label").toString();
    EXPECT_EQ(labels, (QStringList{"System Default", "Light Mode", "Dark Mode"}));
}

TEST_F(AppearanceModelTest, TheThemeTileNamesThePreviewWhileThereIsOne)
{
    auto model = makeModel();
    EXPECT_EQ(model->themeName(), "Emerald Teal");
    theme.previewTheme(AppThemes::getThemeById("verse_ink"));
    EXPECT_EQ(model->themeName(), "Verse Ink");
    // The gradient follows the preview together with the name, so the tile does not mix two
    // themes.
    EXPECT_EQ(model->themeGradient(), AppThemes::getThemeById("verse_ink").light.gradient);
    model->openThemeSelector();
    EXPECT_EQ(pushed, QStringList{"ThemeSelectorScreen"});
}

TEST_F(AppearanceModelTest, ThePresentationShowsAsChosenOnlyOnceStored)
{
    // Stored before the model exists, so the first reading has to come from the database.
    preferences->setString("home_presentation", "calm");
    auto model = makeModel();
    EXPECT_EQ(model->presentation(), "calm");

    // A home screen alive underneath hears the change.
    QSignalSpy home(&HomeVariant::instance(), &HomeVariant::presentationChanged);
    model->choosePresentation("immersive");
    EXPECT_EQ(model->presentation(), "immersive");
    EXPECT_EQ(preferences->getString("home_presentation"), "immersive");
    EXPECT_EQ(HomeVariant::instance().presentation(), "immersive");
    EXPECT_EQ(home.count(), 1);

    // Dropping the table through a second connection makes the next write fail while the
    // Preferences object stays open.
    SqliteDatabase(path).exec("DROP TABLE preferences");
    model->choosePresentation("calm");
    EXPECT_EQ(model->presentation(), "immersive") << "a failed store leaves the switch";
    EXPECT_EQ(HomeVariant::instance().presentation(), "immersive");
}

TEST_F(AppearanceModelTest, UntilTheChoiceIsReadTheSwitchShowsImmersive)
{
    Preferences::setShared(nullptr);
    auto model = makeModel();
    EXPECT_EQ(model->presentation(), "immersive");
}
