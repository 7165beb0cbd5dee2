/*
 * Enforces the family rules in the test backend by reading and rewriting the fixture's rows, which
 * hold the state apart from the counters behind new ids. Client requests on the tables pass the
 * row checks set up in defineFamilyTables, while the procedures bound in defineFamilyProcedures
 * check the caller themselves and then write through seedMember, setMembership or replaceRows.
 * Both sides decide by the active family_members row, so a change of role or status counts from
 * the next lookup on. Every refusal is thrown before the first write, so a refused call leaves the
 * rows as they were.
 */
#include "social_backend.h"

#include <QSet>
#include <QUuid>

// The Family Circle part of the social backend's rules.

namespace family_fixture {

const QString kFamilies = QStringLiteral("families");
const QString kMembers = QStringLiteral("family_members");
const QString kInvites = QStringLiteral("family_invites");
// Counts active rows of either role, the admin included. Checked when an invite is accepted, not
// when a test seeds members.
constexpr int kMaxMembers = 5;

// A missing, null or non-string value reads as an empty string. Called on the empty object that
// activeMembership gives for a stranger, it therefore matches no role.
QString field(const QJsonObject &row, const char *key) { return row.value(QLatin1String(key)).toString(); }

FixtureRefusal refusal(const char *code) { return FixtureRefusal(QString::fromLatin1(code)); }

// Each procedure calls this first, because the lookups after it compare rows with the caller's
// userId.
void requireSignedIn(const FixtureCall &call)
{
    if (!call.caller.isSignedIn())
        throw FixtureRefusal(QStringLiteral("not_authorized"), 403, QStringLiteral("42501"));
}

} // namespace family_fixture


// Rows of people who left or were removed stay in the table, so the status test is what keeps them
// out of the counts for the last admin and the full family.
QStringList SocialBackend::activeMembers(const QString &familyId, const QString &role) const
{
    QStringList users;
    for (const QJsonValue &value : m_fixture.rows(family_fixture::kMembers)) {
        const QJsonObject row = value.toObject();
        if (family_fixture::field(row, "family_id") == familyId && family_fixture::field(row, "status") == QLatin1String("active")
            && (role.isEmpty() || family_fixture::field(row, "role") == role))
            users << family_fixture::field(row, "user_id");
    }
    return users;
}

// Callers read an empty object as "not an active member". An ended membership gives the same
// answer as none at all.
QJsonObject SocialBackend::activeMembership(const QString &familyId, const QString &userId) const
{
    for (const QJsonValue &value : m_fixture.rows(family_fixture::kMembers)) {
        const QJsonObject row = value.toObject();
        if (family_fixture::field(row, "family_id") == familyId && family_fixture::field(row, "user_id") == userId
            && family_fixture::field(row, "status") == QLatin1String("active"))
            return row;
    }
    return {};
}

// For an admin of family-1 alone, this is true without exceptFamily and false with "family-1" as
// exceptFamily. Plain membership elsewhere does not count.
bool SocialBackend::administersAny(const QString &userId, const QString &exceptFamily) const
{
    for (const QJsonValue &value : m_fixture.rows(family_fixture::kMembers)) {
        const QJsonObject row = value.toObject();
        if (family_fixture::field(row, "user_id") == userId && family_fixture::field(row, "status") == QLatin1String("active")
            && family_fixture::field(row, "role") == QLatin1String("admin") && family_fixture::field(row, "family_id") != exceptFamily)
            return true;
    }
    return false;
}

// Rewrites the whole table with the changes merged into the active row. Ended rows of the same
// person keep their status and removed_at, and with no active row the table is written back
// unchanged, so callers check the membership beforehand.
void SocialBackend::setMembership(const QString &familyId, const QString &userId, const QJsonObject &changes)
{
    QList<QJsonObject> rows;
    for (const QJsonValue &value : m_fixture.rows(family_fixture::kMembers)) {
        QJsonObject row = value.toObject();
        if (family_fixture::field(row, "family_id") == familyId && family_fixture::field(row, "user_id") == userId
            && family_fixture::field(row, "status") == QLatin1String("active")) {
            // Replaces the named keys and leaves the others, such as joined_at, as they were.
            for (auto it = changes.begin(); it != changes.end(); ++it)
                row.insert(it.key(), it.value());
        }
        rows << row;
    }
    replaceRows(family_fixture::kMembers, rows);
}

