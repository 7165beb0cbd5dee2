/*
 * Runs the launch-at-login service against a fake host at the far end of an in-process messenger
 * link. A test sets the host's answer or error under a method name, runs the service's task to its
 * end, and then checks the result or the last call the host recorded.
 */
#include "ui/features/desktop/services/windows_launch_at_login_service.h"

#include <gtest/gtest.h>

#include "fake_host.h"
#include "task_wait.h"

namespace {

using engine::EncodableMap;
using engine::EncodableValue;

class LaunchAtLoginServiceTest : public testing::Test {
protected:
    // Declared first because the channels and the host are both built from it; the service in turn
    // keeps to these channels.
    engine::InProcessMessengerLink link;
    HostChannels channels{link.appSide()};
    FakeHost host{link};
    WindowsLaunchAtLoginService service{&channels};
};

} // namespace

TEST_F(LaunchAtLoginServiceTest, TheHostsAnswerIsTheSwitchAndNullIsOff)
{
    const struct {
        EncodableValue answer;
        bool enabled;
    } cases[] = {{EncodableValue(), false}, {EncodableValue(true), true}, {EncodableValue(false), false}};
    for (const auto &c : cases) {
        host.values["isEnabled"] = c.answer;
        EXPECT_EQ(runTask(service.isEnabled()), c.enabled);
    }
    EXPECT_EQ(host.calls.back(), (FakeHost::Call{HostChannels::kStartupChannel, "isEnabled", EncodableValue()}));

    runTask(service.setEnabled(true));
    EXPECT_EQ(host.calls.back(),
              (FakeHost::Call{HostChannels::kStartupChannel, "setEnabled", EncodableMap{{"enabled", true}}}));
}

TEST_F(LaunchAtLoginServiceTest, HostFailuresReachTheCaller)
{
    host.errors["isEnabled"] = "startup_registry";
    host.errors["setEnabled"] = "startup_registry";
    try {
        runTask(service.isEnabled());
        FAIL() << "a registry error read as a state";
    } catch (const PlatformChannelError &error) {
        EXPECT_EQ(error.code(), "startup_registry");
    }
    EXPECT_THROW(runTask(service.setEnabled(false)), PlatformChannelError);

    WindowsLaunchAtLoginService withoutHost;
    // With no channels of its own and no shared ones, the call must fail rather than read as
    // "off".
    HostChannels::setShared(nullptr);
    EXPECT_THROW(runTask(withoutHost.isEnabled()), MissingPluginError);
    engine::InProcessMessengerLink silent;
    // Channels exist here, but nothing answers at the other end; that fails the same way.
    HostChannels noHandlers(silent.appSide());
    EXPECT_THROW(runTask(WindowsLaunchAtLoginService(&noHandlers).setEnabled(true)), MissingPluginError);
}
