/*
 * Checks the model behind the widget configuration page, from loading stored options through
 * choosing values to saving them. The fixture's page() builds a model over real preferences in a
 * temporary folder and replaces the rest: a storage that logs its writes, a fixed clock, and
 * records of toasts and closes. A save writes preferences and the widget storage in turn and stops
 * at the first failure, so the log and the preference keys together show how far it came. Gates
 * hold a load or a save halfway for the tests about overlapping work.
 */
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/services/widgets/widget_option.h"
#include "data/services/widgets/widget_storage.h"
#include "domain/models/widget_config_keys.h"
#include "preferences/preferences.h"
#include "providers/theme_provider.h"
#include "task_wait.h"
#include "ui/features/home_widgets/view_models/ios_widget_appearance.h"
#include "ui/features/home_widgets/view_models/widget_config_model.h"
#include "widget_config_test_support.h"

namespace {

// What the page asked to show; of the icon only the code point is kept, which is enough to tell
// success from failure.
struct Toast {
    QString message;
    QColor color;
    qint64 icon;
};

class WidgetConfigModelTest : public testing::Test {
protected:
    // The page of key over this store; its reads of the store wait for the
    // gate when asked to.
    std::unique_ptr<WidgetConfigModel> page(const QString &key, bool gated = false)
    {
        WidgetConfigServices services;
        services.preferences = [this, gated]() -> QCoro::Task<Preferences *> {
            // A gated page stops here before it has read anything, so it shows its initial values
            // until the gate is released.
            if (gated)
                co_await gate.wait();
            co_return &preferences;
        };
        // Looked up on each call, so a test can swap the storage after the page has been built.
        services.storage = [this]() { return storage; };
        // A fixed time makes the last-updated value of a save predictable.
        services.nowMs = []() { return qint64(1765800000123); };
        services.toast = [this](const QString &message, const QColor &color, const IconData &icon) {
            toasts.append({message, color, icon.codePoint});
        };
        services.close = [this]() { ++closes; };
        auto model = std::make_unique<WidgetConfigModel>(services, &theme);
        model->setConfigKey(key);
        model->start();
        return model;
    }
    void save(WidgetConfigModel &model) { runTask(model.saveConfiguration()); }

    QTemporaryDir folder;
    Preferences preferences{folder.filePath(QStringLiteral("preferences.sqlite"))};
    ThemeProvider theme{&preferences, []() { return false; }};
    // Declared before the storage, which writes into it by reference and so must not outlive it.
    WriteLog log;
    std::shared_ptr<WidgetStorage> storage = std::make_shared<LoggingWidgetStorage>(log);
    HoldingGate gate;
    QList<Toast> toasts;
    int closes = 0;
};

TEST_F(WidgetConfigModelTest, ASaveConfirmsAndClosesAndIsOfferedOnlyOnceTheLoadHasEnded)
{
    preferences.setString("prayer_small_color", "purple");
    const auto model = page("prayer_small", true);
    QSignalSpy applied(model.get(), &WidgetConfigModel::valuesChanged);
    EXPECT_EQ(model->color(), "green") << "the initial value until the load applies";
    EXPECT_FALSE(model->canSave());
    // A save that ran now would store \"green\" over the \"purple\" that has not been read yet.
    save(*model);
    EXPECT_TRUE(log.lines.isEmpty()) << "an early tap does not store the initial values";

    gate.release();
    EXPECT_EQ(applied.count(), 1) << "one change applies everything read";
    EXPECT_EQ(model->color(), "purple");
    EXPECT_EQ(model->theme(), "dark");
    ASSERT_TRUE(model->canSave());

    save(*model);
    EXPECT_TRUE(log.lines.contains("storage prayer_small_color=purple"));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].message, "Widget configuration saved!");
    EXPECT_EQ(toasts[0].color, QColor::fromRgba(0xFF2E7D32));
    EXPECT_EQ(toasts[0].icon, 0xE92D);
    EXPECT_EQ(closes, 1);
}

