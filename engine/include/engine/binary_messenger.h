#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace engine {

// Called once with the answer to a message. An empty answer means that no
// handler took the message.
using BinaryReply = std::function<void(std::span<const uint8_t> reply)>;
using BinaryMessageHandler = std::function<void(std::span<const uint8_t> message, BinaryReply reply)>;

// Carries binary messages on named channels between the application library
// and its host.
class BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;

    // The message is copied before send returns; reply may be empty when no
    // answer is wanted.
    virtual void send(const std::string &channel, std::span<const uint8_t> message, BinaryReply reply = {}) = 0;
    // An empty handler removes the channel's handler.
    virtual void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) = 0;
};

// Runs a task later on the owner's loop. Without one, messages are delivered
// synchronously inside send, which is what most tests want.
using Dispatcher = std::function<void(std::function<void()> task)>;

// Two connected messengers in one process: what one side sends reaches the
// handler the other side set for that channel. A channel without a handler on
// the other side is answered at once with the empty reply.
class InProcessMessengerLink {
public:
    explicit InProcessMessengerLink(Dispatcher dispatch = {});
    ~InProcessMessengerLink();
    InProcessMessengerLink(const InProcessMessengerLink &) = delete;
    InProcessMessengerLink &operator=(const InProcessMessengerLink &) = delete;

    BinaryMessenger &appSide();
    BinaryMessenger &hostSide();

private:
    struct State;
    class Endpoint;
    std::shared_ptr<State> m_state;
    std::unique_ptr<Endpoint> m_app;
    std::unique_ptr<Endpoint> m_host;
};

} // namespace engine
