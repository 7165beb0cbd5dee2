/*
 * Runs MethodChannel end to end over an in-process link: invokeMethod on one side reaches the
 * handler set on the other, and the answer returns through the caller's response callback. The
 * fixture opens a channel of the same name on each side of a link that delivers within the call,
 * so most tests can look at the collected responses straight away. Silence, unreadable bytes and
 * exceptions each have to come back as a defined response. The last test gives the link a
 * dispatcher and runs the queued work by hand.
 */
#include "engine/method_channel.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

using namespace engine;

namespace {

const char kChannel[] = "com.example/test";

// Collects every response a caller receives.
struct Responses {
    std::vector<MethodResponse> received;
    // The callback points at this object, which must stay in place until the last response has
    // arrived.
    ResponseCallback callback()
    {
        return [this](const MethodResponse &r) { received.push_back(r); };
    }
};

class MethodChannelTest : public testing::Test {
protected:
    // Declared before the channels, which are built from its two sides and are destroyed before
    // it.
    InProcessMessengerLink link;
    MethodChannel app{link.appSide(), kChannel};
    MethodChannel host{link.hostSide(), kChannel};
    Responses responses;
};

} // namespace

TEST_F(MethodChannelTest, SuccessCarriesTheValue)
{
    host.setMethodCallHandler([](const MethodCall &call, MethodResult result) {
        // Returning the method name with a mark added proves that the name reached the handler and
        // that the value came from there.
        result.success(EncodableValue(call.method + "!"));
    });
    app.invokeMethod("isVisible", EncodableValue(EncodableMap{}), responses.callback());
    ASSERT_EQ(responses.received.size(), 1u);
    ASSERT_TRUE(responses.received[0].isSuccess());
    EXPECT_EQ(responses.received[0].value(), EncodableValue("isVisible!"));
}

TEST_F(MethodChannelTest, ErrorCarriesCodeMessageAndDetails)
{
    host.setMethodCallHandler([](const MethodCall &, MethodResult result) {
        result.error("bad_args", "Unknown widget clock", EncodableValue(int32_t{7}));
    });
    app.invokeMethod("setVisible", {}, responses.callback());
    ASSERT_EQ(responses.received.size(), 1u);
    ASSERT_TRUE(responses.received[0].isError());
    EXPECT_EQ(responses.received[0].error().code, "bad_args");
    EXPECT_EQ(responses.received[0].error().message, "Unknown widget clock");
    EXPECT_EQ(responses.received[0].error().details, EncodableValue(int32_t{7}));
}

TEST_F(MethodChannelTest, OnlyTheFirstAnswerIsDelivered)
{
    host.setMethodCallHandler([](const MethodCall &, MethodResult result) {
        // Copies share one answered state. Once result has sent 1, the copy's 2, the late error
        // and the not-implemented answer are all dropped, and the copy reports itself as answered.
        MethodResult copy = result;
        result.success(EncodableValue(int32_t{1}));
        copy.success(EncodableValue(int32_t{2}));
        result.error("late", "ignored");
        copy.notImplemented();
        EXPECT_TRUE(copy.answered());
    });
    app.invokeMethod("m", {}, responses.callback());
    ASSERT_EQ(responses.received.size(), 1u);
    EXPECT_EQ(responses.received[0].value(), EncodableValue(int32_t{1}));
}

TEST_F(MethodChannelTest, UnansweredOrUnhandledCallsAreNotImplemented)
{
    // No handler on the host side at all: the absent host.
    app.invokeMethod("update", {}, responses.callback());
    // A handler that returns without answering.
    host.setMethodCallHandler([](const MethodCall &, MethodResult) {});
    // The handler lets its result go without using it, and that alone produces the response, so
    // the caller is not left waiting.
    app.invokeMethod("update", {}, responses.callback());
    // A handler that says so.
    host.setMethodCallHandler([](const MethodCall &, MethodResult result) { result.notImplemented(); });
    app.invokeMethod("update", {}, responses.callback());

    // Checked before the loop, which would pass on an empty list.
    ASSERT_EQ(responses.received.size(), 3u);
    for (const auto &r : responses.received)
        EXPECT_TRUE(r.isNotImplemented());
}

TEST_F(MethodChannelTest, AnswerMayComeLater)
{
    // Keeps a copy of the result alive after the handler returns. That holds the call open; with
    // no copy left it would be answered as not implemented.
    std::optional<MethodResult> pending;
    host.setMethodCallHandler([&](const MethodCall &, MethodResult result) { pending = result; });
    app.invokeMethod("isEnabled", {}, responses.callback());
    EXPECT_TRUE(responses.received.empty());

    pending->success(EncodableValue(true));
    // Drops the kept copy after it has answered. The count below shows that this sends no second
    // response.
    pending.reset();
    ASSERT_EQ(responses.received.size(), 1u);
    EXPECT_EQ(responses.received[0].value(), EncodableValue(true));
}