// Drops the person's rows whatever their status, whereas leaving or being removed marks the row
// and keeps it.
void SocialBackend::endMemberships(const QString &userId)
{
    QList<QJsonObject> kept;
    for (const QJsonValue &value : m_fixture.rows(family_fixture::kMembers)) {
        if (family_fixture::field(value.toObject(), "user_id") != userId)
            kept << value.toObject();
    }
    replaceRows(family_fixture::kMembers, kept);
}

void SocialBackend::defineFamilyTables()
{
    FixtureTableOptions families;
    families.canRead = [this](const FixtureCaller &caller, const QJsonObject &row) {
        return caller.isSignedIn() && !activeMembership(family_fixture::field(row, "id"), caller.userId).isEmpty();
    };
    // Looks the role up by the row's own id. A family id without members matches nobody, which is
    // why create_family seeds its row instead of passing this check.
    const auto isAdminOf = [this](const FixtureCaller &caller, const QJsonObject &row) {
        return family_fixture::field(activeMembership(family_fixture::field(row, "id"), caller.userId), "role") == QLatin1String("admin");
    };
    families.canChange = isAdminOf;
    families.canWrite = isAdminOf;
    m_fixture.defineTable(family_fixture::kFamilies, families);

    FixtureTableOptions members;
    members.canRead = [this](const FixtureCaller &caller, const QJsonObject &row) {
        return caller.isSignedIn() && !activeMembership(family_fixture::field(row, "family_id"), caller.userId).isEmpty();
    };
    // Refuses every client, admins too. The procedures still get through because they write with
    // seed and replaceRows.
    members.canWrite = [](const FixtureCaller &, const QJsonObject &) { return false; };
    m_fixture.defineTable(family_fixture::kMembers, members);

    FixtureTableOptions invites;
    // Invite rows carry no id column; the token identifies them.
    invites.primaryKey = {QStringLiteral("token")};
    // The first dash of a UUID comes after eight characters, so the cut holds hex digits alone:
    // "3f2504e0-4f89-..." becomes "3F2504E0".
    invites.defaults.insert(QStringLiteral("token"),
                            []() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper(); });
    // The defaults are functions so that the time is taken when one is called; a plain value would
    // be fixed at the moment the table is defined.
    invites.defaults.insert(QStringLiteral("created_at"), []() { return timestamp(QDateTime::currentDateTimeUtc()); });
    invites.defaults.insert(QStringLiteral("expires_at"),
                            []() { return timestamp(QDateTime::currentDateTimeUtc().addDays(7)); });
    // The null must be written out: a missing key reads as undefined, for which isNull() is false,
    // and acceptFamilyInvite would take the invite for a used one.
    invites.defaults.insert(QStringLiteral("consumed_at"), []() { return QJsonValue(QJsonValue::Null); });
    invites.canRead = [](const FixtureCaller &caller, const QJsonObject &row) {
        return caller.isSignedIn() && family_fixture::field(row, "inviter_id") == caller.userId;
    };
    // Both halves are needed: the first stops an admin from inviting in another's name, the second
    // stops a plain member, or an admin of some other family, from inviting to this one.
    invites.canWrite = [this](const FixtureCaller &caller, const QJsonObject &row) {
        return caller.isSignedIn() && family_fixture::field(row, "inviter_id") == caller.userId
               && family_fixture::field(activeMembership(family_fixture::field(row, "family_id"), caller.userId), "role")
                      == QLatin1String("admin");
    };
    m_fixture.defineTable(family_fixture::kInvites, invites);
}

void SocialBackend::defineFamilyProcedures()
{
    // The handlers capture this object, so it has to live as long as the fixture may still call
    // them.
    m_fixture.onRpc(QStringLiteral("create_family"), [this](const FixtureCall &call) { return createFamily(call); });
    m_fixture.onRpc(QStringLiteral("leave_family"), [this](const FixtureCall &call) { return leaveFamily(call); });
    // These three share their checks in changeMember, which tells them apart by name. The name is
    // captured by copy, since the loop's reference does not outlast the loop.
    for (const QString &name : {QStringLiteral("remove_family_member"), QStringLiteral("promote_family_member"),
                                QStringLiteral("demote_family_admin")})
        m_fixture.onRpc(name, [this, name](const FixtureCall &call) { return changeMember(call, name); });
    m_fixture.onRpc(QStringLiteral("accept_family_invite"),
                    [this](const FixtureCall &call) { return acceptFamilyInvite(call); });
}

