/*
 * Turns display data and the tray title into channel messages and sends them to the host. Both
 * update calls first rewrite the time keys, then convert the text pairs to a wire map, and share
 * one send with the title. That send reports whether the host answered; only one of the public
 * calls passes the result on.
 */
#include "ui/features/desktop/services/windows_tray_channel.h"

#include "data/services/host_channels/host_channels.h"
#include "engine/display_map_keys.h"
#include "utils/iso_date_time.h"

namespace {

engine::EncodableValue toWire(const DisplayMap &map)
{
    engine::EncodableMap wire;
    // Assignment by key means that a key present twice in the list is sent once, with its later
    // value.
    for (const auto &[key, value] : map)
        wire[engine::EncodableValue(key.toStdString())] = engine::EncodableValue(value.toStdString());
    return engine::EncodableValue(std::move(wire));
}

} // namespace

DisplayMap WindowsTrayChannel::payload(const DisplayMap &map)
{
    const QString rawSuffix = displayKey(display_map::kRawTimeSuffix);
    DisplayMap result;
    result.reserve(map.size());
    for (const auto &[key, value] : map) {
        if (!key.endsWith(rawSuffix)) {
            result.append({key, value});
            continue;
        }
        // Only the suffix is swapped: "next_time_raw" keeps "next" and becomes "next_time_millis".
        const QString millisKey = key.left(key.size() - rawSuffix.size()) + displayKey(display_map::kMillisTimeSuffix);
        // A text that does not parse still yields an entry, so the host gets the key with "0"
        // instead of missing it.
        const std::optional<QDateTime> time = iso_date_time::parse(value);
        result.append({millisKey, time ? QString::number(time->toMSecsSinceEpoch()) : displayKey(display_map::kNoTime)});
    }
    return result;
}

QCoro::Task<> WindowsTrayChannel::update(DisplayMap map)
{
    QCoro::Task<bool> sending = _send("update", toWire(payload(map)));
    co_await std::move(sending);
}

QCoro::Task<bool> WindowsTrayChannel::updateAnswered(DisplayMap map)
{
    QCoro::Task<bool> sending = _send("update", toWire(payload(map)));
    const bool answered = co_await std::move(sending);
    co_return answered;
}

QCoro::Task<> WindowsTrayChannel::title(QString text)
{
    engine::EncodableMap arguments{{engine::EncodableValue("text"), engine::EncodableValue(text.toStdString())}};
    QCoro::Task<bool> sending = _send("title", engine::EncodableValue(std::move(arguments)));
    co_await std::move(sending);
}

QCoro::Task<bool> WindowsTrayChannel::_send(std::string method, engine::EncodableValue arguments)
{
    // Looked up at each send, so a holder that appears later is used without any setup here.
    HostChannels *channels = HostChannels::shared();
    // No channels at all is a run without the host, as a missing handler is.
    if (!channels)
        co_return false;
    QCoro::Task<bool> sending = sendToHost(channels->tray(), std::move(method), std::move(arguments));
    const bool answered = co_await std::move(sending);
    co_return answered;
}
