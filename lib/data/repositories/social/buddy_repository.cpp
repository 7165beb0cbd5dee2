/*
 * Serves buddy links, invites, private contact labels and prayer statuses by joining backend
 * requests with the preferences store. Link and invite requests first go through requireUserId,
 * which throws before anything is sent, whereas the label and status methods do less or nothing
 * when signed out. Prayer statuses take a detour through the store: syncPrayerStatus keeps a row,
 * deliverKept uploads what is kept, and resendKeptStatus repeats that step later. Kept rows are
 * forgotten only once the upload has succeeded or nobody is there to see them, so a failure on the
 * way leaves them in place.
 */
#include "data/repositories/social/buddy_repository.h"

#include "backend/backend_client.h"
#include "data/repositories/social/family_repository.h"
#include "data/repositories/prayer_times_repository.h"
#include "data/repositories/prayer_window_repository.h"
#include "data/repositories/social/contact_label_store.h"
#include "data/repositories/social/kept_prayer_status.h"
#include "data/repositories/social/social_profiles.h"
#include "preferences/preferences.h"
#include "utils/clock.h"
#include "utils/debug_print.h"
#include "utils/service_locator.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace {

const QString kLinks = QStringLiteral("buddy_links");

} // namespace

BuddyRepository::BuddyRepository(BuddySources sources) : m_sources(std::move(sources)) {}

BackendClient &BuddyRepository::backend() const
{
    return m_sources.backend ? *m_sources.backend : BackendClient::instance();
}

Preferences &BuddyRepository::preferences() const
{
    // Looked up at each call because the shared store may not be open yet. The resulting error
    // reaches the caller from the label methods but is swallowed by the status uploads, which
    // catch everything.
    Preferences *store = m_sources.preferences ? m_sources.preferences : Preferences::shared();
    if (!store)
        throw PreferencesError("the preferences store is not open");
    return *store;
}

QDateTime BuddyRepository::now() const
{
    // Both branches are const Clock references, so no clock is copied and now() runs on whichever
    // one was chosen.
    return (m_sources.clock ? *m_sources.clock : static_cast<const Clock &>(SystemClock::instance())).now();
}

std::optional<QString> BuddyRepository::currentUserId() const { return social_profiles::currentUserId(backend()); }

QString BuddyRepository::requireUserId() const
{
    const std::optional<QString> id = currentUserId();
    if (!id)
        throw BuddyNotSignedInException();
    return *id;
}

QString BuddyRepository::displayNameOf(const BackendUser &user) { return social_profiles::ownDisplayName(user); }

QCoro::Task<QList<BuddyLink>> BuddyRepository::getActiveLinks()
{
    // Read once, before the request is awaited, so that the query and the joins() check below use
    // the same user even if the account changes in between.
    const QString userId = requireUserId();
    // The filters combine as active and (side A or side B), because the user may stand on either
    // side of a link.
    QCoro::Task<QJsonArray> query = backend()
                                        .from(kLinks)
                                        .select()
                                        .eq(QStringLiteral("status"), QStringLiteral("active"))
                                        .anyOf({BackendFilter::eq(QStringLiteral("user_a_id"), userId),
                                                BackendFilter::eq(QStringLiteral("user_b_id"), userId)})
                                        .rows();
    const QJsonArray rows = co_await std::move(query);
    QList<BuddyLink> links;
    for (const QJsonValue &row : rows) {
        // A malformed row throws and fails the whole call, while a well-formed row that does not
        // join the user is merely skipped. That includes a link from the user to themselves: both
        // comparisons in joins() are true, and true != true is false.
        const BuddyLink link = BuddyLink::fromMap(row.toObject());
        // The query asks for the user's links only; a row between others is
        // no buddy of the user's, whatever the backend answered.
        if (!link.joins(userId)) {
            debugPrint(QStringLiteral("⚠️ A buddy link that does not join the user was left out: ") + link.id);
            continue;
        }
        links << link;
    }
    co_return links;
}

QCoro::Task<BuddyInvite> BuddyRepository::createInvite()
{
    const QString userId = requireUserId();
    // There is no suspension between the sign-in check and this read of the current user, so both
    // see the same session.
    const QJsonObject row{{QStringLiteral("inviter_id"), userId},
                          {QStringLiteral("inviter_display_name"), displayNameOf(*backend().currentUser())}};
    // The row sent carries no token or dates. They come back with the inserted row, which is why
    // it is selected again.
    QCoro::Task<QJsonObject> insert = backend().from(QStringLiteral("buddy_invites")).insert(row).select().single();
    const QJsonObject created = co_await std::move(insert);
    const BuddyInvite invite = BuddyInvite::fromMap(created);
    // The code the user shares must be the user's own invite.
    if (created.value(QStringLiteral("inviter_id")).toString() != userId)
        throw std::invalid_argument("the backend answered an invite of another user");
    co_return invite;
}

