#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QCoroTask>

// Where the library hub's cards lead: the phone's navigator in the
// application, a fake in tests.
class LibraryHomeNavigator : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Pushes the route as a new page; done when that page has left.
    virtual QCoro::Task<> push(QString route, QVariantMap args) = 0;
    virtual bool canPop() const = 0;
    // The light haptic tick that comes before every navigation.
    virtual void lightTick() = 0;

signals:
    // canPop may have changed.
    void changed();
};
