/*
 * Tests NotificationSettingsRepository with a real preferences database and real files in a
 * temporary folder. Tests write candidate sound files with pick(), pass them to the repository,
 * and then compare its getters with the stored keys and with the contents of the support folder.
 * Together they pin the defaults, the key names, the channel version that rises with each change
 * of azan, and the rule that a refused or failed pick leaves earlier state alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "data/repositories/notification_settings_repository.h"
#include "paths/app_directories.h"
#include "preferences/preferences.h"
#include "task_wait.h"

namespace {

class NotificationSettingsTest : public ::testing::Test {
protected:
    // The order is a dependency chain: the database lies in folder, and the repository holds a
    // plain pointer to preferences. Reverse destruction releases them before the folder is
    // deleted.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences =
        std::make_unique<Preferences>(folder.path() + QStringLiteral("/preferences.sqlite"));
    NotificationSettingsRepository repository{preferences.get()};
    QString picks = folder.path() + QStringLiteral("/picked");
    QString sounds = folder.path() + QStringLiteral("/support/azan_sounds");

    // The support folder is a static setting, so it is pointed at this test's own directory.
    // azan_sounds is deliberately not created, which lets a test detect whether the repository
    // made it.
    void SetUp() override
    {
        AppDirectories::setApplicationSupport(folder.path() + QStringLiteral("/support"));
        QDir().mkpath(picks + QStringLiteral("/my.music"));
    }
    void TearDown() override { AppDirectories::setApplicationSupport(QString()); }

    // Returns the full path of the written file. The content is flushed when the local QFile is
    // destroyed on return, so the caller can read it straight away.
    QString pick(const QString &name, const QByteArray &content = "sound")
    {
        QFile file(picks + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    }

    // A file that cannot be opened gives the same empty result as an empty one, so the tests
    // compare against non-empty content.
    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up.
    // Sorting by name makes the list comparable.
    QStringList soundFiles() const { return QDir(sounds).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(NotificationSettingsTest, AFreshInstallReadsTheDefaults)
{
    OrderedVariantMap expected;
    for (const char *prayer : {"fajr", "dhuhr", "asr", "maghrib", "isha"})
        expected.insert(QLatin1String(prayer), QStringLiteral("azan"));
    EXPECT_EQ(runTask(repository.getAllSettings()), expected);
    EXPECT_EQ(runTask(repository.getAzanVoice()), "default");
    EXPECT_EQ(runTask(repository.getCustomAzanFilename()), std::nullopt);
    EXPECT_EQ(runTask(repository.getAzanChannelVersion()), 1);
    // The id is built from the version, so version 1 gives channel_azan_v1.
    EXPECT_EQ(runTask(repository.getAzanChannelId()), "channel_azan_v1");
    EXPECT_TRUE(runTask(repository.isSunnahReminderEnabled()));
    EXPECT_TRUE(runTask(repository.isQadha30mWarningEnabled()));
    EXPECT_TRUE(runTask(repository.isQadha10mWarningEnabled()));
    EXPECT_TRUE(runTask(repository.isMidnightWarningEnabled()));
}

TEST_F(NotificationSettingsTest, PrayerNamesInAnyCaseShareOneKeyAndSwitchesAreStored)
{
    runTask(repository.setSoundSetting(QStringLiteral("Fajr"), QStringLiteral("off")));
    EXPECT_EQ(runTask(repository.getSoundSetting(QStringLiteral("fajr"))), "off");
    // Reads the database directly to pin the stored key: "Fajr" is lowercased into
    // notification_sound_fajr.
    EXPECT_EQ(preferences->getString(QStringLiteral("notification_sound_fajr")), QStringLiteral("off"));

    runTask(repository.setMidnightWarningEnabled(false));
    EXPECT_FALSE(runTask(repository.isMidnightWarningEnabled()));
    EXPECT_EQ(preferences->getBool(QStringLiteral("notif_midnight_warning_enabled")), false);
}

TEST_F(NotificationSettingsTest, CustomFilesReplaceEachOtherAndBumpTheChannel)
{
    // The stored name keeps just the extension, in lower case: Call.MP3 becomes custom_azan.mp3.
    // An mp3 is accepted but returns a warning, whereas the caf file below returns none.
    const std::optional<QString> mp3Warning = runTask(repository.setCustomAzanFile(pick("Call.MP3", "first")));
    EXPECT_EQ(mp3Warning, QString::fromUtf8(NotificationSettingsRepository::kIosSoundWarning));
    EXPECT_EQ(runTask(repository.getCustomAzanFilename()), "custom_azan.mp3");
    EXPECT_EQ(runTask(repository.getAzanVoice()), "custom");
    EXPECT_EQ(runTask(repository.getAzanChannelVersion()), 2);

    runTask(repository.setCustomAzanFile(pick("again.mp3", "second")));
    EXPECT_EQ(runTask(repository.getAzanChannelVersion()), 3);
    EXPECT_EQ(runTask(repository.setCustomAzanFile(pick("ring.caf"))), std::nullopt);
    EXPECT_EQ(runTask(repository.getCustomAzanFilename()), "custom_azan.caf");
    // Replacement happens per extension: the second mp3 overwrote the first, but choosing a caf
    // leaves the mp3 in place.
    EXPECT_EQ(soundFiles(), (QStringList{"custom_azan.caf", "custom_azan.mp3"}));
    EXPECT_EQ(contentOf(sounds + QStringLiteral("/custom_azan.mp3")), "second");

    runTask(repository.resetToDefaultAzan());
    EXPECT_EQ(runTask(repository.getAzanVoice()), "default");
    // Resetting changes the voice and keeps the custom file name. The version counts the changes
    // from 1: three picks bring it to 4 and the reset to 5.
    EXPECT_EQ(runTask(repository.getCustomAzanFilename()), "custom_azan.caf");
    EXPECT_EQ(runTask(repository.getAzanChannelVersion()), 5);
}

TEST_F(NotificationSettingsTest, FilesOfOtherTypesAreRefusedBeforeAnythingIsTouched)
{
    // In the first path the dot belongs to the folder my.music, so the file has no extension;
    // searching the whole path for a dot would get this wrong. That file was not created either,
    // so the type is judged before the file is read. "tone." has a dot but an empty extension.
    for (const QString &file : {picks + QStringLiteral("/my.music/song"), pick("x.exe"), pick("tone.")}) {
        EXPECT_THROW(runTask(repository.setCustomAzanFile(file)), UnsupportedAzanFileError) << file.toStdString();
    }
    EXPECT_FALSE(QDir(sounds).exists());
    EXPECT_TRUE(preferences->keys().isEmpty());
}

TEST_F(NotificationSettingsTest, AFailedCopyKeepsTheEarlierFileAndSettings)
{
    runTask(repository.setCustomAzanFile(pick("first.wav", "earlier")));
    // The extension is accepted, so this passes the type check and fails at the copy. Its target
    // is the existing custom_azan.wav, which would be lost if it were removed before the new copy
    // had succeeded.
    EXPECT_THROW(runTask(repository.setCustomAzanFile(picks + QStringLiteral("/gone.wav"))), std::runtime_error);

    EXPECT_EQ(contentOf(sounds + QStringLiteral("/custom_azan.wav")), "earlier");
    EXPECT_EQ(soundFiles(), QStringList{"custom_azan.wav"}) << "no temporary file is left";
    // One successful pick took the version from 1 to 2; the failed one did not raise it.
    EXPECT_EQ(runTask(repository.getAzanChannelVersion()), 2);
    EXPECT_EQ(runTask(repository.getAzanVoice()), "custom");

    // Picking the custom file itself again keeps it whole.
    runTask(repository.setCustomAzanFile(sounds + QStringLiteral("/custom_azan.wav")));
    // Source and target are the same file here, so emptying the target before reading the source
    // would destroy the sound.
    EXPECT_EQ(contentOf(sounds + QStringLiteral("/custom_azan.wav")), "earlier");
}

} // namespace