QJsonValue SocialBackend::createFamily(const FixtureCall &call)
{
    family_fixture::requireSignedIn(call);
    // Trimmed before the test, so "   " is refused as empty and "  Home " is stored as "Home".
    const QString name = call.arguments.value(QStringLiteral("p_name")).toString().trimmed();
    if (name.isEmpty())
        throw family_fixture::refusal("family_name_required");
    // Being a plain member of another family does not stand in the way, being an active admin of
    // one does.
    if (administersAny(call.caller.userId))
        throw family_fixture::refusal("already_family_admin");
    return seedFamily(call.caller.userId, name, timestamp(QDateTime::currentDateTimeUtc()));
}

QJsonValue SocialBackend::leaveFamily(const FixtureCall &call)
{
    family_fixture::requireSignedIn(call);
    const QString familyId = call.arguments.value(QStringLiteral("p_family_id")).toString();
    const QJsonObject membership = activeMembership(familyId, call.caller.userId);
    if (membership.isEmpty())
        throw family_fixture::refusal("not_family_member");
    // The caller is an active admin here, so a count of 1 means the caller alone. With two admins
    // either may leave, after which the other is held back. This applies even when no other
    // members remain.
    if (family_fixture::field(membership, "role") == QLatin1String("admin")
        && activeMembers(familyId, QStringLiteral("admin")).size() == 1)
        throw family_fixture::refusal("cannot_leave_as_last_admin");
    // The row stays as a record. Joining again later adds a new active row rather than reviving
    // this one.
    setMembership(familyId, call.caller.userId,
                  {{QStringLiteral("status"), QStringLiteral("left")},
                   {QStringLiteral("removed_at"), timestamp(QDateTime::currentDateTimeUtc())}});
    return QJsonValue(QJsonValue::Null);
}

QJsonValue SocialBackend::changeMember(const FixtureCall &call, const QString &procedure)
{
    family_fixture::requireSignedIn(call);
    const QString familyId = call.arguments.value(QStringLiteral("p_family_id")).toString();
    const QString target = call.arguments.value(QStringLiteral("p_target_user_id")).toString();
    // Checked before anything about the target, so a non-admin gets the same refusal whoever is
    // named.
    if (family_fixture::field(activeMembership(familyId, call.caller.userId), "role") != QLatin1String("admin"))
        throw family_fixture::refusal("not_family_admin");
    // Applies to removal alone: an admin may demote themselves as long as another admin remains.
    if (procedure == QLatin1String("remove_family_member") && target == call.caller.userId)
        throw family_fixture::refusal("use_leave_family_instead");
    const QJsonObject membership = activeMembership(familyId, target);
    if (membership.isEmpty())
        throw family_fixture::refusal("not_family_member");
    const bool targetIsAdmin = family_fixture::field(membership, "role") == QLatin1String("admin");
    // With one admin, demoting that admin is refused; with two the count is 2 and it goes ahead.
    const bool lastAdmin = targetIsAdmin && activeMembers(familyId, QStringLiteral("admin")).size() == 1;

    if (procedure == QLatin1String("remove_family_member")) {
        if (lastAdmin)
            throw family_fixture::refusal("cannot_remove_last_admin");
        setMembership(familyId, target,
                      {{QStringLiteral("status"), QStringLiteral("removed")},
                       {QStringLiteral("removed_at"), timestamp(QDateTime::currentDateTimeUtc())}});
    } else if (procedure == QLatin1String("promote_family_member")) {
        // Promoting someone who is already admin here skips the check and writes the same role
        // again, so a repeated call succeeds.
        if (!targetIsAdmin && administersAny(target, familyId))
            throw family_fixture::refusal("target_already_family_admin");
        setMembership(familyId, target, {{QStringLiteral("role"), QStringLiteral("admin")}});
    } else {
        // The demotion branch, reached by any name the two tests above do not match. A further
        // procedure bound to this method needs its own branch, or it would demote.
        if (lastAdmin)
            throw family_fixture::refusal("cannot_demote_last_admin");
        setMembership(familyId, target, {{QStringLiteral("role"), QStringLiteral("member")}});
    }
    return QJsonValue(QJsonValue::Null);
}

