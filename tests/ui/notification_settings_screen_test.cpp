/*
 * Drives the phone's notification settings screen as a user would, by taps and keys, and checks
 * what comes out on the other side: the stored preferences, the calls the notification client
 * receives, the toast and the page left showing. The fixture puts the screen's repository and the
 * notification service over one preferences store, so a test seeds that store before it opens the
 * screen and reads it back after a tap. Replanning, dialogs and the file picker finish on later
 * turns of the event loop, so the tests wait on a visible result before they go on. The toast
 * service and the edition outlive a test, so teardown puts both back.
 */
#include <QStandardPaths>
#include <QFileInfo>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/notification_settings_repository.h"
#include "data/services/messages/toast_service.h"
#include "data/services/notifications/notification_service.h"
#include "drawn_contrast.h"
#include "phone_screen_test.h"
#include "ui/core/app_theme.h"
#include "ui/features/notifications/view_models/notification_settings_model.h"
#include "recording_notification_client.h"
#include "utils/edition.h"

namespace {

// The Notifications screen in the phone's navigator over the test's store,
// planning into a recording client.
class NotificationSettingsScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        setCurrentEdition(Edition::Phone);
        sl.registerLazySingleton<NotificationSettingsRepository>(
            [this]() { return std::make_shared<NotificationSettingsRepository>(&preferences); });
        // The service gets a repository object of its own, not the registered one. The two meet in
        // the preferences store, which is why both must be given the same one.
        sl.registerLazySingleton<NotificationService>([this]() {
            NotificationService::Dependencies deps;
            deps.preferences = [this]() -> Preferences & { return preferences; };
            deps.client = client;
            deps.settings = std::make_shared<NotificationSettingsRepository>(&preferences);
            deps.streakTrackingEnabled = []() { return true; };
            // Reports no completions, whatever the date. The lambda captures nothing, so its
            // coroutine frame relies on no closure that could be gone by the time it resumes.
            deps.completion = [](QDateTime) -> QCoro::Task<QMap<QString, bool>> { co_return QMap<QString, bool>(); };
            return std::make_shared<NotificationService>(std::move(deps));
        });
    }
    // The edition goes back to Desktop only after the base teardown, so the screen is taken down
    // under the edition it was opened in.
    void TearDown() override
    {
        ToastService::instance().remove();
        PhoneScreenTest::TearDown();
        setCurrentEdition(Edition::Desktop);
    }

    // Held by the fixture as well as by the service, so a test can read the recorded calls. Each
    // test gets a new fixture and so a new client.
    std::shared_ptr<RecordingNotificationClient> client = std::make_shared<RecordingNotificationClient>();
};

TEST_F(NotificationSettingsScreenTest, ASegmentTapStoresReplansAndToasts)
{
    open("NotificationSettingsScreen");
    ASSERT_TRUE(QTest::qWaitFor([this]() { return shown("prayerCard_fajr"); }));
    EXPECT_TRUE(item("segment_asr_azan")->property("selected").toBool());
    shots("notification_settings_defaults");

    harness.click(item("segment_fajr_off"));
    // The cancelAll call shows that the tap has reached the client. The checks after it do not
    // wait, so the preference, the selected segment and the toast must all be in place by then.
    ASSERT_TRUE(QTest::qWaitFor([this]() { return client->calls.contains("cancelAll"); }));
    EXPECT_EQ(preferences.getString("notification_sound_fajr"), "off");
    EXPECT_TRUE(item("segment_fajr_off")->property("selected").toBool());
    EXPECT_EQ(ToastService::instance().message(), "Fajr: Off");
    ToastService::instance().remove();
    shots("notification_settings_fajr_off");
}

