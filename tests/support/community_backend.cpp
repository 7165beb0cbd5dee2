/*
 * Registers the community board's access rules, defaults and procedures with a BackendFixture,
 * which keeps the rows and calls back into this object. The callbacks hold this, so the object
 * must live as long as the fixture may call them. Tables are guarded by per-row checks, while the
 * procedures check the caller themselves and then read or rewrite the fixture's rows directly.
 * Votes are the source of a request's vote_count once toggleVote() has run, and the replaceable
 * clock now drives both the created_at defaults and the feedback limit.
 */
#include "community_backend.h"

#include "social_backend.h"

#include <QUuid>

namespace community_fixture {

const QString kRequests = QStringLiteral("feature_requests");
const QString kVotes = QStringLiteral("feature_request_votes");
const QString kFeedback = QStringLiteral("app_feedback");

// A missing key or a value that is not a string gives an empty string, so ids have to be stored as
// strings to be found.
QString textOf(const QJsonObject &row, const char *key) { return row.value(QLatin1String(key)).toString(); }

// Only builds the refusal; the caller has to throw it. 42501 is PostgreSQL's code for insufficient
// privilege.
FixtureRefusal notAuthorized() { return FixtureRefusal(QStringLiteral("not_authorized"), 403, QStringLiteral("42501")); }

} // namespace community_fixture


CommunityBackend::CommunityBackend(BackendFixture &fixture) : m_fixture(fixture)
{
    // Holds for guests as well as accounts, since actsAs() asks only for a signed-in caller with
    // the same id.
    const auto own = [this](const FixtureCaller &caller, const QJsonObject &row) {
        return actsAs(caller, community_fixture::textOf(row, "user_id"));
    };

    FixtureTableOptions requests;
    requests.defaults.insert(QStringLiteral("status"), [] { return QStringLiteral("pending"); });
    requests.defaults.insert(QStringLiteral("vote_count"), [] { return 0; });
    // The clock is read when the default is evaluated, so a test can replace now after
    // construction.
    requests.defaults.insert(QStringLiteral("created_at"), [this] { return SocialBackend::timestamp(now()); });
    requests.canRead = [](const FixtureCaller &, const QJsonObject &) { return true; };
    requests.canWrite = own;
    // Stricter than own: a guest can insert a request but cannot delete it, because the caller
    // must be an account.
    requests.canDelete = [](const FixtureCaller &caller, const QJsonObject &row) {
        return caller.isAccount() && community_fixture::textOf(row, "user_id") == caller.userId;
    };
    m_fixture.defineTable(community_fixture::kRequests, requests);

    FixtureTableOptions votes;
    // The pair is the key, so a user has at most one vote per request but may vote on many.
    votes.primaryKey = {QStringLiteral("feature_request_id"), QStringLiteral("user_id")};
    votes.canRead = own;
    votes.canWrite = own;
    votes.canDelete = own;
    m_fixture.defineTable(community_fixture::kVotes, votes);

    FixtureTableOptions feedback;
    feedback.defaults.insert(QStringLiteral("created_at"), [this] { return SocialBackend::timestamp(now()); });
    feedback.canRead = own;
    feedback.canWrite = own;
    // Refused even to the author, so deleting feedback is no way to lower the counts
    // checkFeedbackLimit() makes.
    feedback.canDelete = [](const FixtureCaller &, const QJsonObject &) { return false; };
    m_fixture.defineTable(community_fixture::kFeedback, feedback);

    m_fixture.onRpc(QStringLiteral("toggle_feature_vote"), [this](const FixtureCall &call) { return toggleVote(call); });
    m_fixture.onRpc(QStringLiteral("check_feedback_limit"),
                    [this](const FixtureCall &call) { return checkFeedbackLimit(call); });
    m_fixture.onFunction(QStringLiteral("notify-feature-upvote"), [this](const FixtureFunctionCall &call) {
        if (!actsAs(call.caller, call.body.toObject().value(QStringLiteral("voter_user_id")).toString()))
            throw community_fixture::notAuthorized();
        return QJsonValue(QJsonObject());
    });
}

bool CommunityBackend::actsAs(const FixtureCaller &caller, const QString &id) const
{
    // The sign-in test is needed beside the comparison: a row without user_id reads as an empty
    // id, which must not match a caller who is nobody.
    return caller.isSignedIn() && id == caller.userId;
}

