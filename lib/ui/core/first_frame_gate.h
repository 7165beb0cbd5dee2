#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// For a view: whether the window's first frame has been drawn, so that what
// it does not show waits for it. Passed from the start when no frame is
// awaited (later on, in tests).
class FirstFrameGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool passed READ passed NOTIFY passedChanged)

public:
    explicit FirstFrameGate(QObject *parent = nullptr);

    bool passed() const { return m_passed; }

signals:
    void passedChanged();

private:
    bool m_passed = false;
};
