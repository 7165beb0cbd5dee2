#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>

#include "ui/features/social/view_models/invite_accept_model.h"

class BuddyRepository;
class FamilyRepository;

// The page that takes a family code someone shared to join their family.
class FamilyAcceptModel : public InviteAcceptModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FamilyAcceptModel(QObject *parent = nullptr);
    FamilyAcceptModel(std::shared_ptr<FamilyRepository> families, std::shared_ptr<BuddyRepository> uploads,
                      QObject *parent = nullptr);

    // What the user reads for a failure of the joining.
    static QString messageFor(std::exception_ptr error);

    bool signedIn() const override;

protected:
    QCoro::Task<> join(QString code) override;
    QString failureMessage(std::exception_ptr error) const override { return messageFor(error); }
    QString successMessage() const override;

private:
    std::shared_ptr<FamilyRepository> m_families;
};
