/*
 * Reads and changes family groups, their members and invites through the backend, and gathers the
 * members' prayer status for today. Methods that work on a family first call requireUserId, so
 * they fail before sending anything when nobody is signed in. Answers are checked against what was
 * asked: rows for another family or person are left out with a debug line, and a mismatched invite
 * throws. Changes either run a backend procedure or a filtered update or delete whose returned
 * rows show whether it took effect. Status loading is the exception that hides failures. Names and
 * contact labels are handed on to shared helpers.
 */
#include "data/repositories/social/family_repository.h"

#include <QJsonArray>

#include "backend/backend_client.h"
#include "backend/backend_errors.h"
#include "data/repositories/social/contact_label_store.h"
#include "data/repositories/social/social_profiles.h"
#include "utils/clock.h"
#include "utils/debug_print.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace family_repository_detail {

const QString kFamilies = QStringLiteral("families");
const QString kMembers = QStringLiteral("family_members");

} // namespace family_repository_detail


// The backend and clock pointers are borrowed and must outlive the repository and its pending
// tasks.
FamilyRepository::FamilyRepository(FamilySources sources) : m_sources(sources) {}

BackendClient &FamilyRepository::backend() const
{
    return m_sources.backend ? *m_sources.backend : BackendClient::instance();
}

std::optional<QString> FamilyRepository::currentUserId() const { return social_profiles::currentUserId(backend()); }

// Throws a type of its own, FamilyNotSignedInException, so callers can tell a missing sign-in from
// a refusal by the backend.
QString FamilyRepository::requireUserId() const
{
    const std::optional<QString> id = currentUserId();
    if (!id)
        throw FamilyNotSignedInException();
    return *id;
}

QString FamilyRepository::currentDisplayName(const BackendUser &user) { return social_profiles::ownDisplayName(user); }

// One malformed row throws and fails the whole list, because Family::fromMap is strict and nothing
// is caught here.
QCoro::Task<QList<Family>> FamilyRepository::getMyFamilies()
{
    requireUserId();
    // No filter: the backend answers exactly the families the caller is an
    // active member of.
    QCoro::Task<QJsonArray> query = backend()
                                        .from(family_repository_detail::kFamilies)
                                        .select()
                                        .order(QStringLiteral("created_at"), SortOrder::Descending, NullsOrder::Last)
                                        .rows();
    const QJsonArray rows = co_await std::move(query);
    QList<Family> families;
    for (const QJsonValue &row : rows)
        families << Family::fromMap(row.toObject());
    co_return families;
}

// None covers two cases: no row came back, or the row is not the family asked for. A malformed row
// throws instead.
QCoro::Task<std::optional<Family>> FamilyRepository::getFamily(QString familyId)
{
    requireUserId();
    QCoro::Task<std::optional<QJsonObject>> query =
        backend().from(family_repository_detail::kFamilies).select().eq(QStringLiteral("id"), familyId).maybeSingle();
    const std::optional<QJsonObject> row = co_await std::move(query);
    if (!row)
        co_return std::nullopt;
    const Family family = Family::fromMap(*row);
    if (family.id != familyId) {
        debugPrint(QStringLiteral("⚠️ A family other than the one asked for was left out: ") + family.id);
        co_return std::nullopt;
    }
    co_return family;
}

// The family and status conditions appear twice on purpose: once in the query, and again on each
// row that comes back.
QCoro::Task<QList<FamilyMember>> FamilyRepository::getFamilyMembers(QString familyId)
{
    requireUserId();
    QCoro::Task<QJsonArray> query = backend()
                                        .from(family_repository_detail::kMembers)
                                        .select()
                                        .eq(QStringLiteral("family_id"), familyId)
                                        .eq(QStringLiteral("status"), QStringLiteral("active"))
                                        .order(QStringLiteral("joined_at"), SortOrder::Descending, NullsOrder::Last)
                                        .rows();
    const QJsonArray rows = co_await std::move(query);
    QList<FamilyMember> members;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        // Parsing comes before the filter, so a malformed row throws even if it would have been
        // left out.
        const FamilyMember member = FamilyMember::fromMap(row);
        // Only the asked family's active members belong on its dashboard.
        if (row.value(QStringLiteral("family_id")).toString() != familyId
            || row.value(QStringLiteral("status")).toString() != QLatin1String("active")) {
            debugPrint(QStringLiteral("⚠️ A member row not asked for was left out: ") + member.id);
            continue;
        }
        members << member;
    }
    co_return members;
}

