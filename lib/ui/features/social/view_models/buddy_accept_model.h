#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>

#include "ui/features/social/view_models/invite_accept_model.h"

class BuddyRepository;

// The page that takes a code someone shared to become their buddy.
class BuddyAcceptModel : public InviteAcceptModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BuddyAcceptModel(QObject *parent = nullptr);
    explicit BuddyAcceptModel(std::shared_ptr<BuddyRepository> repository, QObject *parent = nullptr);

    // What the user reads for a failure of the acceptance.
    static QString messageFor(std::exception_ptr error);

    bool signedIn() const override;

protected:
    QCoro::Task<> join(QString code) override;
    QString failureMessage(std::exception_ptr error) const override { return messageFor(error); }
    QString successMessage() const override;

private:
    std::shared_ptr<BuddyRepository> m_repository;
};
