/*
 * Lists feature requests with the caller's own votes marked, toggles votes, posts and deletes
 * requests, and limits and stores rated feedback. Calls that act for a user take the id from
 * actingUserId, which may create a guest, while reads use readingUserId, which does not. Both
 * refuse to go on before the backend is initialized. Request rows pass through strict parsing
 * helpers that throw CommunityDataError on a wrong type. No result is kept between calls, so each
 * load asks the backend again. Analytics events are logged only once the backend's answer is in.
 */
#include "data/repositories/social/community_repository.h"

#include <QJsonArray>
#include <QSet>

#include <climits>

#include "backend/backend_client.h"
#include "data/services/diagnostics/analytics_service.h"
#include "utils/clock.h"
#include "utils/guarded.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace community_detail {

const QString kRequests = QStringLiteral("feature_requests");
const QString kVotes = QStringLiteral("feature_request_votes");
const QString kFeedback = QStringLiteral("app_feedback");

// A text column: absent or null gives the fallback, another type rejects the row.
QString textOf(const QJsonObject &row, const QString &key, const QString &fallback, bool required)
{
    // An empty string counts as present, so even a required key accepts it; only a missing key or
    // a null reaches the fallback or the "without" error.
    const QJsonValue value = row.value(key);
    if (value.isUndefined() || value.isNull()) {
        if (required)
            throw CommunityDataError("a feature request without " + key.toStdString());
        return fallback;
    }
    if (!value.isString())
        throw CommunityDataError("a feature request whose " + key.toStdString() + " is not text");
    return value.toString();
}

// An integer that JSON carries as a number without a fraction, within int.
std::optional<int> integerOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Both 3 and 3.0 give 3. 3.5 differs from its truncated value 3, and 2147483648 is whole but
    // one above INT_MAX, so both give none.
    if (number != static_cast<double>(static_cast<qint64>(number)) || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(number);
}

// The signed-in caller's own follow-up to an up-vote; its failure is no
// failure of the vote.
QCoro::Task<> notifyUpvote(BackendClient *backend, QString requestId, QString voterId)
{
    // The ids are held by value because the caller may finish while this task still waits. The
    // backend pointer is not owned and must stay valid until the call ends.
    try {
        QCoro::Task<QJsonValue> call = backend->invokeFunction(
            QStringLiteral("notify-feature-upvote"),
            QJsonObject{{QStringLiteral("request_id"), requestId}, {QStringLiteral("voter_user_id"), voterId}});
        co_await std::move(call);
    } catch (...) {
        // The author simply hears nothing.
    }
}

} // namespace community_detail


// Stops at the first bad value, so a caller gets either a complete request or an exception.
// hasVoted is left false here, since a request's row says nothing about who is asking;
// getFeatureRequests fills it in afterwards.
FeatureRequest FeatureRequest::fromMap(const QJsonObject &row)
{
    FeatureRequest request;
    request.id = community_detail::textOf(row, QStringLiteral("id"), {}, true);
    request.userId = community_detail::textOf(row, QStringLiteral("user_id"), {}, false);
    request.title = community_detail::textOf(row, QStringLiteral("title"), {}, true);
    request.description = community_detail::textOf(row, QStringLiteral("description"), {}, false);
    // A missing or null count keeps the default 0, while a count that is present but unusable,
    // such as 3.5 or "3", rejects the row.
    const QJsonValue count = row.value(QStringLiteral("vote_count"));
    if (!count.isUndefined() && !count.isNull()) {
        const std::optional<int> number = community_detail::integerOf(count);
        if (!number)
            throw CommunityDataError("a feature request whose vote_count is not an integer");
        request.voteCount = *number;
    }
    request.status = community_detail::textOf(row, QStringLiteral("status"), QStringLiteral("pending"), false);
    // The creation time is only checked, not kept: FeatureRequest has no field for it.
    const QString created = community_detail::textOf(row, QStringLiteral("created_at"), {}, true);
    if (!QDateTime::fromString(created, Qt::ISODateWithMs).isValid())
        throw CommunityDataError("a feature request whose created_at is not a timestamp");
    return request;
}

