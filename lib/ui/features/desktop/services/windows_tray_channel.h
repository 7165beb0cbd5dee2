#pragma once

#include <QList>
#include <QString>

#include <QCoroTask>

#include <string>
#include <string_view>
#include <utility>

#include "engine/encodable_value.h"

// Display data as the application writes it: text keys to text values, in
// the order they were put. Times sit under "_time_raw" keys as ISO-8601 local
// date-times until they leave for the host.
using DisplayMap = QList<std::pair<QString, QString>>;

// A display-map key of the shared key table as a QString.
inline QString displayKey(std::string_view key) { return QString::fromUtf8(key.data(), qsizetype(key.size())); }

// The application's side of the tray channel: display data and the tray
// title. A host that is missing or refuses costs nothing (the send is
// dropped); any other failure reaches the caller.
class WindowsTrayChannel {
public:
    WindowsTrayChannel() = delete;

    static QCoro::Task<> update(DisplayMap map);
    // The same send, answering whether the host took it (false for a missing
    // host or a refusal).
    static QCoro::Task<bool> updateAnswered(DisplayMap map);
    static QCoro::Task<> title(QString text);
    // What "update" sends: each "_time_raw" key becomes "_time_millis" with
    // the time as Unix epoch milliseconds ("0" when it does not parse); other
    // keys pass unchanged.
    static DisplayMap payload(const DisplayMap &map);

private:
    static QCoro::Task<bool> _send(std::string method, engine::EncodableValue arguments);
};
