#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>

class BuddyRepository;

// The page that takes a code someone shared: on success the user is told
// and the page closes; on a refusal it stays open with the code in place.
class BuddyAcceptModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit BuddyAcceptModel(QObject *parent = nullptr);
    explicit BuddyAcceptModel(std::shared_ptr<BuddyRepository> repository, QObject *parent = nullptr);

    bool busy() const { return m_busy; }

    // What the user reads for a failure of the acceptance.
    static QString messageFor(std::exception_ptr error);

    Q_INVOKABLE void accept(const QString &typed);
    QCoro::Task<> acceptNow(QString typed);

signals:
    void changed();
    // The link is made: the page closes.
    void accepted();

private:
    std::shared_ptr<BuddyRepository> m_repository;
    bool m_busy = false;
};