TEST_F(WidgetConfigModelTest, NoSecondSaveRunsWhileOneIsUnderWay)
{
    const auto model = page("prayer_large");
    HoldingGate storageGate;
    // Each write waits at the gate before it reaches the log, which keeps a save under way for as
    // long as the test needs.
    struct HeldStorage : LoggingWidgetStorage {
        HeldStorage(WriteLog &log, HoldingGate &gate) : LoggingWidgetStorage(log), gate(gate) {}
        QCoro::Task<> saveWidgetData(QString key, QVariant value) override
        {
            co_await gate.wait();
            QCoro::Task<> write = LoggingWidgetStorage::saveWidgetData(key, value);
            co_await std::move(write);
        }
        HoldingGate &gate;
    };
    // Swapped in only after the page has loaded, since the gate is meant to hold the save.
    storage = std::make_shared<HeldStorage>(log, storageGate);
    // Started without waiting for its end: it can only finish after the release below.
    model->save();
    EXPECT_TRUE(model->saving());
    EXPECT_FALSE(model->canSave());
    // A second tap while the first save is held. It must be dropped, not queued, or the theme line
    // would appear twice in the log after the release.
    model->save();
    storageGate.release();
    EXPECT_FALSE(model->saving());
    EXPECT_EQ(log.lines.filter("prayer_large_theme").size(), 1) << "one save reached the storage";
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(WidgetConfigModelTest, AWronglyTypedOptionStillLoadsThePageAndOffersTheSave)
{
    preferences.setString("prayer_small_d_color", "purple");
    // This option is stored as a bool elsewhere, so the text \"on\" has the wrong type. The page
    // must still finish loading, as a load that never ends would keep the save locked.
    preferences.setString("prayer_small_d_show_countdown", "on");
    const auto model = page("prayer_small_d");
    EXPECT_TRUE(model->canSave());
    EXPECT_EQ(model->color(), "purple") << "the options stored with their own type are kept";
}

TEST_F(WidgetConfigModelTest, APageClosedBeforeItsLoadEndsAppliesNothing)
{
    auto model = page("prayer_small", true);
    // The page goes away while its read is still waiting. The release lets that read go on, and it
    // must then leave the destroyed model alone.
    model.reset();
    gate.release();
    EXPECT_FALSE(gate.holding());
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(WidgetConfigModelTest, AFailingWriteStopsTheSaveKeepsThePageAndALaterSaveStartsOver)
{
    const auto model = page("lock_screen_large");
    auto &bridge = static_cast<LoggingWidgetStorage &>(*storage);
    // Writes to the storage are counted from 1, so two lines reach the log and the third write
    // fails.
    bridge.failAt = 3; // lock_large_text_color
    save(*model);
    EXPECT_EQ(log.lines, QStringList({"storage lock_large_style=vertical", "storage lock_large_theme=dark"}));
    QStringList written = preferences.keys();
    written.sort();
    // Five keys stand here against two storage lines, because preferences are written ahead of the
    // storage. The text colour is among them although its storage write failed.
    EXPECT_EQ(written, QStringList({"lock_large_style", "lock_large_text_color", "lock_large_theme",
                                    "lock_screen_large_color", "lock_screen_large_theme"}))
        << "the writes before stay";
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].message, "Error saving configuration");
    EXPECT_EQ(toasts[0].color, QColor::fromRgba(0xFFC62828));
    EXPECT_EQ(toasts[0].icon, 0xE001);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(model->canSave());

    log.lines.clear();
    // 0 matches no write, so the storage works again.
    bridge.failAt = 0;
    model->setColor("gold");
    save(*model);
    // The second save begins with the first key again and does not go on from the one that failed.
    // The last-updated stamp comes at the very end, after all the values.
    EXPECT_EQ(log.lines.first(), "storage lock_large_style=vertical");
    EXPECT_EQ(preferences.getString("lock_screen_large_color"), "gold");
    EXPECT_EQ(log.lines.last(), "storage lock_screen_large_last_updated=1765800000123");
    EXPECT_EQ(closes, 1);
}

