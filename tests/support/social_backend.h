#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "backend_fixture.h"

// The rules of the backend's social tables and procedures, as a real
// backend must enforce them: every check takes the caller from the session,
// never from a value the client sends.
//
// - profiles: written only as one's own row; read by its owner, the owner's
//   active buddies and co-members of a family.
// - buddy_links: read and changed only by their two parties; made only by
//   accept_buddy_invite.
// - buddy_invites: inserted only with inviter_id = caller; the token, the
//   creation time and the 7-day expiry are the backend's; read by the inviter.
// - buddy_prayer_status: written only as one's own rows; read by the owner,
//   active buddies and co-members.
// - accept_buddy_invite(p_user_id, p_token): refuses a p_user_id other than
//   the caller, then answers "invite_invalid_or_expired",
//   "cannot_accept_own_invite" or "already_linked_to_this_buddy", else links
//   the two and consumes the invite.
// - delete_my_buddy_family_data(): removes the caller's links, invites and
//   status rows, nobody else's.
//
// Family Circle (social_family_backend.cpp): members whose active
// family_members rows share a family are co-members.
// - families: read by active members; renamed and deleted by admins only (a
//   non-admin's update or delete changes no row); made by create_family.
// - family_members: read by co-members; written by the procedures only.
// - family_invites: inserted only by an active admin of the family with
//   inviter_id = caller; the token, the creation time and the 7-day expiry
//   are the backend's; read by the inviter.
// - create_family(p_name), leave_family(p_family_id),
//   remove_family_member / promote_family_member / demote_family_admin
//   (p_family_id, p_target_user_id), accept_family_invite(p_token): at most
//   five active members; one family administered per person; a family keeps
//   an admin; members leave rather than remove themselves. Refusals:
//   already_family_admin, not_family_admin, not_family_member,
//   cannot_leave_as_last_admin, cannot_remove_last_admin,
//   cannot_demote_last_admin, use_leave_family_instead,
//   target_already_family_admin, family_full, invite_invalid_or_expired,
//   already_family_member.
// - delete_my_buddy_family_data() also ends the caller's memberships.
class SocialBackend {
public:
    explicit SocialBackend(BackendFixture &fixture);

    // A user with a session token "token-<id>".
    void addUser(const QString &userId);
    static QString tokenOf(const QString &userId) { return QStringLiteral("token-") + userId; }

    // Seeds an active (or revoked) link and answers its id.
    QString seedLink(const QString &userA, const QString &userB, const QString &createdAt,
                     const QString &status = QStringLiteral("active"));
    void seedInvite(const QString &inviterId, const QString &token, const QDateTime &expiresAt);
    void seedProfile(const QString &userId, const QString &displayName);

    // A family made by its admin, and further members of it.
    QString seedFamily(const QString &adminId, const QString &name, const QString &createdAt);
    void seedMember(const QString &familyId, const QString &userId, const QString &role = QStringLiteral("member"),
                    const QString &joinedAt = QStringLiteral("2026-03-07T10:00:00.000Z"));
    void seedFamilyInvite(const QString &familyId, const QString &inviterId, const QString &token,
                          const QDateTime &expiresAt);
    // Active members of the family (role "admin" or "member"; empty: any).
    QStringList activeMembers(const QString &familyId, const QString &role = {}) const;

    bool areActiveBuddies(const QString &a, const QString &b) const;
    bool areCoMembers(const QString &a, const QString &b) const;
    // Whether a may see b's profile and prayer rows.
    bool canSee(const QString &a, const QString &b) const;

    static QString timestamp(const QDateTime &moment);

private:
    void defineTables();
    void defineProcedures();
    void defineFamilyTables();
    void defineFamilyProcedures();
    // The family_members row of an active member, or empty.
    QJsonObject activeMembership(const QString &familyId, const QString &userId) const;
    bool administersAny(const QString &userId, const QString &exceptFamily = {}) const;
    void setMembership(const QString &familyId, const QString &userId, const QJsonObject &changes);
    QJsonValue createFamily(const FixtureCall &call);
    QJsonValue leaveFamily(const FixtureCall &call);
    QJsonValue changeMember(const FixtureCall &call, const QString &procedure);
    QJsonValue acceptFamilyInvite(const FixtureCall &call);
    void endMemberships(const QString &userId);
    QJsonValue acceptInvite(const FixtureCall &call);
    QJsonValue deleteMyData(const FixtureCall &call);
    void replaceRows(const QString &table, const QList<QJsonObject> &rows);

    BackendFixture &m_fixture;
    int m_nextLink = 1;
    int m_nextFamily = 1;
    int m_nextMember = 1;
};
