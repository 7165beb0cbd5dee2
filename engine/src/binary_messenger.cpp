/*
 * Joins two endpoints inside one process, so that a message sent on one side reaches the handler
 * registered under the same channel name on the other. Both endpoints work on one shared State,
 * which holds the dispatcher and the handler tables. A send posts a task that looks up the peer's
 * handler and runs it; the reply travels back as a second posted task. State has no lock, so
 * registering handlers and running tasks must not overlap on different threads.
 */
#include "engine/binary_messenger.h"

#include <map>
#include <vector>

namespace engine {

struct InProcessMessengerLink::State {
    Dispatcher dispatch;
    // Indexed by the receiving side: 0 for the app, 1 for the host.
    std::map<std::string, BinaryMessageHandler> handlers[2];

    // Without a dispatcher the task runs in place, so the handler may run, and even reply, before
    // send returns.
    void post(std::function<void()> task)
    {
        if (dispatch)
            dispatch(std::move(task));
        else
            task();
    }
};

class InProcessMessengerLink::Endpoint : public BinaryMessenger {
public:
    Endpoint(std::weak_ptr<State> state, int side) : m_state(std::move(state)), m_side(side) {}

    void send(const std::string &channel, std::span<const uint8_t> message, BinaryReply reply) override
    {
        auto state = m_state.lock();
        if (!state)
            return;
        // The span only borrows the caller's bytes, and the task may run after send has returned.
        std::vector<uint8_t> copy(message.begin(), message.end());
        // A queued task must not keep State alive; once the link is gone it finds nothing to lock
        // and does nothing.
        std::weak_ptr<State> weak = m_state;
        const int peer = 1 - m_side;
        state->post([weak, peer, channel, copy = std::move(copy), reply = std::move(reply)]() {
            auto state = weak.lock();
            if (!state)
                return;
            // Route the answer back through the loop as well, so the sender
            // always sees it after send has returned when a dispatcher is set.
            BinaryReply answer = [weak, reply](std::span<const uint8_t> bytes) {
                if (!reply)
                    return;
                auto state = weak.lock();
                if (!state)
                    return;
                std::vector<uint8_t> answerCopy(bytes.begin(), bytes.end());
                state->post([reply, answerCopy = std::move(answerCopy)]() { reply(answerCopy); });
            };
            // The lookup happens when the task runs, so a handler registered after send but before
            // then still gets the message.
            auto it = state->handlers[peer].find(channel);
            if (it == state->handlers[peer].end() || !it->second) {
                answer({});
                return;
            }
            BinaryMessageHandler handler = it->second; // the handler may replace itself
            handler(copy, std::move(answer));
        });
    }

    void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) override
    {
        auto state = m_state.lock();
        if (!state)
            return;
        if (handler)
            state->handlers[m_side][channel] = std::move(handler);
        else
            state->handlers[m_side].erase(channel);
    }

private:
    std::weak_ptr<State> m_state;
    int m_side;
};

InProcessMessengerLink::InProcessMessengerLink(Dispatcher dispatch)
    : m_state(std::make_shared<State>())
{
    m_state->dispatch = std::move(dispatch);
    m_app = std::make_unique<Endpoint>(m_state, 0);
    m_host = std::make_unique<Endpoint>(m_state, 1);
}

InProcessMessengerLink::~InProcessMessengerLink() = default;

BinaryMessenger &InProcessMessengerLink::appSide() { return *m_app; }
BinaryMessenger &InProcessMessengerLink::hostSide() { return *m_host; }

} // namespace engine