TEST_F(WidgetConfigModelTest, WithoutAWidgetBridgeOnlyTheFirstPreferencesAreWritten)
{
    // This storage fails on its first write, so the keys found afterwards are just the preferences
    // a save writes before it turns to the storage.
    storage = std::make_shared<UnavailableWidgetStorage>();
    const std::pair<const char *, QStringList> cases[] = {
        {"prayer_small", {"prayer_small_color", "prayer_small_layout", "prayer_small_theme"}},
        {"daily_dua", {"daily_dua_color", "daily_dua_layout", "dua_widget_theme"}},
        {"lock_screen_large", {"lock_large_style", "lock_screen_large_color", "lock_screen_large_theme"}},
        {"lock_screen_small", {"lock_screen_small_color", "lock_screen_small_theme", "lock_small_text_color"}},
        {"ios_all_prayers", {"ios_all_prayers_color"}},
    };
    for (const auto &[key, written] : cases) {
        // All cases share one store and one list of toasts, so both are emptied to count for the
        // current key alone.
        preferences.clear();
        toasts.clear();
        const auto model = page(key);
        save(*model);
        QStringList keys = preferences.keys();
        keys.sort();
        EXPECT_EQ(keys, written) << key;
        ASSERT_EQ(toasts.size(), 1) << key;
        EXPECT_EQ(toasts[0].message, "Error saving configuration") << key;
    }
}