TEST_F(MethodChannelTest, CallsFlowBothWays)
{
    Responses hostSide;
    // Echoes the arguments, so comparing the reply with the map that was sent covers its journey
    // in both directions.
    app.setMethodCallHandler([](const MethodCall &call, MethodResult result) {
        result.success(call.arguments);
    });
    host.invokeMethod("changed", EncodableValue(EncodableMap{{EncodableValue("key"), EncodableValue("locked")}}),
                      hostSide.callback());
    ASSERT_EQ(hostSide.received.size(), 1u);
    EXPECT_EQ(hostSide.received[0].value(),
              EncodableValue(EncodableMap{{EncodableValue("key"), EncodableValue("locked")}}));
}

TEST_F(MethodChannelTest, MalformedCallIsAnsweredWithAnError)
{
    bool handlerRan = false;
    host.setMethodCallHandler([&](const MethodCall &, MethodResult) { handlerRan = true; });
    // Byte 7 announces text and 200 its length, but only one byte follows, so the method name
    // cannot be read.
    const std::vector<uint8_t> garbage = {7, 200, 'x'};
    std::vector<uint8_t> reply;
    // Sent on the raw link because invokeMethod would encode a well-formed call. The reply arrives
    // as a view of bytes, so it is copied for decoding after the callback.
    link.appSide().send(kChannel, garbage, [&](std::span<const uint8_t> bytes) { reply.assign(bytes.begin(), bytes.end()); });
    EXPECT_FALSE(handlerRan);
    const MethodResponse response = StandardMethodCodec::decodeEnvelope(reply);
    ASSERT_TRUE(response.isError());
    EXPECT_EQ(response.error().code, "malformed_call");
}

TEST_F(MethodChannelTest, MalformedReplyReachesTheCallerAsAnError)
{
    // Takes the place of a channel on the host side, so the bytes of the reply can be chosen
    // freely. A reply opens with 0 for success or 1 for an error, and 9 is neither.
    link.hostSide().setMessageHandler(kChannel, [](std::span<const uint8_t>, BinaryReply reply) {
        const std::vector<uint8_t> garbage = {9, 9};
        reply(garbage);
    });
    app.invokeMethod("m", {}, responses.callback());
    ASSERT_EQ(responses.received.size(), 1u);
    ASSERT_TRUE(responses.received[0].isError());
    EXPECT_EQ(responses.received[0].error().code, "malformed_reply");
}

TEST_F(MethodChannelTest, HandlerExceptionBecomesAnError)
{
    // The exception must not escape through invokeMethod into the caller. Its what() text becomes
    // the error message.
    host.setMethodCallHandler([](const MethodCall &, MethodResult) -> void { throw std::runtime_error("boom"); });
    app.invokeMethod("m", {}, responses.callback());
    ASSERT_EQ(responses.received.size(), 1u);
    ASSERT_TRUE(responses.received[0].isError());
    EXPECT_EQ(responses.received[0].error().code, "handler_exception");
    EXPECT_EQ(responses.received[0].error().message, "boom");
}

TEST_F(MethodChannelTest, ReleasedChannelNoLongerHandlesCalls)
{
    {
        // Leaving the scope destroys the channel and must take its handler with it; otherwise the
        // call below would be answered with success.
        MethodChannel temporary(link.hostSide(), "com.example/temporary");
        temporary.setMethodCallHandler([](const MethodCall &, MethodResult result) { result.success(); });
    }
    MethodChannel caller(link.appSide(), "com.example/temporary");
    caller.invokeMethod("m", {}, responses.callback());
    ASSERT_EQ(responses.received.size(), 1u);
    EXPECT_TRUE(responses.received[0].isNotImplemented());
}

TEST(InProcessMessenger, DispatcherDefersDeliveryAndReply)
{
    // Declared before the link, whose dispatcher refers to it. Work is only stored here and runs
    // when the loop below takes it out.
    std::deque<std::function<void()>> queue;
    InProcessMessengerLink link([&](std::function<void()> task) { queue.push_back(std::move(task)); });
    MethodChannel app(link.appSide(), kChannel);
    MethodChannel host(link.hostSide(), kChannel);
    host.setMethodCallHandler([](const MethodCall &, MethodResult result) { result.success(EncodableValue(true)); });

    Responses responses;
    app.invokeMethod("m", {}, responses.callback());
    EXPECT_TRUE(responses.received.empty()); // nothing happens inside invokeMethod

    // Delivering the call may queue the reply as a further task, so the loop goes on until the
    // queue is empty instead of running a fixed number of tasks.
    while (!queue.empty()) {
        auto task = std::move(queue.front());
        queue.pop_front();
        task();
    }
    ASSERT_EQ(responses.received.size(), 1u);
    EXPECT_EQ(responses.received[0].value(), EncodableValue(true));
}
