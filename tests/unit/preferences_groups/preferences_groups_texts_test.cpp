/*
 * Checks what the desktop preferences page shows and selects: the nearest text size, the tray
 * tooltip samples, the account card and the theme tiles. The first three are worked out from plain
 * values and callbacks. The last test sends each choice through the appearance model to a theme
 * provider on a temporary store, then checks that the tiles and the provider agree.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

#include "preferences/preferences.h"
#include "providers/theme_provider.h"
#include "ui/core/app_theme.h"
#include "ui/features/desktop/view_models/preferences_account_card.h"
#include "ui/features/desktop/view_models/preferences_appearance_group_model.h"
#include "ui/features/desktop/view_models/preferences_this_pc_group_model.h"

namespace {

TEST(PreferencesTextSize, NearestOptionWithTheSmallerOnATie)
{
    // 0.875 and 0.925 lie halfway between two sizes and must take the smaller one. Sizes such as
    // 0.85 and 0.9 have no exact binary form, so a plain comparison of distances could let
    // rounding decide the tie. Values out of range go to the nearest end, 0.8 or 1.0.
    const std::pair<double, double> cases[] = {
        {0.8, 0.8}, {0.87, 0.85}, {0.875, 0.85}, {0.925, 0.9}, {0.93, 0.95}, {1.0, 1.0}, {0.5, 0.8}, {1.4, 1.0},
    };
    for (const auto &[scale, expected] : cases)
        EXPECT_DOUBLE_EQ(nearestTextSize(scale), expected) << scale;
}

TEST(PreferencesTrayTooltip, EveryFormatButTimeShowsTheCountdownSample)
{
    // Four formats share the two options of the tray, so three of them select the same one.
    EXPECT_EQ(trayTooltipSelection(MenubarTitleFormat::nameCountdown), "name_countdown");
    EXPECT_EQ(trayTooltipSelection(MenubarTitleFormat::countdown), "name_countdown");
    EXPECT_EQ(trayTooltipSelection(MenubarTitleFormat::ring), "name_countdown");
    EXPECT_EQ(trayTooltipSelection(MenubarTitleFormat::time), "time");

    // Built without any service: the option labels are fixed samples and must not need one.
    PreferencesThisPcGroupModel model(PreferencesThisPcGroupModel::Services{});
    const QVariantList options = model.trayOptions();
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options.at(0).toMap().value("label"), QString::fromUtf8("Asr \u00b7 11m"));
    EXPECT_EQ(options.at(1).toMap().value("label"), "Asr 3:16 PM");
}

TEST(PreferencesAccountCardTest, CardFollowsTheSessionAndNeverFailsOnIt)
{
    // These callbacks stand for the ways a session can answer, including by throwing.
    const auto throwing = []() -> bool { throw std::runtime_error("session unreadable"); };
    const auto noEmail = []() -> std::optional<QString> { return std::nullopt; };
    const auto badEmail = []() -> std::optional<QString> { throw std::runtime_error("no user"); };
    const auto email = []() -> std::optional<QString> { return QStringLiteral("amina@example.org"); };
    const auto profile = []() -> std::optional<PreferencesAccountProfile> {
        return PreferencesAccountProfile{QStringLiteral("Amina"), QString()};
    };
    struct Case {
        const char *name;
        PreferencesAccountSession session;
        QString title;
        QString subtitle;
        QStringList actions;
    };
    const QString signedOutSubtitle = "Prayer times are always available without an account.";
    // The signed-out case has a working e-mail and profile, so the sign-in answer alone must
    // decide the card. A sign-in check that throws counts as signed out. An e-mail that throws
    // counts as missing: the name stays and a general subtitle takes its place.
    const Case cases[] = {
        {"signed out", {[] { return false; }, email, profile}, "Make yourself at home", signedOutSubtitle,
         {"google", "apple"}},
        {"session unreadable", {throwing, email, profile}, "Make yourself at home", signedOutSubtitle,
         {"google", "apple"}},
        {"no e-mail", {[] { return true; }, noEmail, profile}, "Amina", "Your Miqvera account", {"signOut"}},
        {"e-mail unreadable", {[] { return true; }, badEmail, profile}, "Amina", "Your Miqvera account",
         {"signOut"}},
        {"signed in", {[] { return true; }, email, profile}, "Amina", "amina@example.org", {"signOut"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PreferencesAccountCard card = buildAccountCard(c.session);
        EXPECT_EQ(card.title, c.title);
        EXPECT_EQ(card.subtitle, c.subtitle);
        EXPECT_EQ(card.actions, c.actions);
    }
    // A build without a backend offers no button that could never work.
    const PreferencesAccountCard none = buildAccountCard(cases[0].session, false);
    // The session is the signed-out one from the first case, so only the second argument can
    // account for the other subtitle and the lost buttons.
    EXPECT_EQ(none.subtitle, "Accounts are not available in this build.");
    EXPECT_TRUE(none.actions.isEmpty());
}

TEST(PreferencesAppearance, EveryColourThemeCanBeChosenAndTheTileFollows)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath("preferences.sqlite"));
    // Folder, store, provider and model are declared in the order they depend on each other, so
    // they are destroyed in reverse, the model first.
    ThemeProvider provider(&preferences, [] { return false; });
    PreferencesAppearanceGroupModel model;
    model.setProvider(&provider);

    const QList<AppTheme> &themes = AppThemes::all();
    // A new theme needs this number and the one for the tiles raised together.
    ASSERT_EQ(themes.size(), 13);
    for (const AppTheme &theme : themes) {
        model.setColorTheme(theme.id);
        const QList<PreferencesColorThemeTile> tiles = model.colorTiles();
        ASSERT_EQ(tiles.size(), 13);
        int selected = 0;
        for (const PreferencesColorThemeTile &tile : tiles)
            selected += tile.selected ? 1 : 0;
        // Exactly one tile is selected, and the next check wants it at the theme's own index, so
        // the tiles must keep the order of AppThemes::all().
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE(tiles.at(themes.indexOf(theme)).selected) << theme.id.toStdString();
        EXPECT_EQ(provider.currentTheme().id, theme.id);
    }

    // The tiles show each theme's own palette in the page's brightness.
    model.setThemeMode(ThemeProvider::Dark);
    // The loop has left the last theme selected, so the fourth tile can only match if it is drawn
    // from its own palette and not the current one.
    const DesktopPalette dark = ThemeProvider::resolve(true, themes.at(3).id);
    EXPECT_EQ(model.colorTiles().at(3).base, dark.base);
    EXPECT_EQ(model.colorTiles().at(3).positive, dark.positive);

    // Collecting the names also catches a second selected tile, and a failure then shows which
    // ones they were.
    QStringList selectedModes;
    for (const QVariant &tile : model.themeTiles())
        if (tile.toMap().value("selected").toBool())
            selectedModes << tile.toMap().value("name").toString();
    EXPECT_EQ(selectedModes, QStringList{"Dark"});

    // 0.87 is not an option itself; 0.85 is nearer to it than 0.9, so that one is shown as
    // selected.
    model.setTextSize(0.87);
    EXPECT_DOUBLE_EQ(model.selectedTextSize(), 0.85);
}

} // namespace