// The pointers in the sources are borrowed. Whoever passes a backend or a clock must keep it alive
// as long as the repository and its running tasks.
CommunityRepository::CommunityRepository(CommunitySources sources) : m_sources(sources) {}

// Resolved at each use rather than in the constructor, so building a repository does not touch the
// shared client.
BackendClient &CommunityRepository::backend() const
{
    return m_sources.backend ? *m_sources.backend : BackendClient::instance();
}

// The weekly feedback window is measured from this time, so a clock passed in the sources moves
// the window with it.
QDateTime CommunityRepository::now() const
{
    return (m_sources.clock ? *m_sources.clock : static_cast<const Clock &>(SystemClock::instance())).now();
}

const QString &CommunityRepository::weeklyLimitMessage()
{
    static const QString text = QStringLiteral("You've already shared feedback this week. Come back in a few days!");
    return text;
}

const QString &CommunityRepository::guestLimitMessage()
{
    static const QString text = QStringLiteral("You've shared a lot of feedback - thank you! Sign in to keep sharing.");
    return text;
}

// Whether this holds a value is what separates the account path from the guest path in the methods
// below.
std::optional<QString> CommunityRepository::signedInUserId() const
{
    const std::optional<BackendUser> user = backend().currentUser();
    if (!user)
        return std::nullopt;
    return user->id;
}

void CommunityRepository::requireBackend() const
{
    // Nothing is made or stored for a board that cannot be reached.
    if (!backend().isInitialized())
        throw BackendNotInitializedError();
}

// The account wins over any guest. Only when nobody is signed in is a guest asked for, and getting
// none is reported as a network error, so callers always continue with a real id or not at all.
QCoro::Task<QString> CommunityRepository::actingUserId()
{
    requireBackend();
    if (const std::optional<QString> userId = signedInUserId())
        co_return *userId;
    QCoro::Task<std::optional<QString>> signing = backend().guestUserId(BackendClient::GuestStart::signIn);
    const std::optional<QString> guest = co_await signing;
    if (!guest)
        throw BackendNetworkError(QStringLiteral("no guest to act as"));
    co_return *guest;
}

// Differs from actingUserId in the ifHeld start: with no guest at hand the result is none instead
// of a new sign-in, and callers must treat that as "has no rows yet".
QCoro::Task<std::optional<QString>> CommunityRepository::readingUserId()
{
    requireBackend();
    if (const std::optional<QString> userId = signedInUserId())
        co_return userId;
    QCoro::Task<std::optional<QString>> held = backend().guestUserId(BackendClient::GuestStart::ifHeld);
    const std::optional<QString> guest = co_await held;
    co_return guest;
}