QJsonValue SocialBackend::acceptFamilyInvite(const FixtureCall &call)
{
    family_fixture::requireSignedIn(call);
    const QString caller = call.caller.userId;
    const QString token = call.arguments.value(QStringLiteral("p_token")).toString();

    // A working copy of the table: the invite found in it is edited in place and the whole list is
    // written back below.
    QList<QJsonObject> invites;
    for (const QJsonValue &value : m_fixture.rows(family_fixture::kInvites))
        invites << value.toObject();
    const auto invite = std::find_if(invites.begin(), invites.end(),
                                     [&](const QJsonObject &row) { return family_fixture::field(row, "token") == token; });
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The end test must come before the invite is dereferenced. An invite counts as expired from
    // the exact moment in expires_at.
    if (token.isEmpty() || invite == invites.end()
        || QDateTime::fromString(family_fixture::field(*invite, "expires_at"), Qt::ISODateWithMs) <= now)
        throw family_fixture::refusal("invite_invalid_or_expired");
    const QString familyId = family_fixture::field(*invite, "family_id");
    // Comes before the consumed test, so someone who accepts the same invite twice hears that they
    // are already a member, while another person using it hears that it is invalid.
    if (!activeMembership(familyId, caller).isEmpty())
        throw family_fixture::refusal("already_family_member");
    if (!invite->value(QStringLiteral("consumed_at")).isNull())
        throw family_fixture::refusal("invite_invalid_or_expired");
    // With four active members the caller becomes the fifth; with five the call is refused and the
    // invite stays unused.
    if (activeMembers(familyId).size() >= family_fixture::kMaxMembers)
        throw family_fixture::refusal("family_full");

    // The iterator points into the list, so this edit is what replaceRows stores. The same moment
    // serves as consumed_at and joined_at.
    invite->insert(QStringLiteral("consumed_at"), timestamp(now));
    replaceRows(family_fixture::kInvites, invites);
    seedMember(familyId, caller, QStringLiteral("member"), timestamp(now));
    return familyId;
}

QString SocialBackend::seedFamily(const QString &adminId, const QString &name, const QString &createdAt)
{
    const QString id = QStringLiteral("family-%1").arg(m_nextFamily++);
    m_fixture.seed(family_fixture::kFamilies, QJsonArray{QJsonObject{
                                      {QStringLiteral("id"), id},
                                      {QStringLiteral("name"), name},
                                      {QStringLiteral("created_by"), adminId},
                                      {QStringLiteral("created_at"), createdAt},
                                  }});
    // Without this row nobody could read or rename the family, as both checks look for an active
    // membership.
    seedMember(id, adminId, QStringLiteral("admin"), createdAt);
    return id;
}

// Adds a row without checking for the member limit, a second family to administer or an existing
// membership; acceptFamilyInvite makes its checks before calling.
void SocialBackend::seedMember(const QString &familyId, const QString &userId, const QString &role,
                               const QString &joinedAt)
{
    m_fixture.seed(family_fixture::kMembers, QJsonArray{QJsonObject{
                                     {QStringLiteral("id"), QStringLiteral("member-%1").arg(m_nextMember++)},
                                     {QStringLiteral("family_id"), familyId},
                                     {QStringLiteral("user_id"), userId},
                                     {QStringLiteral("role"), role},
                                     {QStringLiteral("status"), QStringLiteral("active")},
                                     {QStringLiteral("joined_at"), joinedAt},
                                     {QStringLiteral("removed_at"), QJsonValue(QJsonValue::Null)},
                                 }});
}

// Takes the expiry and derives the creation seven days earlier: expiring on 14 March means created
// on 7 March. A past expiry seeds an invite that is already invalid.
void SocialBackend::seedFamilyInvite(const QString &familyId, const QString &inviterId, const QString &token,
                                     const QDateTime &expiresAt)
{
    m_fixture.seed(family_fixture::kInvites, QJsonArray{QJsonObject{
                                     {QStringLiteral("token"), token},
                                     {QStringLiteral("family_id"), familyId},
                                     {QStringLiteral("inviter_id"), inviterId},
                                     {QStringLiteral("inviter_display_name"), QJsonValue(QJsonValue::Null)},
                                     {QStringLiteral("created_at"), timestamp(expiresAt.addDays(-7))},
                                     {QStringLiteral("expires_at"), timestamp(expiresAt)},
                                     {QStringLiteral("consumed_at"), QJsonValue(QJsonValue::Null)},
                                 }});
}
