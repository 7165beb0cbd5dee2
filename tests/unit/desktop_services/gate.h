#pragma once

#include <QObject>

#include <QCoroSignal>

// Holds a fake's answer back until the test opens it, as a slow network would.
class Gate : public QObject {
    Q_OBJECT
public:
    QCoro::Task<> wait() { co_await qCoro(this, &Gate::opened); }
    void open() { emit opened(); }
signals:
    void opened();
};