// Returns only the new family's id; a caller that needs the rest has to load it with getFamily. An
// answer that is not text counts as a failure, since there would be no id to go on with.
QCoro::Task<QString> FamilyRepository::createFamily(QString name)
{
    requireUserId();
    QCoro::Task<QJsonValue> call =
        backend().rpc(QStringLiteral("create_family"), {{QStringLiteral("p_name"), name.trimmed()}});
    const QJsonValue id = co_await std::move(call);
    if (!id.isString())
        throw BackendNetworkError(QStringLiteral("create_family answered no id"));
    co_return id.toString();
}

QCoro::Task<> FamilyRepository::renameFamily(QString familyId, QString name)
{
    requireUserId();
    // Asking for the ids back is what makes a skipped update visible. An empty answer is reported
    // as not_family_admin, the code friendlyFamilyError has a sentence for, and a family that no
    // longer exists ends the same way.
    QCoro::Task<QJsonArray> update = backend()
                                         .from(family_repository_detail::kFamilies)
                                         .update({{QStringLiteral("name"), name.trimmed()}})
                                         .eq(QStringLiteral("id"), familyId)
                                         .select(QStringLiteral("id"))
                                         .rows();
    const QJsonArray changed = co_await std::move(update);
    // The backend silently skips rows the caller may not change.
    if (changed.isEmpty())
        throw BackendRequestError(QStringLiteral("not_family_admin"), 0);
}

QCoro::Task<> FamilyRepository::deleteFamily(QString familyId)
{
    requireUserId();
    // Works like renameFamily: the ids of the deleted rows come back, and none of them means the
    // delete was not allowed or found nothing.
    QCoro::Task<QJsonArray> removal =
        backend().from(family_repository_detail::kFamilies).remove().eq(QStringLiteral("id"), familyId).select(QStringLiteral("id")).rows();
    const QJsonArray removed = co_await std::move(removal);
    if (removed.isEmpty())
        throw BackendRequestError(QStringLiteral("not_family_admin"), 0);
}

// No user id is sent, and the answer is ignored; a refusal such as cannot_leave_as_last_admin has
// to arrive as an exception.
QCoro::Task<> FamilyRepository::leaveFamily(QString familyId)
{
    requireUserId();
    QCoro::Task<QJsonValue> call =
        backend().rpc(QStringLiteral("leave_family"), {{QStringLiteral("p_family_id"), familyId}});
    co_await std::move(call);
}

// Shared by removing, promoting and demoting, which differ only in the procedure's name. All three
// must accept the same two parameters, p_family_id and p_target_user_id. Whether the caller is an
// admin is not tested here.
QCoro::Task<> FamilyRepository::callAdminProcedure(QString name, QString familyId, QString userId)
{
    requireUserId();
    QCoro::Task<QJsonValue> call = backend().rpc(
        name, {{QStringLiteral("p_family_id"), familyId}, {QStringLiteral("p_target_user_id"), userId}});
    co_await std::move(call);
}

QCoro::Task<> FamilyRepository::removeMember(QString familyId, QString userId)
{
    QCoro::Task<> call = callAdminProcedure(QStringLiteral("remove_family_member"), familyId, userId);
    co_await std::move(call);
}

QCoro::Task<> FamilyRepository::promoteMember(QString familyId, QString userId)
{
    QCoro::Task<> call = callAdminProcedure(QStringLiteral("promote_family_member"), familyId, userId);
    co_await std::move(call);
}

QCoro::Task<> FamilyRepository::demoteAdmin(QString familyId, QString userId)
{
    QCoro::Task<> call = callAdminProcedure(QStringLiteral("demote_family_admin"), familyId, userId);
    co_await std::move(call);
}

// Inserts the invite and reads the finished row back in the same request, because the code to
// share exists only in the backend's answer.
QCoro::Task<FamilyInvite> FamilyRepository::createInvite(QString familyId)
{
    const QString userId = requireUserId();
    // No token: the backend makes the code and its expiry.
    const QJsonObject row{{QStringLiteral("family_id"), familyId},
                          {QStringLiteral("inviter_id"), userId},
                          {QStringLiteral("inviter_display_name"), currentDisplayName(*backend().currentUser())}};
    QCoro::Task<QJsonObject> insert = backend().from(QStringLiteral("family_invites")).insert(row).select().single();
    const QJsonObject created = co_await std::move(insert);
    // The row is parsed first, so a malformed one is reported as such before its owner and family
    // are compared.
    const FamilyInvite invite = FamilyInvite::fromMap(created);
    // The code the user shares must be the user's own invite to this family.
    if (created.value(QStringLiteral("inviter_id")).toString() != userId
        || created.value(QStringLiteral("family_id")).toString() != familyId)
        throw std::invalid_argument("the backend answered an invite of another user or family");
    co_return invite;
}

