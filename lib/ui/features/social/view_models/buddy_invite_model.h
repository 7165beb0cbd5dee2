/*
 * Declares the buddy side of the invite pages: makeCode() supplies a code and shareTextFor() the
 * message for it, both as overrides the base class can call, while the static helpers build link
 * and text from a code without needing an instance.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

#include "ui/features/social/view_models/invite_code_model.h"

class BuddyRepository;

// The buddy invite page.
class BuddyInviteModel : public InviteCodeModel {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BuddyInviteModel(QObject *parent = nullptr);
    explicit BuddyInviteModel(std::shared_ptr<BuddyRepository> repository, QObject *parent = nullptr);

    // The maker's site, "/invite/" and the code.
    static QString inviteLink(const QString &code);
    static QString shareText(const QString &code);

protected:
    QCoro::Task<QString> makeCode() override;
    QString shareTextFor(const QString &code) const override { return shareText(code); }

private:
    std::shared_ptr<BuddyRepository> m_repository;
};
