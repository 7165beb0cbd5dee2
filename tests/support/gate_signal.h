#pragma once

#include <QObject>

// A signal a test raises by hand to let go of the coroutines that await it
// (qCoro(&gate, &GateSignal::raised)). QObject's own signals will not do:
// they are private, and QCoro's queued connection hands their private tag on
// as a reference bound to null, which the undefined-behaviour sanitizer stops.
class GateSignal : public QObject {
    Q_OBJECT
public:
    void raise() { emit raised(); }

signals:
    void raised();
};
