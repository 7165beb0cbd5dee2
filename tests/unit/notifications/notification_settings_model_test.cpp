#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "../prayer/scoped_time_zone.h"
#include "data/repositories/notification_settings_repository.h"
#include "paths/app_directories.h"
#include "preferences/preferences.h"
#include "qt_printers.h"
#include "task_wait.h"
#include "ui/features/notifications/view_models/file_picker.h"
#include "ui/features/notifications/view_models/notification_settings_model.h"

namespace {

// Answers each pick with the next queued file, once the test lets it.
class QueuedFilePicker : public FilePicker {
public:
    int opened = 0;
    std::optional<QString> file;
    QCoro::Task<std::optional<QString>> pickFile(QStringList) override
    {
        // The answer comes from the field at the time of the pick and stays there, so a second
        // pick gets the same path until a test sets another. With the field empty the pick yields
        // no file.
        ++opened;
        const std::optional<QString> answer = file;
        co_return answer;
    }
};

QCoro::Task<> countRun(int &runs, bool fail)
{
    // Counted before the throw, so a failed run is included.
    ++runs;
    if (fail)
        throw std::runtime_error("the plan failed");
    co_return;
}

class NotificationSettingsModelTest : public testing::Test {
public:
    QTemporaryDir folder;
    Preferences preferences{folder.filePath("preferences.sqlite")};
    std::shared_ptr<NotificationSettingsRepository> settings =
        std::make_shared<NotificationSettingsRepository>(&preferences);
    std::shared_ptr<QueuedFilePicker> picker = std::make_shared<QueuedFilePicker>();
    int runs = 0;
    bool failRuns = false;
    QStringList toasts;
    std::unique_ptr<NotificationSettingsModel> model;

    void SetUp() override
    {
        // Set before the model exists, so that whatever goes into the application support folder
        // lands in the temporary one.
        AppDirectories::setApplicationSupport(folder.path());
        // The run callback reads failRuns at each call, so a test can turn failure on after SetUp.
        // Toasts are kept as "role icon message".
        model = std::make_unique<NotificationSettingsModel>(NotificationSettingsModel::Services{
            settings, picker, [this]() { return countRun(runs, failRuns); },
            [this](QString message, QString role, QString icon) { toasts << role + " " + icon + " " + message; }});
        runTask(model->load());
    }

    QString soundFile(const QString &name) const
    {
        // The bytes are no real audio; the tests depend on the file's name and on its being there.
        // The QFile closes on return, which flushes the bytes to disk.
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("sound");
        return file.fileName();
    }

    QVariantMap prayer(int index) const { return model->prayers().at(index).toMap(); }
};

TEST_F(NotificationSettingsModelTest, AMissingSettingShowsAzanAndTheSameSegmentTappedAgainStoresAndReplans)
{
    EXPECT_FALSE(model->loading());
    EXPECT_EQ(prayer(2).value("value"), "azan");
    EXPECT_EQ(prayer(2).value("label"), "Azan");
    EXPECT_EQ(prayer(2).value("subtitle"), "Afternoon Prayer");

    // "azan" is already shown but was never stored. Comparing the tap with the shown value and
    // stopping there would leave the key unwritten and the plan as it was.
    runTask(model->updateSetting("asr", "azan"));
    EXPECT_EQ(preferences.getString("notification_sound_asr"), "azan");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(toasts, QStringList{"primary notifications_active Asr: Azan"});

    runTask(model->updateSetting("fajr", "off"));
    EXPECT_EQ(toasts.last(), "warning notifications_off Fajr: Off");
    EXPECT_TRUE(prayer(0).value("off").toBool());
}

TEST_F(NotificationSettingsModelTest, AFailingRunKeepsTheStoredSettingShownWithoutAToast)
{
    failRuns = true;
    // The exception passes through updateSetting to the caller. The setting was stored before the
    // run and is not rolled back, and the toast, which comes after the run, never appears.
    EXPECT_THROW(runTask(model->updateSetting("isha", "default")), std::runtime_error);
    EXPECT_EQ(prayer(4).value("label"), "Default Ringtone");
    EXPECT_EQ(preferences.getString("notification_sound_isha"), "default");
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(NotificationSettingsModelTest, TheVoiceChoicesFollowTheStoredVoice)
{
    // "Default" while the default is in use does nothing.
    model->chooseDefaultVoice();
    runTask(model->load());
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(model->uploadLabel(), "Upload");

    picker->file = soundFile("call.wav");
    runTask(model->pickCustomAzan());
    EXPECT_EQ(model->uploadLabel(), "Change");
    // The picked call.wav goes under a fixed name and keeps its extension.
    EXPECT_EQ(model->voiceSubtitle(), "custom_azan.wav");
    EXPECT_EQ(toasts.last(), "primary music_note Custom azan sound set");

    // A type iPhone cannot play: its warning replaces the success toast.
    picker->file = soundFile("call.mp3");
    runTask(model->pickCustomAzan());
    EXPECT_EQ(toasts.last(), QString("warning error ") + NotificationSettingsRepository::kIosSoundWarning);

    // This file is never created. Unlike a failed run, a failed pick doesn't throw: it ends in a
    // toast, and picking() has to drop back to false or the button would stay blocked.
    picker->file = folder.filePath("notes.txt");
    runTask(model->pickCustomAzan());
    EXPECT_EQ(toasts.last(), QString("warning error ") + NotificationSettingsModel::kPickFailed);
    EXPECT_FALSE(model->picking());

    runTask(model->resetToDefaultAzan());
    EXPECT_EQ(model->uploadLabel(), "Upload");
    EXPECT_EQ(toasts.last(), "primary mosque Default azan restored");
}

TEST_F(NotificationSettingsModelTest, TwoQuickTapsOpenOnePicker)
{
    // This picker sends a signal and waits for answer(), so the first pick is still open when the
    // second tap comes.
    auto waiting = std::make_shared<ScreenFilePicker>();
    NotificationSettingsModel screenModel(
        {settings, waiting, [this]() { return countRun(runs, false); }, [](QString, QString, QString) {}});
    int requests = 0;
    QObject::connect(waiting.get(), &ScreenFilePicker::requested, [&]() { ++requests; });

    // The first call has to set picking() before it returns; the second tap follows at once, with
    // no event loop turn between them.
    screenModel.chooseCustomVoice();
    screenModel.chooseCustomVoice();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(screenModel.picking());

    // An empty URL stands for closing the picker without a file. The request count is checked
    // again afterwards to show that the second tap was dropped, not put off until the first pick
    // ended.
    waiting->answer(QUrl());
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !screenModel.picking(); }));
    EXPECT_EQ(requests, 1);
}

TEST_F(NotificationSettingsModelTest, TheQuickActionsSetAllFive)
{
    runTask(model->setAll("off"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(prayer(i).value("value"), "off") << i;
    EXPECT_EQ(toasts.last(), "warning notifications_off All notifications turned off");
    runTask(model->setAll("default"));
    EXPECT_EQ(toasts.last(), "primary notifications All prayers set to Default Ringtone");
    // One run for each setAll, not one for each of the five prayers it changes.
    EXPECT_EQ(runs, 2);
}

} // namespace
