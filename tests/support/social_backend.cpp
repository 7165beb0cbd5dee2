/*
 * Gives a BackendFixture the tables, access rules and remote procedures of the buddy and family
 * features. The constructor registers them all, and the rules look at the fixture's current rows,
 * so a changed link or membership counts from the next check on. Reading profiles and prayer
 * statuses goes through canSee(), while procedures change tables by rewriting them through
 * replaceRows(). Many registered functions capture this object, so it must live as long as the
 * fixture may call them.
 */
#include "social_backend.h"

#include <QUuid>

namespace {

const QString kLinks = QStringLiteral("buddy_links");
const QString kInvites = QStringLiteral("buddy_invites");
const QString kProfiles = QStringLiteral("profiles");
const QString kStatus = QStringLiteral("buddy_prayer_status");

// A missing or non-string field reads as an empty string, which is why the checks below guard
// against empty ids.
QString text(const QJsonObject &row, const char *key) { return row.value(QLatin1String(key)).toString(); }

bool isParty(const QString &userId, const QJsonObject &link)
{
    // Without the test for an empty id, a caller with no user id would match a link whose party
    // field is missing.
    return !userId.isEmpty() && (text(link, "user_a_id") == userId || text(link, "user_b_id") == userId);
}

} // namespace

SocialBackend::SocialBackend(BackendFixture &fixture) : m_fixture(fixture)
{
    defineTables();
    defineProcedures();
    defineFamilyTables();
    defineFamilyProcedures();
}

// UTC with milliseconds, such as 2026-03-14T12:00:00.000Z. acceptInvite() parses expiry times in
// this same format, so the two must change together.
QString SocialBackend::timestamp(const QDateTime &moment) { return moment.toUTC().toString(Qt::ISODateWithMs); }

void SocialBackend::addUser(const QString &userId) { m_fixture.addSession(tokenOf(userId), userId); }

bool SocialBackend::areActiveBuddies(const QString &a, const QString &b) const
{
    for (const QJsonValue &value : m_fixture.rows(kLinks)) {
        const QJsonObject link = value.toObject();
        // Both users must be on the same link, in either order. A user is on both sides of this
        // test for their own links, so a != b keeps them from being their own buddy.
        if (text(link, "status") == QLatin1String("active") && isParty(a, link) && isParty(b, link) && a != b)
            return true;
    }
    return false;
}

bool SocialBackend::areCoMembers(const QString &a, const QString &b) const
{
    // Two passes: first the families where a is active, then a search for an active membership of
    // b in one of them. A membership with another status counts on neither side.
    QSet<QString> familiesOfA;
    const QJsonArray members = m_fixture.rows(QStringLiteral("family_members"));
    for (const QJsonValue &value : members) {
        const QJsonObject member = value.toObject();
        if (text(member, "status") == QLatin1String("active") && text(member, "user_id") == a)
            familiesOfA.insert(text(member, "family_id"));
    }
    for (const QJsonValue &value : members) {
        const QJsonObject member = value.toObject();
        if (text(member, "status") == QLatin1String("active") && text(member, "user_id") == b
            && familiesOfA.contains(text(member, "family_id")))
            return true;
    }
    return false;
}

bool SocialBackend::canSee(const QString &a, const QString &b) const
{
    // The empty id is refused first; otherwise a == b would let a caller without an id see rows
    // that have no owner.
    return !a.isEmpty() && (a == b || areActiveBuddies(a, b) || areCoMembers(a, b));
}

