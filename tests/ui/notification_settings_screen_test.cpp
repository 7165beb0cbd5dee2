#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "data/repositories/notification_settings_repository.h"
#include "data/services/messages/toast_service.h"
#include "data/services/notifications/notification_service.h"
#include "phone_screen_test.h"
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
        sl.registerLazySingleton<NotificationService>([this]() {
            NotificationService::Dependencies deps;
            deps.preferences = [this]() -> Preferences & { return preferences; };
            deps.client = client;
            deps.settings = std::make_shared<NotificationSettingsRepository>(&preferences);
            deps.streakTrackingEnabled = []() { return true; };
            deps.completion = [](QDateTime) -> QCoro::Task<QMap<QString, bool>> { co_return QMap<QString, bool>(); };
            return std::make_shared<NotificationService>(std::move(deps));
        });
    }
    void TearDown() override
    {
        ToastService::instance().remove();
        PhoneScreenTest::TearDown();
        setCurrentEdition(Edition::Desktop);
    }

    std::shared_ptr<RecordingNotificationClient> client = std::make_shared<RecordingNotificationClient>();
};

TEST_F(NotificationSettingsScreenTest, ASegmentTapStoresReplansAndToasts)
{
    open("NotificationSettingsScreen");
    ASSERT_TRUE(QTest::qWaitFor([this]() { return shown("prayerCard_fajr"); }));
    EXPECT_TRUE(item("segment_asr_azan")->property("selected").toBool());
    shots("notification_settings_defaults");

    harness.click(item("segment_fajr_off"));
    ASSERT_TRUE(QTest::qWaitFor([this]() { return client->calls.contains("cancelAll"); }));
    EXPECT_EQ(preferences.getString("notification_sound_fajr"), "off");
    EXPECT_TRUE(item("segment_fajr_off")->property("selected").toBool());
    EXPECT_EQ(ToastService::instance().message(), "Fajr: Off");
    ToastService::instance().remove();
    shots("notification_settings_fajr_off");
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
    EXPECT_FALSE(preferences.getString("notification_sound_isha"));
    EXPECT_FALSE(client->calls.contains("cancelAll"));

    harness.click(item("allOff"));
    settle();
    harness.click(button("confirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([this]() { return preferences.getString("notification_sound_isha") == "off"; }));
    ASSERT_TRUE(QTest::qWaitFor([]() { return ToastService::instance().message() == "All notifications turned off"; }));
}

} // namespace
