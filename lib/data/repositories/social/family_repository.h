#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

#include "data/repositories/social/family_records.h"

class BackendClient;
class Clock;
struct BackendUser;

// Where the repository reaches the backend and the clock. Each empty member
// means the process's own.
struct FamilySources {
    BackendClient *backend = nullptr;
    const Clock *clock = nullptr;
};

// Today's marks: member user id -> prayer name -> marked.
using FamilyTodayStatus = QMap<QString, QMap<QString, bool>>;

// Family Circle on the backend: the user's families, their members, the
// admin actions, invites and joining, today's marks of the members and the
// labels the user keeps for them on this device. Holds nothing in memory.
class FamilyRepository {
public:
    explicit FamilyRepository(FamilySources sources = {});
    virtual ~FamilyRepository() = default;

    // The signed-in user's id, or nothing.
    virtual std::optional<QString> currentUserId() const;
    bool isSignedIn() const { return currentUserId().has_value(); }

    // Each of these requires sign-in (FamilyNotSignedInException before any
    // request); the backend's refusals reach the caller as they are.
    // Newest first; the backend answers only the caller's families.
    virtual QCoro::Task<QList<Family>> getMyFamilies();
    virtual QCoro::Task<std::optional<Family>> getFamily(QString familyId);
    // Active members, newest first.
    virtual QCoro::Task<QList<FamilyMember>> getFamilyMembers(QString familyId);
    // Answers the new family's id.
    virtual QCoro::Task<QString> createFamily(QString name);
    // These two fail like the backend's "not_family_admin" when no row
    // changed: the caller may not, or cannot even see the family.
    virtual QCoro::Task<> renameFamily(QString familyId, QString name);
    virtual QCoro::Task<> deleteFamily(QString familyId);
    virtual QCoro::Task<> leaveFamily(QString familyId);
    virtual QCoro::Task<> removeMember(QString familyId, QString userId);
    virtual QCoro::Task<> promoteMember(QString familyId, QString userId);
    virtual QCoro::Task<> demoteAdmin(QString familyId, QString userId);
    virtual QCoro::Task<FamilyInvite> createInvite(QString familyId);
    // Joins the family of a shared code as the signed-in user; answers the
    // family's id.
    virtual QCoro::Task<QString> acceptInvite(QString code);

    // Never fail: an empty map on any failure.
    virtual QCoro::Task<FamilyTodayStatus> getTodayStatus(QStringList userIds);
    // Never fails: nothing on any failure.
    virtual QCoro::Task<std::optional<QString>> getDisplayName(QString userId);
    // Nothing when signed out; failures are swallowed.
    virtual QCoro::Task<> syncOwnDisplayName();

    virtual QCoro::Task<std::optional<QString>> getMemberPhone(QString familyId, QString userId);
    virtual QCoro::Task<std::optional<QString>> getMemberNickname(QString familyId, QString userId);

    // Labels of members were once kept per family under this key.
    static QString memberKey(const QString &familyId, const QString &userId) { return familyId + u'_' + userId; }
    // "A Miqvera user" when the metadata names nobody.
    static QString currentDisplayName(const BackendUser &user);

protected:
    BackendClient &backend() const;

private:
    QString requireUserId() const;
    QCoro::Task<> callAdminProcedure(QString name, QString familyId, QString userId);

    FamilySources m_sources;
};
