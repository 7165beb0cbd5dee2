/*
 * Declares the family side of the invite pages, which differs from the buddy one in needing a
 * familyId: codes are made for the family it names, while the static link and text helpers work
 * from the code alone.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

#include "ui/features/social/view_models/invite_code_model.h"

class FamilyRepository;

// The family invite page: codes for one family.
class FamilyInviteModel : public InviteCodeModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString familyId READ familyId WRITE setFamilyId NOTIFY changed)

public:
    explicit FamilyInviteModel(QObject *parent = nullptr);
    explicit FamilyInviteModel(std::shared_ptr<FamilyRepository> repository, QObject *parent = nullptr);

    QString familyId() const { return m_familyId; }
    void setFamilyId(const QString &id);

    // The maker's site, "/family-invite/" and the code.
    static QString inviteLink(const QString &code);
    static QString shareText(const QString &code);

protected:
    QCoro::Task<QString> makeCode() override;
    QString shareTextFor(const QString &code) const override { return shareText(code); }

private:
    std::shared_ptr<FamilyRepository> m_repository;
    // Empty until set, and read when makeCode() starts, so it must be set before a code is
    // requested.
    QString m_familyId;
};