QCoro::Task<QString> BuddyRepository::acceptInvite(QString code)
{
    const QString userId = requireUserId();
    QCoro::Task<QJsonValue> call = backend().rpc(
        QStringLiteral("accept_buddy_invite"), {{QStringLiteral("p_user_id"), userId}, {QStringLiteral("p_token"), code}});
    const QJsonValue answer = co_await std::move(call);
    // An answer that is not a string becomes an empty one, so callers must test for emptiness; a
    // failed request throws at the await above instead.
    co_return answer.isString() ? answer.toString() : QString();
}

QCoro::Task<> BuddyRepository::revokeLink(QString linkId)
{
    // Called for its exception alone; the id is not needed below.
    requireUserId();
    // The link is marked, not deleted. It drops out of getActiveLinks because that query asks for
    // status "active".
    const QJsonObject values{{QStringLiteral("status"), QStringLiteral("revoked")},
                             {QStringLiteral("revoked_at"), BackendClient::timestamp(now().toUTC())}};
    // Selecting the id makes the update answer the rows it changed; the emptiness test below
    // depends on that.
    QCoro::Task<QJsonArray> update =
        backend().from(kLinks).update(values).eq(QStringLiteral("id"), linkId).select(QStringLiteral("id")).rows();
    const QJsonArray changed = co_await std::move(update);
    // A link the caller cannot see changes nothing; that is no removal.
    if (changed.isEmpty())
        throw BackendRequestError(QStringLiteral("buddy_link_not_found"), 0);
}

QCoro::Task<> BuddyRepository::deleteAllMyData()
{
    requireUserId();
    QCoro::Task<QJsonValue> call = backend().rpc(QStringLiteral("delete_my_buddy_family_data"));
    co_await std::move(call);
}

QCoro::Task<> BuddyRepository::syncOwnDisplayName()
{
    QCoro::Task<> sharing = social_profiles::shareOwnDisplayName(backend());
    co_await std::move(sharing);
}

QCoro::Task<std::optional<QString>> BuddyRepository::getBuddyDisplayName(BuddyLink link)
{
    // Without a user there is no telling which side of the link is the buddy, so no request is
    // made.
    const std::optional<QString> userId = currentUserId();
    if (!userId)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> read = social_profiles::readDisplayName(backend(), link.buddyIdFor(*userId));
    co_return co_await std::move(read);
}

QCoro::Task<std::optional<QString>> BuddyRepository::readLabel(BuddyLink link, QString legacyPrefix, bool phone)
{
    // Older labels are keyed by link, newer ones by the buddy's user id. For link "L7" the old
    // phone key is "buddy_phone_L7". Signed out, the buddy's id cannot be worked out, so only the
    // old key is read; signed in, it is passed along beside the new one.
    const QString legacyKey = legacyPrefix + link.id;
    const std::optional<QString> userId = currentUserId();
    if (!userId)
        co_return preferences().getString(legacyKey);
    const QString buddyId = link.buddyIdFor(*userId);
    if (phone)
        co_return ContactLabelStore::read(preferences(), ContactLabelStore::phoneKey(buddyId), {legacyKey});
    co_return ContactLabelStore::read(preferences(), ContactLabelStore::nicknameKey(buddyId), {legacyKey});
}

QCoro::Task<std::optional<QString>> BuddyRepository::getPhoneNumber(BuddyLink link)
{
    QCoro::Task<std::optional<QString>> read = readLabel(link, QStringLiteral("buddy_phone_"), true);
    co_return co_await std::move(read);
}

QCoro::Task<std::optional<QString>> BuddyRepository::getNickname(BuddyLink link)
{
    QCoro::Task<std::optional<QString>> read = readLabel(link, QStringLiteral("buddy_nickname_"), false);
    co_return co_await std::move(read);
}