TEST_F(WidgetConfigModelTest, DoneLeavesAFixedDesignWidgetWithoutWriting)
{
    const auto model = page("ios_daily_dua");
    EXPECT_TRUE(model->isIos());
    EXPECT_TRUE(model->isIosContent());
    // A fixed design has no options to store, so leaving the page closes it without a save or a
    // message.
    model->done();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(preferences.keys().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(WidgetConfigModelTest, SelectorsMarkTheExactValueAndATapAlwaysSetsItsField)
{
    const auto model = page("lock_screen_large");
    EXPECT_EQ(model->lockScreenThemes()->selectedRow(), -1) << "\"dark\" is no lock-screen theme";
    EXPECT_EQ(model->textColors()->selectedRow(), 0) << "white";
    EXPECT_EQ(model->layouts()->selectedRow(), 0) << "vertical";

    // Row 1 is \"glass\". Choosing it gives the selector a marked row, which it did not have while
    // the theme was \"dark\".
    model->lockScreenThemes()->choose(1);
    EXPECT_EQ(model->theme(), "glass");
    EXPECT_EQ(model->lockScreenThemes()->selectedRow(), 1);
    QSignalSpy changed(model.get(), &WidgetConfigModel::valuesChanged);
    model->lockScreenThemes()->choose(1);
    EXPECT_EQ(changed.count(), 1) << "a tap on the chosen option sets it again";

    // The text colour and the accent share one field and one id for green.
    model->textColors()->choose(3);
    EXPECT_EQ(model->color(), "green");
    EXPECT_EQ(model->colors()->selectedRow(), 3);
    model->colors()->choose(1);
    EXPECT_EQ(model->color(), "brown");
    // \"brown\" is an accent but not a text colour, so the text selector marks nothing although
    // both read the same field.
    EXPECT_EQ(model->textColors()->selectedRow(), -1);

    const QColor textGreen = model->textColors()->data(model->textColors()->index(3),
                                                       WidgetConfigOptionListModel::ColorRole).value<QColor>();
    const QColor accentGreen = model->colors()->data(model->colors()->index(3),
                                                     WidgetConfigOptionListModel::ColorRole).value<QColor>();
    // The id \"green\" is shared but the swatch is not: each list draws its own shade. QColor
    // ignores the alpha byte of a plain QRgb value, so both sides are opaque.
    EXPECT_EQ(textGreen, QColor(0xFF4CAF50));
    EXPECT_EQ(accentGreen, QColor(0xFF27AE60));
}

TEST_F(WidgetConfigModelTest, TimeAndCountdownIsBothOnIosKeysOnly)
{
    // The label is the same on both pages but the stored id differs: iOS keys keep \"both\", the
    // others \"countdown\".
    const std::pair<const char *, const char *> cases[] = {
        {"ios_next_prayer", "both"}, {"prayer_small", "countdown"}};
    for (const auto &[key, stored] : cases) {
        const auto model = page(key);
        const auto modes = model->displayModes();
        EXPECT_EQ(modes->data(modes->index(1), WidgetConfigOptionListModel::LabelRole).toString(), "Time + Countdown");
        modes->choose(1);
        EXPECT_EQ(model->displayMode(), stored) << key;
    }
    // The loop above chose values without saving them, so this page finds nothing stored and shows
    // its default.
    const auto ios = page("ios_next_prayer");
    EXPECT_EQ(ios->displayModes()->selectedRow(), 1) << "nothing stored reads as \"Time + Countdown\"";
}

TEST_F(WidgetConfigModelTest, SwitchesFlipTheirOwnOptionAndStyleIsSavedAsRead)
{
    const auto model = page("prayer_small_d");
    EXPECT_TRUE(model->showCountdown()) << "\"Show Percentage\" is on when nothing is stored";
    model->setSwitch("showCountdown", false);
    // An unknown switch name changes nothing, so the values below are those of the first call
    // alone.
    model->setSwitch("noSuchOption", false);
    EXPECT_FALSE(model->showCountdown());
    EXPECT_EQ(model->style(), "circular");
    save(*model);
    EXPECT_EQ(preferences.getBool("prayer_small_d_show_countdown"), false);
    // The test never sets the style; the save still writes the value the load gave it.
    EXPECT_TRUE(log.lines.contains("storage prayer_small_d_style=circular"));
}

TEST_F(WidgetConfigModelTest, TheHeaderNamesTheWidgetAndTheIosColourIsTheAppliedThemesDarkPrimary)
{
    // Named as the gallery names the widget the page configures.
    for (const WidgetOption &option : defaultWidgetOptions()) {
        // Options without a configuration page have no key and are passed over.
        if (const std::optional<QString> key = WidgetConfigKeys::forWidgetId(option.id)) {
            EXPECT_EQ(page(*key)->title(), option.name + " Widget") << key->toStdString();
        }
    }
    EXPECT_EQ(page("prayer_large_b")->title(), "Prayer Times (Large) Widget");
    const auto unknown = page("prayer_streak");
    // An unknown key takes \"Widget\" as its name, and the usual ending is added to that as well.
    EXPECT_EQ(unknown->title(), "Widget Widget");
    EXPECT_EQ(unknown->headerIcon(), "widgets_outlined");

    const auto ios = page("ios_all_prayers");
    const AppTheme &applied = AppThemes::all().at(2);
    // Set after the page was built, so the page has to read the colour from the provider and not
    // keep the one it started with.
    theme.setColorTheme(applied);
    EXPECT_EQ(ios->iosThemeColor(), applied.dark.primary);
    // The preview changes what the app shows for the moment, while the widget colour stays with
    // the theme that was set.
    theme.previewTheme(AppThemes::all().at(4));
    EXPECT_EQ(ios->iosThemeColor(), applied.dark.primary) << "a preview is not applied";
}

TEST_F(WidgetConfigModelTest, TheIosAccentFollowsTheAppliedDarkPrimaryAndAnUnknownKeyIsSavedAsRead)
{
    const AppTheme &applied = AppThemes::all().at(2);
    theme.setColorTheme(applied);
    // In light mode the palette on screen differs from the dark one, so the match below shows that
    // the accent does not simply follow the screen.
    ASSERT_FALSE(theme.isDarkMode()) << "the app shows its light palette";
    const auto model = page("ios_next_prayer");
    model->setColor("theme");
    EXPECT_EQ(IosWidgetAppearance::accentOf(model->color(), model->iosThemeColor()), applied.dark.primary);

    model->setColor("pink");
    // \"pink\" is drawn in the fallback green. The invalid QColor shows that the theme colour
    // plays no part for a key other than \"theme\".
    EXPECT_EQ(IosWidgetAppearance::accentOf(model->color(), model->iosThemeColor()),
              IosWidgetAppearance::accentOf("green", QColor()));
    save(*model);
    // The key goes to the storage unchanged, not replaced by the green it is drawn in. The pattern
    // is tied to the end of the line, so it finds the one colour entry and nothing longer.
    EXPECT_EQ(log.lines.filter(QRegularExpression("_color=pink$")).size(), 1) << log.lines.join('\n').toStdString();
}

} // namespace
