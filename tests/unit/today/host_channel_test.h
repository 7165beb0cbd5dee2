#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "preferences/preferences.h"
#include "recording_host.h"
#include "task_wait.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/services/menubar_channel.h"

// The host's channels over a recording host, on preferences of their own,
// with the 12-hour clock and the countdown title, and nothing recorded yet.
class HostChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        preferences = std::make_unique<Preferences>(folder.filePath("preferences.sqlite"));
        Preferences::setShared(preferences.get());
        runTask(DesktopClock::set(false));
        MenubarChannel::setFormat(MenubarTitleFormat::nameCountdown);
        preferences->clear();
        host.calls.clear();
    }
    void TearDown() override { Preferences::setShared(nullptr); }

    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    RecordingHost host;
};