QJsonValue CommunityBackend::toggleVote(const FixtureCall &call)
{
    const QString voter = call.arguments.value(QStringLiteral("p_user_id")).toString();
    const QString requestId = call.arguments.value(QStringLiteral("p_request_id")).toString();
    // Checked before the lookup, so a caller using another's id gets the same refusal whether or
    // not the request exists.
    if (!actsAs(call.caller, voter))
        throw community_fixture::notAuthorized();
    QJsonArray requests = m_fixture.rows(community_fixture::kRequests);
    int at = -1;
    for (int i = 0; i < requests.size(); ++i) {
        if (community_fixture::textOf(requests[i].toObject(), "id") == requestId)
            at = i;
    }
    if (at < 0)
        throw FixtureRefusal(QStringLiteral("feature_request_not_found"));

    // Copies every vote except the caller's own on this request, and counts those left on it. With
    // votes by A and B, a toggle by A keeps B's and answers voted false, vote_count 1; a toggle by
    // C instead answers true and 3.
    QJsonArray kept;
    bool withdrawn = false;
    int count = 0;
    for (const QJsonValue &value : m_fixture.rows(community_fixture::kVotes)) {
        const QJsonObject vote = value.toObject();
        const bool thisRequest = community_fixture::textOf(vote, "feature_request_id") == requestId;
        if (thisRequest && community_fixture::textOf(vote, "user_id") == voter) {
            withdrawn = true;
            continue;
        }
        count += thisRequest ? 1 : 0;
        kept.append(vote);
    }
    if (!withdrawn) {
        kept.append(QJsonObject{{QStringLiteral("feature_request_id"), requestId}, {QStringLiteral("user_id"), voter}});
        ++count;
    }
    // The whole table is replaced, which is why kept also carries the votes on other requests.
    m_fixture.clearRows(community_fixture::kVotes);
    m_fixture.seed(community_fixture::kVotes, kept);

    QJsonObject request = requests[at].toObject();
    // The new count comes from the vote rows, not from the stored number: a request seeded with 41
    // and no vote rows has 1 after its first toggle.
    request.insert(QStringLiteral("vote_count"), count);
    // toObject() gave a copy, so the changed request must be put back into the array before
    // seeding.
    requests[at] = request;
    m_fixture.clearRows(community_fixture::kRequests);
    m_fixture.seed(community_fixture::kRequests, requests);
    return QJsonObject{{QStringLiteral("voted"), !withdrawn}, {QStringLiteral("vote_count"), count}};
}

QJsonValue CommunityBackend::checkFeedbackLimit(const FixtureCall &call)
{
    const QString userId = call.arguments.value(QStringLiteral("p_user_id")).toString();
    if (!actsAs(call.caller, userId))
        throw community_fixture::notAuthorized();
    // 604,800 seconds are seven days. Feedback exactly that old still counts as recent, because
    // the comparison below includes the limit.
    const QDateTime since = now().toUTC().addSecs(-604800);
    int all = 0;
    int recent = 0;
    for (const QJsonValue &value : m_fixture.rows(community_fixture::kFeedback)) {
        const QJsonObject row = value.toObject();
        if (community_fixture::textOf(row, "user_id") != userId)
            continue;
        ++all;
        if (QDateTime::fromString(community_fixture::textOf(row, "created_at"), Qt::ISODateWithMs) >= since)
            ++recent;
    }
    // Accounts are limited by time and guests by total. One feedback eight days old gives all 1
    // and recent 0, which lets an account pass; three that old still stop a guest.
    if (call.caller.isAccount() ? recent > 0 : all >= 3)
        throw FixtureRefusal(QStringLiteral("feedback_limit_reached"));
    return QJsonValue(QJsonValue::Null);
}

QString CommunityBackend::seedRequest(const QString &authorId, const QString &title, const QJsonValue &voteCount,
                                      const QString &createdAt)
{
    // Ids count up from "req-1" for each CommunityBackend, so tests can predict them.
    const QString id = QStringLiteral("req-%1").arg(m_nextRequest++);
    m_fixture.seed(community_fixture::kRequests, QJsonArray{QJsonObject{{QStringLiteral("id"), id},
                                                     {QStringLiteral("user_id"), authorId},
                                                     {QStringLiteral("title"), title},
                                                     {QStringLiteral("description"), QStringLiteral("")},
                                                     {QStringLiteral("vote_count"), voteCount},
                                                     {QStringLiteral("status"), QStringLiteral("pending")},
                                                     {QStringLiteral("created_at"), createdAt}}});
    return id;
}

void CommunityBackend::seedVote(const QString &requestId, const QString &userId)
{
    // Leaves the request's vote_count alone; the next toggleVote() on that request counts this
    // row.
    m_fixture.seed(community_fixture::kVotes, QJsonArray{QJsonObject{{QStringLiteral("feature_request_id"), requestId},
                                                  {QStringLiteral("user_id"), userId}}});
}

void CommunityBackend::seedFeedback(const QString &userId, const QDateTime &createdAt)
{
    // A past createdAt lets a test place feedback inside or outside the seven days that
    // checkFeedbackLimit() looks at.
    m_fixture.seed(community_fixture::kFeedback, QJsonArray{QJsonObject{{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                     {QStringLiteral("user_id"), userId},
                                                     {QStringLiteral("rating"), 5},
                                                     {QStringLiteral("message"), QString()},
                                                     {QStringLiteral("created_at"), SocialBackend::timestamp(createdAt)}}});
}