// Every choice's label, the prayers' badges and the voice note read at 4.5:1
// on their faint tints over the card or the page, chosen or not, in every
// theme and brightness: the fixed amber of "Off" on a light card among them.
TEST_F(NotificationSettingsScreenTest, TintedWordsReadOnTheirFillsInEveryThemeAndBrightness)
{
    // Stored before the screen opens, so that "off" is measured chosen on Fajr and unchosen on
    // Asr, which stays at its default of azan; azan is then covered the other way round.
    preferences.setString("notification_sound_fajr", "off");
    open("NotificationSettingsScreen");
    ASSERT_TRUE(QTest::qWaitFor([this]() { return shown("prayerCard_fajr"); }));
    ASSERT_TRUE(item("segment_fajr_off")->property("selected").toBool());
    // Each word, and the fill it lies on with what is under that.
    struct Words {
        QString text;
        QString fill;
        // True when the fill lies straight on the page background, false when it lies on a card.
        // It picks the colour the fill is blended over.
        bool onPage;
    };
    std::vector<Words> words{{"defaultVoiceLabel", "defaultVoice", false},
                             {"uploadVoiceLabel", "uploadVoice", false},
                             {"voiceWarningText", "voiceWarningNote", false}};
    // For "fajr" and "off" this pairs segment_fajr_offLabel with segment_fajr_off. With the three
    // voice entries, two prayers of three segments and a badge each, and the three "all" buttons,
    // 14 pairs are measured per theme and brightness.
    for (const char *prayer : {"fajr", "asr"}) {
        for (const char *value : {"off", "default", "azan"}) {
            const QString segment = QStringLiteral("segment_%1_%2").arg(prayer, value);
            words.push_back({segment + "Label", segment, false});
        }
        words.push_back({QStringLiteral("badge_%1Label").arg(prayer), QStringLiteral("badge_%1").arg(prayer), false});
    }
    for (const char *all : {"allAzan", "allDefault", "allOff"})
        words.push_back({QString::fromLatin1(all) + "Label", all, true});

    ThemeProvider &theme = *providers.themeProvider();
    for (const AppTheme &colors : AppThemes::all()) {
        theme.setColorThemeById(colors.id);
        for (const bool dark : {false, true}) {
            theme.setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
            for (const Words &w : words) {
                // Read inside the loops because the colours change with each theme and mode set
                // above.
                const QColor under = w.onPage ? theme.colors().background : theme.colors().backgroundCard;
                // A tint lets what is under it show through, so contrast has to be taken against
                // the blended colour: at a tenth opacity, nine tenths of it come from the card or
                // page.
                const QColor fill = ColorMath::over(item(w.fill)->property("color").value<QColor>(), under);
                EXPECT_GE(drawnContrast(item(w.text), fill), ColorMath::kReadableContrast)
                    << colors.id.toStdString() << (dark ? " dark: " : " light: ") << w.text.toStdString() << " in "
                    << drawnTextColor(item(w.text), fill).name().toStdString() << " on " << fill.name().toStdString();
            }
        }
    }
}

TEST_F(NotificationSettingsScreenTest, AllOffActsOnlyWhenConfirmed)
{
    preferences.setString("azan_voice", "custom");
    preferences.setString("azan_custom_filename", "custom_azan.mp3");
    open("NotificationSettingsScreen");
    ASSERT_TRUE(QTest::qWaitFor([this]() { return shown("prayerCard_fajr"); }));
    EXPECT_EQ(text("voiceSubtitle"), "custom_azan.mp3");
    shots("notification_settings_custom_voice");

    reveal("notificationSettingsList", "allOff");
    harness.click(item("allOff"));
    settle();
    shots("notification_settings_all_off_dialog");
    // The dialog draws over the window, outside the page.
    const auto button = [this](const char *name) { return harness.window()->findChild<QQuickItem *>(name); };
    ASSERT_TRUE(button("cancelButton"));
    harness.click(button("cancelButton"));
    settle();
    // Checks that nothing is stored at all, not merely that the value differs from "off":
    // cancelling must write nothing.
    EXPECT_FALSE(preferences.getString("notification_sound_isha"));
    EXPECT_FALSE(client->calls.contains("cancelAll"));

    harness.click(item("allOff"));
    settle();
    harness.click(button("confirmButton"));
    // An unset preference compares unequal to "off", so the wait lasts until the value is really
    // written.
    ASSERT_TRUE(QTest::qWaitFor([this]() { return preferences.getString("notification_sound_isha") == "off"; }));
    ASSERT_TRUE(QTest::qWaitFor([]() { return ToastService::instance().message() == "All notifications turned off"; }));
}

TEST_F(NotificationSettingsScreenTest, BackClosesTheAllOffDialogAndKeepsTheScreen)
{
    // Gives Back somewhere to go: the depth is two with the settings screen on top, and one after
    // the last key press.
    open("PageBelow"); // not a screen: the placeholder stands in
    open("NotificationSettingsScreen", false);
    ASSERT_TRUE(QTest::qWaitFor([this]() { return shown("prayerCard_fajr"); }));
    // A popup, not an item.
    const auto dialog = [this]() { return harness.window()->findChild<QObject *>("allOffDialog"); };
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        SCOPED_TRACE(key);
        reveal("notificationSettingsList", "allOff");
        harness.click(item("allOff"));
        settle();
        // A popup counts as opened only when its enter transition has ended, so the key is sent to
        // a dialog that is fully up.
        ASSERT_TRUE(QTest::qWaitFor([&]() { return dialog() && dialog()->property("opened").toBool(); }));
        QTest::keyClick(harness.window(), key);
        // A popup stays visible through its exit transition, so this also keeps the next pass from
        // tapping while the old dialog is fading.
        EXPECT_TRUE(QTest::qWaitFor([&]() { return !dialog()->property("visible").toBool(); }));
        settle();
        EXPECT_EQ(nav().currentRoute(), "NotificationSettingsScreen");
        EXPECT_FALSE(preferences.getString("notification_sound_isha"));
    }
    // With the dialog gone, Back leaves the screen.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(nav().depth(), 1);
}

