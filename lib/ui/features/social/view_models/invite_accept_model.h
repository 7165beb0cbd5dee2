#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>

class BuddyRepository;

// What the buddy and family code pages share: the code as typed, trimmed,
// is joined once at a time; on success the schedule upload starts at once
// (the new people should see this user's windows), the user is told and the
// page closes; on a refusal it stays open with the code in place.
class InviteAcceptModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // A code is joined only by a signed-in user; the page offers the sign-in first.
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)

public:
    bool busy() const { return m_busy; }
    // By the repository that joins the code.
    virtual bool signedIn() const = 0;

    Q_INVOKABLE void signIn();

    Q_INVOKABLE void accept(const QString &typed);
    QCoro::Task<> acceptNow(QString typed);

signals:
    void changed();
    // Joined: the page closes.
    void accepted();

protected:
    InviteAcceptModel(std::shared_ptr<BuddyRepository> uploads, QString logName, QObject *parent);

    // Shares the user's name and takes the code; the backend's refusal
    // reaches the caller.
    virtual QCoro::Task<> join(QString code) = 0;
    virtual QString failureMessage(std::exception_ptr error) const = 0;
    virtual QString successMessage() const = 0;

private:
    std::shared_ptr<BuddyRepository> m_uploads;
    QString m_logName;
    bool m_busy = false;
};
