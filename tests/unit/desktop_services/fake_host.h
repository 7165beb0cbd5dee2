#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/services/host_channels/host_channels.h"
#include "engine/method_channel.h"

// The host's ends of the three channels over an in-process link: every call
// is noted, and answered with success and no value, with the error the test
// set for its method, or held until the test answers.
class FakeHost {
public:
    struct Call {
        std::string channel;
        std::string method;
        engine::EncodableValue arguments;

        friend bool operator==(const Call &, const Call &) = default;
    };

    explicit FakeHost(engine::InProcessMessengerLink &link)
        : m_tray(link.hostSide(), HostChannels::kTrayChannel),
          m_widget(link.hostSide(), HostChannels::kWidgetChannel),
          m_startup(link.hostSide(), HostChannels::kStartupChannel)
    {
        for (engine::MethodChannel *channel : {&m_tray, &m_widget, &m_startup})
            listen(*channel);
    }

    std::vector<Call> calls;
    // Methods answered with this error code (message "refused").
    std::map<std::string, std::string> errors;
    // Methods answered with this value.
    std::map<std::string, engine::EncodableValue> values;
    // Answers wait in `held` until the test gives them.
    bool hold = false;
    std::deque<engine::MethodResult> held;

    // Answers held calls, and the calls they lead to, until none is left.
    void answerAll()
    {
        while (!held.empty()) {
            engine::MethodResult next = held.front();
            held.pop_front();
            next.success();
        }
    }

    // The channel stops answering, as a host without it.
    void removeWidgetChannel() { m_widget.setMethodCallHandler({}); }
    void restoreWidgetChannel() { listen(m_widget); }

    // A call from the host to the application on the widget channel; its
    // answer.
    std::optional<engine::MethodResponse> sendWidgetEvent(const std::string &method,
                                                          const engine::EncodableValue &arguments)
    {
        std::optional<engine::MethodResponse> answer;
        m_widget.invokeMethod(method, arguments, [&](const engine::MethodResponse &r) { answer = r; });
        return answer;
    }

private:
    void listen(engine::MethodChannel &channel)
    {
        channel.setMethodCallHandler([this, name = channel.name()](const engine::MethodCall &call,
                                                                   engine::MethodResult result) {
            calls.push_back({name, call.method, call.arguments});
            if (const auto error = errors.find(call.method); error != errors.end())
                result.error(error->second, "refused");
            else if (const auto value = values.find(call.method); value != values.end())
                result.success(value->second);
            else if (hold)
                held.push_back(result);
            else
                result.success();
        });
    }

    engine::MethodChannel m_tray;
    engine::MethodChannel m_widget;
    engine::MethodChannel m_startup;
};