QCoro::Task<QString> FamilyRepository::acceptInvite(QString code)
{
    requireUserId();
    // The backend takes the joining user from the session.
    QCoro::Task<QJsonValue> call =
        backend().rpc(QStringLiteral("accept_family_invite"), {{QStringLiteral("p_token"), code}});
    const QJsonValue answer = co_await std::move(call);
    // An answer that is not text gives an empty string instead of an error, so callers must allow
    // for an accepted invite without a value.
    co_return answer.isString() ? answer.toString() : QString();
}

// The result maps user id to prayer name to done or not. Any failure gives an empty map, so a
// caller cannot tell "nothing prayed yet" from "could not load".
QCoro::Task<FamilyTodayStatus> FamilyRepository::getTodayStatus(QStringList userIds)
{
    // Without ids there is nobody to ask about, so no query is sent.
    if (userIds.isEmpty())
        co_return FamilyTodayStatus{};
    try {
        const QDateTime now =
            (m_sources.clock ? *m_sources.clock : static_cast<const Clock &>(SystemClock::instance())).now();
        // The day is the device's local one, not the UTC one: at 22:30 UTC in a UTC+3 zone it is
        // already 01:30 of the next day, and that next date is queried.
        const QString today = now.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
        QList<BackendValue> ids;
        for (const QString &id : userIds)
            ids << BackendValue(id);
        QCoro::Task<QJsonArray> query = backend()
                                            .from(QStringLiteral("buddy_prayer_status"))
                                            .select(QStringLiteral("user_id, prayer_name, completed_at"))
                                            .eq(QStringLiteral("prayer_date"), today)
                                            .in(QStringLiteral("user_id"), ids)
                                            .rows();
        const QJsonArray rows = co_await std::move(query);
        FamilyTodayStatus status;
        for (const QJsonValue &value : rows) {
            const QJsonObject row = value.toObject();
            const QJsonValue userId = row.value(QStringLiteral("user_id"));
            const QJsonValue prayer = row.value(QStringLiteral("prayer_name"));
            // A row without a text user or prayer discards everything read so far, so the
            // dashboard does not show a partly trusted answer.
            if (!userId.isString() || !prayer.isString())
                co_return FamilyTodayStatus{};
            if (!userIds.contains(userId.toString())) {
                debugPrint(QStringLiteral("⚠️ A prayer status of someone not asked for was left out"));
                continue;
            }
            const QJsonValue completed = row.value(QStringLiteral("completed_at"));
            // Any value in completed_at counts as done; null or a missing key counts as not done.
            // A prayer with no row gets no entry at all, so readers of the map must treat a
            // missing entry as not done too.
            status[userId.toString()][prayer.toString()] = !completed.isNull() && !completed.isUndefined();
        }
        co_return status;
    } catch (...) {
        // The dashboard shows empty circles.
    }
    // Reached only after an exception was swallowed above.
    co_return FamilyTodayStatus{};
}

QCoro::Task<std::optional<QString>> FamilyRepository::getDisplayName(QString userId)
{
    QCoro::Task<std::optional<QString>> read = social_profiles::readDisplayName(backend(), userId);
    co_return co_await std::move(read);
}

// Takes no name: the helper gets just the backend client and works out the rest from there.
QCoro::Task<> FamilyRepository::syncOwnDisplayName()
{
    QCoro::Task<> sharing = social_profiles::shareOwnDisplayName(backend());
    co_await std::move(sharing);
}

// The older key belongs to one family and member, while the current key depends on the person
// alone. The first read moves the label over, after which every family showing that person finds
// the same number.
QCoro::Task<std::optional<QString>> FamilyRepository::getMemberPhone(QString familyId, QString userId)
{
    QCoro::Task<std::optional<QString>> read =
        ContactLabelStore::getPhone(userId, {QStringLiteral("family_phone_") + memberKey(familyId, userId)});
    co_return co_await std::move(read);
}

QCoro::Task<std::optional<QString>> FamilyRepository::getMemberNickname(QString familyId, QString userId)
{
    // Same move as for the phone, under the nickname keys. Once a current nickname exists, an
    // older one from another family is neither read nor removed.
    QCoro::Task<std::optional<QString>> read =
        ContactLabelStore::getNickname(userId, {QStringLiteral("family_nickname_") + memberKey(familyId, userId)});
    co_return co_await std::move(read);
}