TEST_F(NotificationSettingsScreenTest, UploadOpensTheFilePickerAndTheAppLivesOn)
{
    open("NotificationSettingsScreen");
    ASSERT_TRUE(QTest::qWaitFor([this]() { return shown("uploadVoice"); }));
    harness.click(item("uploadVoice"));
    QQuickItem *loader = item("soundFileDialog");
    ASSERT_TRUE(loader);
    QObject *picker = nullptr;
    // Ends on either outcome, so a picker that cannot be made fails at once with the toast's words
    // instead of running out the time.
    ASSERT_TRUE(QTest::qWaitFor([&]() {
        picker = loader->property("item").value<QObject *>();
        return (picker && picker->property("shown").toBool())
               || ToastService::instance().message() == NotificationSettingsModel::kPickerUnavailable;
    }));
    ASSERT_TRUE(picker) << "the file picker could not be made: " << ToastService::instance().message().toStdString();
    EXPECT_EQ(picker->property("nameFilters").toStringList(),
              QStringList{"Sounds (*.mp3 *.wav *.aiff *.aif *.m4a *.caf)"});
    // It opens in the user's music folder, or home without one; never in
    // the process's working folder.
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // The standard location is only a path and may not exist on the machine running the test,
    // hence the folder check.
    const QString expected = QFileInfo(music).isDir() ? music : QDir::homePath();
    EXPECT_EQ(picker->property("startFolder").toUrl(), QUrl::fromLocalFile(expected));
    // Searches the whole window and gives the first item of that name, or null, so callers assert
    // before using it.
    const auto pickerItem = [this](const char *name) -> QQuickItem * {
        for (QQuickItem *candidate : harness.window()->findChildren<QQuickItem *>())
            if (candidate->objectName() == QLatin1String(name))
                return candidate;
        return nullptr;
    };
    QQuickItem *sheet = pickerItem("soundPickerTitle");
    ASSERT_NE(sheet, nullptr);
    // It names the folder it shows, and goes up from it.
    QQuickItem *folderName = pickerItem("soundPickerFolder");
    ASSERT_NE(folderName, nullptr);
    EXPECT_EQ(folderName->property("text").toString(), QDir::toNativeSeparators(expected));
    QDir above(expected);
    // From /home/user/Music this moves to /home/user. It fails at a root folder, where the Up
    // button would have nothing to show.
    ASSERT_TRUE(above.cdUp());
    harness.click(pickerItem("soundPickerUp"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return folderName->property("text").toString() == QDir::toNativeSeparators(above.absolutePath()); }));
    // Inside the phone's width, in the theme's card colour.
    const QRectF onScreen = sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
    EXPECT_GE(onScreen.left(), 0);
    EXPECT_LE(onScreen.right(), harness.window()->width());
    shots("notification_settings_file_picker");
    // Its view takes every tap until it has faded out.
    const auto faded = [this]() {
        for (QObject *object : harness.window()->findChildren<QObject *>())
            if (object->inherits("QQuickPopup") && object->property("visible").toBool())
                return false;
        return true;
    };
    QMetaObject::invokeMethod(picker, "reject");
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !picker->property("shown").toBool() && faded(); }));
    // An unset voice and a stored "default" both pass; what must not appear is a custom voice from
    // a dismissed pick.
    EXPECT_EQ(preferences.getString("azan_voice").value_or("default"), "default");
    // The dismissal ends the request on a later turn of the event loop.
    auto *model = nav().currentPage()->property("model").value<QObject *>();
    ASSERT_TRUE(model);
    EXPECT_TRUE(QTest::qWaitFor([model]() { return !model->property("picking").toBool(); }));
    // A second tap opens it again: the first request has ended. Back closes
    // it and leaves the screen as it was.
    harness.click(item("uploadVoice"));
    // Uses the picker pointer from the first opening, so the loader has to keep the same object
    // between requests.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return picker->property("shown").toBool(); }));
    QTest::keyClick(harness.window(), Qt::Key_Back);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !picker->property("shown").toBool() && faded(); }));
    EXPECT_EQ(nav().currentRoute(), "NotificationSettingsScreen");
    EXPECT_EQ(preferences.getString("azan_voice").value_or("default"), "default");
}

// Every text whole and apart at each offered text size on a small and a common phone.
TEST_F(NotificationSettingsScreenTest, EveryTextFitsAtEveryTextSizeAndPhoneSize)
{
    // The screen is passed as a name with a function that opens it, which leaves the moment of
    // opening to the sweep.
    sweep({{"NotificationSettingsScreen", [this] { open("NotificationSettingsScreen"); }}});
}

} // namespace