void SocialBackend::defineTables()
{
    FixtureTableOptions profiles;
    profiles.canRead = [this](const FixtureCaller &caller, const QJsonObject &row) {
        return canSee(caller.userId, text(row, "id"));
    };
    profiles.canWrite = [](const FixtureCaller &caller, const QJsonObject &row) {
        return caller.isSignedIn() && text(row, "id") == caller.userId;
    };
    m_fixture.defineTable(kProfiles, profiles);

    FixtureTableOptions links;
    links.canRead = [](const FixtureCaller &caller, const QJsonObject &row) { return isParty(caller.userId, row); };
    // Links are made by the accepting procedure only: a client may change a
    // link it is a party of, never make one or swap its parties.
    links.canWrite = [this](const FixtureCaller &caller, const QJsonObject &row) {
        for (const QJsonValue &value : m_fixture.rows(kLinks)) {
            const QJsonObject existing = value.toObject();
            // The party test uses the stored row, not the written one, so callers cannot gain
            // access by writing their own id into a link. Both party ids must also stay as stored.
            if (text(existing, "id") == text(row, "id"))
                return isParty(caller.userId, existing) && text(existing, "user_a_id") == text(row, "user_a_id")
                       && text(existing, "user_b_id") == text(row, "user_b_id");
        }
        // Reached when no stored link has this id, which is what refuses new links.
        return false;
    };
    m_fixture.defineTable(kLinks, links);

    FixtureTableOptions invites;
    invites.primaryKey = {QStringLiteral("token")};
    // The first eight hex digits of a UUID, before its first hyphen, in capitals:
    // f81d4fae-7dec-... becomes F81D4FAE.
    invites.defaults.insert(QStringLiteral("token"),
                            []() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper(); });
    invites.defaults.insert(QStringLiteral("created_at"),
                            []() { return timestamp(QDateTime::currentDateTimeUtc()); });
    invites.defaults.insert(QStringLiteral("expires_at"),
                            []() { return timestamp(QDateTime::currentDateTimeUtc().addDays(7)); });
    // Null marks an unused invite; acceptInvite() tests for exactly that.
    invites.defaults.insert(QStringLiteral("consumed_at"), []() { return QJsonValue(QJsonValue::Null); });
    invites.canRead = [](const FixtureCaller &caller, const QJsonObject &row) {
        return caller.isSignedIn() && text(row, "inviter_id") == caller.userId;
    };
    // Only the inviter can reach an invite directly. The invited user knows just the token and
    // goes through accept_buddy_invite, which looks the row up itself.
    invites.canWrite = invites.canRead;
    m_fixture.defineTable(kInvites, invites);

    FixtureTableOptions status;
    // One row per user, day and prayer. Buddies and family members may read it, but only its owner
    // may write it.
    status.primaryKey = {QStringLiteral("user_id"), QStringLiteral("prayer_date"), QStringLiteral("prayer_name")};
    status.canRead = [this](const FixtureCaller &caller, const QJsonObject &row) {
        return canSee(caller.userId, text(row, "user_id"));
    };
    status.canWrite = [](const FixtureCaller &caller, const QJsonObject &row) {
        return caller.isSignedIn() && text(row, "user_id") == caller.userId;
    };
    m_fixture.defineTable(kStatus, status);
}

void SocialBackend::defineProcedures()
{
    m_fixture.onRpc(QStringLiteral("accept_buddy_invite"), [this](const FixtureCall &call) { return acceptInvite(call); });
    m_fixture.onRpc(QStringLiteral("delete_my_buddy_family_data"),
                    [this](const FixtureCall &call) { return deleteMyData(call); });
}

void SocialBackend::replaceRows(const QString &table, const QList<QJsonObject> &rows)
{
    // The given rows become the whole table, so callers must pass back every row they want to
    // keep.
    m_fixture.clearRows(table);
    QJsonArray array;
    for (const QJsonObject &row : rows)
        array.append(row);
    m_fixture.seed(table, array);
}

