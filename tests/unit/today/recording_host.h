#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "data/services/host_channels/host_channels.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

// The host's end of the tray channel over an in-process link: it records each
// call with its string-map arguments and answers as the test says. The
// application's holder is the process's shared one while it lives.
class RecordingHost {
public:
    enum class Answer { success, error, notImplemented };

    struct Call {
        QString method;
        QMap<QString, QString> arguments;
    };

    RecordingHost()
    {
        HostChannels::setShared(&channels);
        tray.setMethodCallHandler([this](const engine::MethodCall &call, engine::MethodResult result) {
            calls.append({QString::fromStdString(call.method), stringMap(call.arguments)});
            switch (answer) {
            case Answer::success:
                result.success();
                break;
            case Answer::error:
                result.error("bad_args", "Expected a string map");
                break;
            case Answer::notImplemented:
                result.notImplemented();
                break;
            }
        });
    }
    ~RecordingHost()
    {
        if (HostChannels::shared() == &channels)
            HostChannels::setShared(nullptr);
    }

    // Calls the application's handler on the tray channel as the host would.
    void callApp(const std::string &method, bool *answered = nullptr)
    {
        tray.invokeMethod(method, {}, [answered](const engine::MethodResponse &response) {
            if (answered)
                *answered = !response.isNotImplemented() && !response.isError();
        });
    }

    // The methods called, in order.
    QStringList methods() const
    {
        QStringList names;
        for (const Call &call : calls)
            names << call.method;
        return names;
    }

    engine::InProcessMessengerLink link;
    HostChannels channels{link.appSide()};
    engine::MethodChannel tray{link.hostSide(), HostChannels::kTrayChannel};
    Answer answer = Answer::success;
    QList<Call> calls;

private:
    static QMap<QString, QString> stringMap(const engine::EncodableValue &value)
    {
        QMap<QString, QString> result;
        if (const auto *map = value.getIf<engine::EncodableMap>()) {
            for (const auto &[key, item] : *map) {
                const auto *k = key.getIf<std::string>();
                const auto *v = item.getIf<std::string>();
                if (k && v)
                    result.insert(QString::fromStdString(*k), QString::fromStdString(*v));
            }
        }
        return result;
    }
};
