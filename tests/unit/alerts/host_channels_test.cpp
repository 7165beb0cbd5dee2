/*
 * Checks how calls from the application to its host turn into values, booleans or exceptions,
 * using an in-process messenger link in place of a real host. The fixture puts HostChannels on the
 * application side and a method channel on the host side, and each test installs the handler that
 * decides the answer. invokeHostMethod raises what went wrong, sendToHost reduces most failures to
 * false, and TrayHostBridge is tested on top of the same channels.
 */
#include <gtest/gtest.h>

#include <optional>

#include "data/services/host_channels/host_channels.h"
#include "data/services/windows_alerts/host_bridge.h"
#include "engine/method_codec.h"
#include "task_wait.h"

namespace {

// The application's holder over an in-process link whose host side answers
// as the test says.
class HostChannelsTest : public ::testing::Test {
protected:
    // The link comes first because both ends below are built from it and must be destroyed before
    // it.
    engine::InProcessMessengerLink link;
    HostChannels channels{link.appSide()};
    engine::MethodChannel hostTray{link.hostSide(), HostChannels::kTrayChannel};
    QStringList received;

    // Calling this again replaces the earlier handler, while received keeps growing across
    // handlers. The result is passed by reference so that a test may answer at once or copy it and
    // answer later.
    void answerWith(std::function<void(engine::MethodResult &)> answer)
    {
        hostTray.setMethodCallHandler([this, answer](const engine::MethodCall &call, engine::MethodResult result) {
            received << QString::fromStdString(call.method);
            answer(result);
        });
    }
};

TEST_F(HostChannelsTest, CallAnswersTheValueOrRaisesWhatTheHostSaid)
{
    answerWith([](engine::MethodResult &result) { result.success(engine::EncodableValue(true)); });
    EXPECT_EQ(runTask(invokeHostMethod(channels.tray(), "isEnabled")), engine::EncodableValue(true));

    answerWith([](engine::MethodResult &result) { result.error("bad_args", "Expected a string map"); });
    try {
        runTask(invokeHostMethod(channels.tray(), "update", engine::EncodableMap{}));
        FAIL() << "an error answer succeeded";
    } catch (const PlatformChannelError &e) {
        EXPECT_EQ(e.code(), "bad_args");
        EXPECT_EQ(e.message(), "Expected a string map");
    }

    answerWith([](engine::MethodResult &result) { result.notImplemented(); });
    EXPECT_THROW(runTask(invokeHostMethod(channels.tray(), "title")), MissingPluginError);
    // No handler at all on the host side is the same.
    EXPECT_THROW(runTask(invokeHostMethod(channels.startup(), "isEnabled")), MissingPluginError);
}

TEST_F(HostChannelsTest, AnAnswerThatIsNoReplyIsItsOwnError)
{
    // Sets a raw handler beneath the method codec, so bytes that do not decode as a reply can be
    // sent back.
    link.hostSide().setMessageHandler(HostChannels::kTrayChannel, [](std::span<const uint8_t>, engine::BinaryReply reply) {
        const uint8_t garbage[] = {7, 1, 2};
        reply(garbage);
    });
    EXPECT_THROW(runTask(invokeHostMethod(channels.tray(), "update")), MalformedReplyError);
    // sendToHost swallows a missing handler and a host error, but a malformed reply still reaches
    // the caller as an exception.
    EXPECT_THROW(runTask(sendToHost(channels.tray(), "update")), MalformedReplyError);
}

TEST_F(HostChannelsTest, SendSwallowsAMissingHandlerAndAHostErrorAndSaysWhetherItWorked)
{
    // No handler was set for the widget channel, so this is the missing-handler case; the next one
    // is an error answer from the host.
    EXPECT_FALSE(runTask(sendToHost(channels.widget(), "update")));
    answerWith([](engine::MethodResult &result) { result.error("bad_args"); });
    EXPECT_FALSE(runTask(sendToHost(channels.tray(), "update")));
    answerWith([](engine::MethodResult &result) { result.success(); });
    EXPECT_TRUE(runTask(sendToHost(channels.tray(), "update")));
}

TEST_F(HostChannelsTest, RepliesThatComeLaterResumeTheCaller)
{
    // The copied result keeps the call open after the handler has returned.
    std::optional<engine::MethodResult> held;
    answerWith([&held](engine::MethodResult &result) { held = result; });
    bool answered = false;
    // The captures live in the lambda object, not in the coroutine frame, so the lambda needs a
    // name that outlives the suspended task. Calling a temporary lambda would leave dangling
    // references on resumption.
    auto waiting = [&]() -> QCoro::Task<> {
        QCoro::Task<bool> sending = sendToHost(channels.tray(), "title");
        answered = co_await std::move(sending);
    };
    QCoro::Task<> task = waiting();
    EXPECT_FALSE(answered);
    // The handler must already have run by now, as held is dereferenced; the task has been
    // suspended at its co_await since waiting() was called.
    held->success();
    runTask(std::move(task));
    EXPECT_TRUE(answered);
}

TEST_F(HostChannelsTest, TrayBridgeCallsTheHostWithAnEmptyMapAndKeepsItsErrorCodes)
{
    engine::EncodableValue arguments;
    // Replaces the fixture's usual handler because this test also needs the arguments and a
    // different answer per method.
    hostTray.setMethodCallHandler([&](const engine::MethodCall &call, engine::MethodResult result) {
        received << QString::fromStdString(call.method);
        arguments = call.arguments;
        if (call.method == "playAzan")
            result.error("audio_path", "Could not locate the Azan sound");
        else
            result.success();
    });
    TrayHostBridge bridge(&channels.tray());
    runTask(bridge.stopAzan());
    runTask(bridge.open());
    // Holds what the latest call, open, sent: an empty map and not a null value.
    EXPECT_EQ(arguments, engine::EncodableValue(engine::EncodableMap{}));
    try {
        runTask(bridge.playAzan());
        FAIL() << "playAzan succeeded";
    } catch (const PlatformChannelError &e) {
        EXPECT_EQ(e.code(), "audio_path");
    }
    EXPECT_EQ(received, (QStringList{"stopAzan", "open", "playAzan"}));

    // Without the host's handler the call fails too; the shared holder is used
    // when the bridge is given no channel.
    hostTray.setMethodCallHandler({});
    HostChannels::setShared(&channels);
    EXPECT_THROW(runTask(TrayHostBridge().open()), MissingPluginError);
    // Clearing the holder covers a bridge with neither a channel nor a shared holder, and also
    // keeps the static pointer from outliving this fixture's channels.
    HostChannels::setShared(nullptr);
    EXPECT_THROW(runTask(TrayHostBridge().open()), MissingPluginError);
}

} // namespace