QCoro::Task<QList<FeatureRequest>> CommunityRepository::getFeatureRequests()
{
    // The reader is settled before the list is fetched, so an uninitialized backend throws before
    // any query is built.
    QCoro::Task<std::optional<QString>> reading = readingUserId();
    const std::optional<QString> userId = co_await reading;
    QCoro::Task<QJsonArray> listing = backend()
                                          .from(community_detail::kRequests, GuestUse::ifHeld)
                                          .select()
                                          .order(QStringLiteral("vote_count"), SortOrder::Descending, NullsOrder::Last)
                                          .rows();
    const QJsonArray rows = co_await std::move(listing);
    QList<FeatureRequest> requests;
    requests.reserve(rows.size());
    // One unreadable row fails the whole list; no partial board is returned.
    for (const QJsonValue &row : rows) {
        if (!row.isObject())
            throw CommunityDataError("a feature request that is not an object");
        requests << FeatureRequest::fromMap(row.toObject());
    }

    // Someone who never acted has no votes to mark.
    if (!userId)
        co_return requests;
    QCoro::Task<QJsonArray> voting = backend()
                                         .from(community_detail::kVotes, GuestUse::ifHeld)
                                         .select(QStringLiteral("feature_request_id"))
                                         .eq(QStringLiteral("user_id"), *userId)
                                         .rows();
    const QJsonArray votes = co_await std::move(voting);
    // A set keeps the marking to one lookup per request, however many votes the user has. If the
    // list holds A, B and C and the votes name B, only B gets hasVoted.
    QSet<QString> voted;
    for (const QJsonValue &vote : votes) {
        // Vote rows are read leniently, unlike request rows: one without a text id is skipped,
        // which costs at most a mark and not the list.
        const QJsonValue id = vote.toObject().value(QStringLiteral("feature_request_id"));
        if (id.isString())
            voted.insert(id.toString());
    }
    for (FeatureRequest &request : requests)
        request.hasVoted = voted.contains(request.id);
    co_return requests;
}

// The direction is not sent, because the backend flips the vote and its "voted" answer is the only
// word on which way it went. Calling twice therefore undoes the first call, which matters to
// anyone thinking of adding a retry.
QCoro::Task<VoteResult> CommunityRepository::toggleVote(QString requestId)
{
    QCoro::Task<QString> acting = actingUserId();
    const QString voterId = co_await acting;
    // Taken once so that the vote, the sign-in check and the notice all go through the same
    // client.
    BackendClient *client = &backend();
    QCoro::Task<QJsonValue> call = client->rpc(
        QStringLiteral("toggle_feature_vote"),
        {{QStringLiteral("p_user_id"), voterId}, {QStringLiteral("p_request_id"), requestId}}, GuestUse::ifHeld);
    const QJsonValue answer = co_await std::move(call);
    // An answer that is not an object turns into an empty one here, so the check below catches
    // both a wrong shape and a missing outcome.
    const QJsonValue voted = answer.toObject().value(QStringLiteral("voted"));
    if (!answer.isObject() || !voted.isBool())
        throw CommunityDataError("the vote's answer has no outcome");
    AnalyticsService::logFeatureRequestVoted(voted.toBool());
    // Sent only for a vote that was cast, not withdrawn, and only for an account; a guest's vote
    // sends none. It is spawned rather than awaited, so the voter does not wait for it.
    if (voted.toBool() && client->currentUser())
        spawnGuarded(QStringLiteral("community: up-vote notice"), community_detail::notifyUpvote(client, requestId, voterId));
    // An exception from here on does not mean the vote was refused: the backend has already
    // answered with an outcome, and the event is logged.
    const std::optional<int> count = community_detail::integerOf(answer.toObject().value(QStringLiteral("vote_count")));
    if (!count)
        throw CommunityDataError("the vote's answer has no count");
    co_return VoteResult{*count, voted.toBool()};
}

// The length is checked before actingUserId, so a refused title creates no guest. Converting to
// UCS-4 counts code points: an emoji that takes two UTF-16 units counts once, so 150 of them pass
// although QString::size() would say 300. A 151st character throws.
QCoro::Task<> CommunityRepository::submitFeatureRequest(QString title, QString description)
{
    // Counted in characters, as the backend counts them.
    if (title.trimmed().toUcs4().size() > kMaxTitleLength)
        throw CommunityDataError("the request's title is longer than the board allows");
    QCoro::Task<QString> acting = actingUserId();
    const QString userId = co_await acting;
    const QJsonObject row{{QStringLiteral("user_id"), userId},
                          {QStringLiteral("title"), title.trimmed()},
                          {QStringLiteral("description"), description.trimmed()}};
    // The event below is reached only if this insert did not throw.
    QCoro::Task<> insert = backend().from(community_detail::kRequests, GuestUse::ifHeld).insert(row).execute();
    co_await std::move(insert);
    AnalyticsService::logFeatureRequestSubmitted();
}