QCoro::Task<> BuddyRepository::setPhoneNumber(BuddyLink link, QString text)
{
    // Signed out, the text is dropped without an error: the key needs the buddy's id, and the old
    // per-link key is read but not written here.
    if (const std::optional<QString> userId = currentUserId())
        ContactLabelStore::write(preferences(), ContactLabelStore::phoneKey(link.buddyIdFor(*userId)), text);
    co_return;
}

QCoro::Task<> BuddyRepository::setNickname(BuddyLink link, QString text)
{
    if (const std::optional<QString> userId = currentUserId())
        ContactLabelStore::write(preferences(), ContactLabelStore::nicknameKey(link.buddyIdFor(*userId)), text);
    co_return;
}

QCoro::Task<bool> BuddyRepository::hasNudgeAudience()
{
    // Links are asked for first, and the family lookup runs only when there are none.
    // getActiveLinks throws when signed out, so callers check for a user beforehand. A failed
    // request also throws and must not be taken for "no audience", since deliverKept would then
    // forget its rows.
    QCoro::Task<QList<BuddyLink>> links = getActiveLinks();
    if (!(co_await std::move(links)).isEmpty())
        co_return true;
    if (m_sources.belongsToFamily) {
        QCoro::Task<bool> member = m_sources.belongsToFamily();
        co_return co_await std::move(member);
    }
    auto families = sl.get<FamilyRepository>();
    QCoro::Task<QList<Family>> mine = families->getMyFamilies();
    co_return !(co_await std::move(mine)).isEmpty();
}

QCoro::Task<> BuddyRepository::syncPrayerStatus(QString prayerName, QDateTime date, QDateTime windowEnd,
                                                std::optional<QDateTime> completedAt)
{
    try {
        const std::optional<QString> userId = currentUserId();
        if (!userId)
            co_return;
        // The date is the local calendar day: 20:00 UTC on 10 March at UTC+5:30 is 01:30 on the
        // 11th, giving the 11th. An unmarked prayer sends an explicit null, because the merging
        // upsert would leave an earlier mark standing if the column were absent.
        const QJsonObject row{
            {QStringLiteral("user_id"), *userId},
            {QStringLiteral("prayer_date"), date.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("prayer_name"), prayerName},
            {QStringLiteral("window_end_at"), BackendClient::timestamp(windowEnd.toUTC())},
            {QStringLiteral("completed_at"),
             completedAt ? QJsonValue(BackendClient::timestamp(completedAt->toUTC())) : QJsonValue(QJsonValue::Null)},
        };
        // Kept before anything goes out, so that being offline (even for the
        // audience check) loses nothing; it replaces an older status of the
        // same prayer.
        KeptPrayerStatus(preferences()).keep(row);
        // Sends everything kept for this user, not just the row added above, so earlier failures
        // catch up here.
        QCoro::Task<> sent = deliverKept(*userId);
        co_await std::move(sent);
    } catch (...) {
        // The kept row goes with the next upload or resume.
    }
}

QCoro::Task<> BuddyRepository::resendKeptStatus()
{
    try {
        const std::optional<QString> userId = currentUserId();
        if (!userId)
            co_return;
        QCoro::Task<> sent = deliverKept(*userId);
        co_await std::move(sent);
    } catch (...) {
        // Still kept for the next resume.
    }
}

QCoro::Task<> BuddyRepository::deliverKept(QString userId)
{
    KeptPrayerStatus kept(preferences());
    // This one list is both what is sent and what is forgotten at the end. A status kept while the
    // requests are awaited is not part of it.
    const QJsonArray rows = kept.rows(userId, now().date());
    // Returning here spares the audience requests when there is nothing to send.
    if (rows.isEmpty())
        co_return;
    QCoro::Task<bool> audience = hasNudgeAudience();
    if (co_await std::move(audience)) {
        // The conflict columns name one row per user, date and prayer, so resending after a lost
        // answer overwrites that row instead of adding a second. An exception here or in the
        // audience check leaves before the rows are forgotten.
        QCoro::Task<> upsert = backend()
                                   .from(QString::fromLatin1(kStatusTable))
                                   .upsert(rows, QString::fromLatin1(kStatusConflict), DuplicateResolution::Merge)
                                   .execute();
        co_await std::move(upsert);
    }
    // Delivered, or nobody to share them with.
    kept.forget(rows);
}

QCoro::Task<> BuddyRepository::clearScheduleSyncThrottle()
{
    // With the entry gone, the comparison in syncPrayerSchedule no longer matches, so its next run
    // can upload again on the same day.
    preferences().remove(QString::fromLatin1(kThrottleKey));
    co_return;
}
