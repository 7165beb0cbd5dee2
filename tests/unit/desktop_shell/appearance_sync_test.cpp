/*
 * Checks that theme settings reach the host as an ordered list of text pairs, and that the list is
 * sent again only when it has changed or the host did not take it. The fixture joins a temporary
 * preferences database, a theme provider and a sync whose sender records each map and gives the
 * answer the test chose. Two further tests cover the text scale and the choice between the shell
 * and onboarding.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "preferences/preferences.h"
#include "providers/theme_provider.h"
#include "task_wait.h"
#include "ui/features/desktop/services/appearance_sync.h"
#include "ui/features/desktop/view_models/desktop_app.h"
#include "ui/features/desktop/view_models/desktop_root_model.h"

namespace {

// Records what reached the host and answers as the test says.
struct RecordingHost {
    QList<DisplayMap> sent;
    bool answer = true;

    // The returned function points back to this host, so the host must outlive the sync that holds
    // it.
    AppearanceSync::Sender sender()
    {
        return [this](DisplayMap map) -> QCoro::Task<bool> {
            sent.append(map);
            co_return answer;
        };
    }
};

class AppearanceSyncTest : public testing::Test {
protected:
    // Members are destroyed in reverse order, so the preferences are gone before the folder with
    // their database is removed.
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    ThemeProvider provider{&preferences};
    RecordingHost host;
    AppearanceSync sync{host.sender()};

    void syncNow() { runTask(sync.sync(provider)); }
};

QStringList keysOf(const DisplayMap &map)
{
    QStringList keys;
    for (const auto &[key, value] : map)
        keys << key;
    return keys;
}

// A missing key gives an empty string, the same as an empty value.
QString valueOf(const DisplayMap &map, const QString &key)
{
    for (const auto &[k, value] : map) {
        if (k == key)
            return value;
    }
    return {};
}

// Walks the keys of a, so a key found only in b is not reported.
QStringList differingKeys(const DisplayMap &a, const DisplayMap &b)
{
    QStringList keys;
    for (const QString &key : keysOf(a)) {
        if (valueOf(a, key) != valueOf(b, key))
            keys << key;
    }
    return keys;
}

} // namespace

TEST_F(AppearanceSyncTest, TheFirstSyncSendsAllKeysInOrderEvenForTheDefaultTheme)
{
    syncNow();
    ASSERT_EQ(host.sent.size(), 1);
    const QStringList keys = keysOf(host.sent.first());
    // Two leading keys, nine places from each base key up to the next checked position, and two
    // accents: 2 + 9 + 9 + 2 = 22.
    ASSERT_EQ(keys.size(), 22);
    EXPECT_EQ(keys.first(), "desktop_theme_id");
    EXPECT_EQ(keys.at(1), "app_theme_mode");
    EXPECT_EQ(keys.at(2), "desktop_base_dark");
    EXPECT_EQ(keys.at(11), "desktop_base_light");
    EXPECT_EQ(keys.at(20), "accent_dark");
    EXPECT_EQ(keys.at(21), "accent_light");
    EXPECT_EQ(valueOf(host.sent.first(), "desktop_theme_id"), "emerald_teal");
    EXPECT_EQ(valueOf(host.sent.first(), "app_theme_mode"), "system");
}

TEST_F(AppearanceSyncTest, ColoursAreSixLowerCaseDigits)
{
    EXPECT_EQ(AppearanceSync::colorText(QColor::fromRgba(0xFF0B110F)), "0b110f");
    // The alpha byte 80 is dropped. Leading zeros are kept, as in "0b110f".
    EXPECT_EQ(AppearanceSync::colorText(QColor::fromRgba(0x80ABCDEF)), "abcdef");
    EXPECT_EQ(AppearanceSync::colorText(QColor::fromRgba(0xFF000000)), "000000");
}

TEST_F(AppearanceSyncTest, OnlyAChangedMapIsSentAgain)
{
    syncNow();
    provider.setFontScale(1.0);
    syncNow();
    EXPECT_EQ(host.sent.size(), 1) << "a text-size change sends nothing";

    provider.setThemeMode(ThemeProvider::Dark);
    syncNow();
    ASSERT_EQ(host.sent.size(), 2);
    // Dark and light colours both travel in each map, so switching the mode alters the mode key
    // and no colour.
    EXPECT_EQ(differingKeys(host.sent.at(0), host.sent.at(1)), QStringList{"app_theme_mode"});
    EXPECT_EQ(valueOf(host.sent.at(1), "app_theme_mode"), "dark");
}

TEST_F(AppearanceSyncTest, AMapTheHostDidNotTakeIsSentAgain)
{
    // A refused map is not remembered as sent, so the second sync repeats it. Once accepted it is
    // remembered, and the third sync sends nothing: two sends in all.
    host.answer = false;
    syncNow();
    host.answer = true;
    syncNow();
    syncNow();
    EXPECT_EQ(host.sent.size(), 2);
    EXPECT_EQ(host.sent.at(0), host.sent.at(1));
}

TEST(DesktopTextScale, SystemScaleTimesTheUsersShareOfTheDefault)
{
    EXPECT_DOUBLE_EQ(DesktopApp::textScaleFor(1.0, 0.8), 1.0);
    // The default share is 0.8, so a user's 1.0 is 1.0 / 0.8 = 1.25 times the default, and 1.5 ×
    // 1.25 = 1.875.
    EXPECT_DOUBLE_EQ(DesktopApp::textScaleFor(1.5, 1.0), 1.875);
    EXPECT_DOUBLE_EQ(DesktopApp::textScaleFor(1.0, 1.0), 1.25);
}

TEST(DesktopRootChoice, TheShellNeedsANonBlankCityAndCountry)
{
    using Place = std::pair<std::optional<QString>, std::optional<QString>>;
    // Both parts are needed; a name of spaces counts as missing.
    const struct {
        Place place;
        DesktopRootModel::Stage stage;
    } cases[] = {
        {{QStringLiteral("London"), QStringLiteral("United Kingdom")}, DesktopRootModel::Shell},
        {{QStringLiteral("  "), QStringLiteral("United Kingdom")}, DesktopRootModel::Onboarding},
        {{QStringLiteral("London"), std::nullopt}, DesktopRootModel::Onboarding},
        {{std::nullopt, std::nullopt}, DesktopRootModel::Onboarding},
    };
    for (const auto &c : cases) {
        DesktopRootModel root([place = c.place]() -> QCoro::Task<Place> { co_return place; });
        runTask(root.check());
        EXPECT_EQ(root.stage(), c.stage) << c.place.first.value_or("(none)").toStdString();
    }
}