QCoro::Task<> CommunityRepository::deleteFeatureRequest(QString requestId)
{
    requireBackend();
    // Selecting the id makes the backend return the rows it removed, which is the only way to tell
    // a real removal from a filter that matched nothing.
    QCoro::Task<QJsonArray> removal =
        backend().from(community_detail::kRequests).remove().eq(QStringLiteral("id"), requestId).select(QStringLiteral("id")).rows();
    const QJsonArray removed = co_await std::move(removal);
    // Another's request (or one that is gone) removes nothing: no success.
    if (removed.isEmpty())
        throw BackendRequestError(QStringLiteral("feature_request_not_removed"), 0);
}

// Accounts and guests have different rules: an account is held back by any feedback inside a
// sliding window, a guest by a total that does not expire. A result of none means the form may be
// shown.
QCoro::Task<std::optional<QString>> CommunityRepository::checkFeedbackLimit()
{
    requireBackend();
    const bool signedIn = signedInUserId().has_value();
    QCoro::Task<std::optional<QString>> reading = readingUserId();
    const std::optional<QString> reader = co_await reading;
    // A guest who never acted has sent nothing.
    if (!reader)
        co_return std::nullopt;
    const QString userId = *reader;
    if (signedIn) {
        // 604800 seconds are seven days. Asked on a Wednesday at noon UTC, the window starts the
        // Wednesday before at noon, and feedback from exactly that moment still counts.
        const QDateTime since = now().toUTC().addSecs(-kSignedInFeedbackWindowSeconds);
        QCoro::Task<QJsonArray> recent = backend()
                                             .from(community_detail::kFeedback, GuestUse::ifHeld)
                                             .select(QStringLiteral("id"))
                                             .eq(QStringLiteral("user_id"), userId)
                                             .gte(QStringLiteral("created_at"), BackendClient::timestamp(since))
                                             .rows();
        const QJsonArray rows = co_await std::move(recent);
        if (!rows.isEmpty())
            co_return weeklyLimitMessage();
        co_return std::nullopt;
    }
    // There is no time filter, so old feedback counts too. With a limit of 3, two rows still allow
    // another message and the third one closes the form.
    QCoro::Task<QJsonArray> all = backend()
                                      .from(community_detail::kFeedback, GuestUse::ifHeld)
                                      .select(QStringLiteral("id"))
                                      .eq(QStringLiteral("user_id"), userId)
                                      .rows();
    const QJsonArray rows = co_await std::move(all);
    if (rows.size() >= kGuestFeedbackLimit)
        co_return guestLimitMessage();
    co_return std::nullopt;
}

// Runs the backend's own limit check before the insert, whether or not checkFeedbackLimit was
// called earlier to decide on showing the form.
QCoro::Task<> CommunityRepository::submitFeedback(QString message, int rating)
{
    QCoro::Task<QString> acting = actingUserId();
    const QString userId = co_await acting;
    // Read after the acting id is known, so the flag sent describes the session as it stands after
    // any guest sign-in.
    const bool signedIn = signedInUserId().has_value();
    QCoro::Task<QJsonValue> check = backend().rpc(
        QStringLiteral("check_feedback_limit"),
        {{QStringLiteral("p_user_id"), userId}, {QStringLiteral("p_is_signed_in"), signedIn}}, GuestUse::ifHeld);
    // The answer's value is dropped; only an exception from this call keeps the insert from
    // running.
    co_await std::move(check);
    const QJsonObject row{{QStringLiteral("user_id"), userId},
                          {QStringLiteral("rating"), rating},
                          {QStringLiteral("message"), message.trimmed()}};
    QCoro::Task<> insert = backend().from(community_detail::kFeedback, GuestUse::ifHeld).insert(row).execute();
    co_await std::move(insert);
    AnalyticsService::logFeedbackSubmitted(rating);
}