QJsonValue SocialBackend::acceptInvite(const FixtureCall &call)
{
    const QString caller = call.caller.userId;
    // The user id in the arguments must match the session's, so nobody can accept in another
    // user's name.
    if (!call.caller.isSignedIn() || call.arguments.value(QStringLiteral("p_user_id")).toString() != caller)
        throw FixtureRefusal(QStringLiteral("not_authorized"), 403, QStringLiteral("42501"));
    const QString token = call.arguments.value(QStringLiteral("p_token")).toString();

    QList<QJsonObject> invites;
    for (const QJsonValue &value : m_fixture.rows(kInvites))
        invites << value.toObject();
    // This points into the local copy of the rows; a change reaches the table only through
    // replaceRows() below.
    const auto invite = std::find_if(invites.begin(), invites.end(),
                                     [&](const QJsonObject &row) { return text(row, "token") == token; });
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (invite == invites.end()
        || QDateTime::fromString(text(*invite, "expires_at"), Qt::ISODateWithMs) <= now)
        throw FixtureRefusal(QStringLiteral("invite_invalid_or_expired"));
    const QString inviter = text(*invite, "inviter_id");
    if (inviter == caller)
        throw FixtureRefusal(QStringLiteral("cannot_accept_own_invite"));
    // Checked before the consumed mark, so a user who accepts the same invite twice hears that the
    // link exists, as long as it is active. A third user with that token gets the
    // invalid-or-expired refusal.
    if (areActiveBuddies(inviter, caller))
        throw FixtureRefusal(QStringLiteral("already_linked_to_this_buddy"));
    // A missing field is undefined rather than null and would count as consumed, so invite rows
    // must carry an explicit null, as the table default and seedInvite() provide.
    if (!invite->value(QStringLiteral("consumed_at")).isNull())
        throw FixtureRefusal(QStringLiteral("invite_invalid_or_expired"));

    invite->insert(QStringLiteral("consumed_at"), timestamp(now));
    replaceRows(kInvites, invites);
    // The inviter becomes user A and the accepting user B. The link's creation time equals the
    // invite's consumed time, because both use the same moment.
    const QString linkId = seedLink(inviter, caller, timestamp(now));
    return linkId;
}

QJsonValue SocialBackend::deleteMyData(const FixtureCall &call)
{
    const QString caller = call.caller.userId;
    if (!call.caller.isSignedIn())
        throw FixtureRefusal(QStringLiteral("not_authorized"), 403, QStringLiteral("42501"));
    // The predicate picks the rows to drop; all others are written back unchanged.
    const auto keepRows = [&](const QString &table, const std::function<bool(const QJsonObject &)> &isCallers) {
        QList<QJsonObject> kept;
        for (const QJsonValue &value : m_fixture.rows(table)) {
            if (!isCallers(value.toObject()))
                kept << value.toObject();
        }
        replaceRows(table, kept);
    };
    // A link is one row shared by two users, so removing it ends the connection for the other
    // party as well.
    keepRows(kLinks, [&](const QJsonObject &row) { return isParty(caller, row); });
    keepRows(kInvites, [&](const QJsonObject &row) { return text(row, "inviter_id") == caller; });
    keepRows(kStatus, [&](const QJsonObject &row) { return text(row, "user_id") == caller; });
    endMemberships(caller);
    return QJsonValue(QJsonValue::Null);
}

QString SocialBackend::seedLink(const QString &userA, const QString &userB, const QString &createdAt,
                                const QString &status)
{
    // Accepted invites and links seeded by tests both take their number from this counter, so
    // their ids do not collide.
    const QString id = QStringLiteral("link-%1").arg(m_nextLink++);
    m_fixture.seed(kLinks, QJsonArray{QJsonObject{
                               {QStringLiteral("id"), id},
                               {QStringLiteral("user_a_id"), userA},
                               {QStringLiteral("user_b_id"), userB},
                               {QStringLiteral("status"), status},
                               {QStringLiteral("created_at"), createdAt},
                               {QStringLiteral("revoked_at"), QJsonValue(QJsonValue::Null)},
                           }});
    return id;
}

void SocialBackend::seedInvite(const QString &inviterId, const QString &token, const QDateTime &expiresAt)
{
    // The creation time is set seven days before the expiry, matching the table's default
    // lifetime: an expiry on 10 March gives 3 March. A past expiresAt makes an invite that
    // acceptInvite() refuses.
    m_fixture.seed(kInvites, QJsonArray{QJsonObject{
                                 {QStringLiteral("token"), token},
                                 {QStringLiteral("inviter_id"), inviterId},
                                 {QStringLiteral("inviter_display_name"), QStringLiteral("Someone")},
                                 {QStringLiteral("created_at"), timestamp(expiresAt.addDays(-7))},
                                 {QStringLiteral("expires_at"), timestamp(expiresAt)},
                                 {QStringLiteral("consumed_at"), QJsonValue(QJsonValue::Null)},
                             }});
}

void SocialBackend::seedProfile(const QString &userId, const QString &displayName)
{
    m_fixture.seed(kProfiles, QJsonArray{QJsonObject{{QStringLiteral("id"), userId},
                                                     {QStringLiteral("display_name"), displayName}}});
}
