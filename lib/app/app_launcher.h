#pragma once

#include <QString>
#include <QUrl>

#include "engine/binary_messenger.h"

class QQmlApplicationEngine;

namespace app {

enum class Edition { Desktop, Phone };

// Starts the application library inside a QML engine: loads the root of the
// chosen edition. The messenger carries the method channels to the host; it
// must outlive the engine.
class AppLauncher {
public:
    AppLauncher(QQmlApplicationEngine &engine, engine::BinaryMessenger &hostMessenger);

    // Returns false, with the reason in errorText(), when the root could not be
    // loaded.
    bool start(Edition edition);
    QString errorText() const { return m_errorText; }

    static QUrl rootUrl(Edition edition);

private:
    QQmlApplicationEngine &m_engine;
    engine::BinaryMessenger &m_hostMessenger;
    QString m_errorText;
};

// Runs messenger tasks on the Qt event loop of the calling thread, so that
// channel handlers and replies always run after the send that caused them.
engine::Dispatcher queuedOnEventLoop();

} // namespace app
