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
// Family tables (families, family_members) are read when defined: members
// whose family_members rows share an active family are co-members.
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

    bool areActiveBuddies(const QString &a, const QString &b) const;
    bool areCoMembers(const QString &a, const QString &b) const;
    // Whether a may see b's profile and prayer rows.
    bool canSee(const QString &a, const QString &b) const;

    static QString timestamp(const QDateTime &moment);

private:
    void defineTables();
    void defineProcedures();
    QJsonValue acceptInvite(const FixtureCall &call);
    QJsonValue deleteMyData(const FixtureCall &call);
    void replaceRows(const QString &table, const QList<QJsonObject> &rows);

    BackendFixture &m_fixture;
    int m_nextLink = 1;
};
