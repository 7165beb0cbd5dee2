#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>

class BuddyRepository;
class FamilyRepository;

// The page that takes a family code someone shared: on success the user is
// told and the page closes; on a refusal it stays open with the code in place.
class FamilyAcceptModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit FamilyAcceptModel(QObject *parent = nullptr);
    FamilyAcceptModel(std::shared_ptr<FamilyRepository> families, std::shared_ptr<BuddyRepository> uploads,
                      QObject *parent = nullptr);

    bool busy() const { return m_busy; }

    // What the user reads for a failure of the joining.
    static QString messageFor(std::exception_ptr error);

    Q_INVOKABLE void accept(const QString &typed);
    QCoro::Task<> acceptNow(QString typed);

signals:
    void changed();
    // The user joined: the page closes.
    void accepted();

private:
    std::shared_ptr<FamilyRepository> m_families;
    std::shared_ptr<BuddyRepository> m_uploads;
    bool m_busy = false;
};
