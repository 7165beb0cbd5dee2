#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>

#include "backend_fixture.h"

// The rules of the community board's tables and procedures, beside the
// social ones (SocialBackend): every check takes the caller from the
// session. An account is a user with a live session (SocialBackend::addUser);
// a guest is the user of an anonymous sign-in (BackendFixture's /signup)
// calling with its session. The public key alone acts as nobody.
//
// - feature_requests: read by everyone; inserted with user_id = the caller;
//   deleted only by their author, an account. id, status "pending",
//   vote_count 0 and created_at are the backend's.
// - feature_request_votes: rows read and written only as one's own.
// - app_feedback: rows inserted and read only as one's own; created_at is the
//   backend's.
// - toggle_feature_vote(p_user_id, p_request_id): refuses an id that is not
//   the caller's, then casts or withdraws that vote and answers
//   {voted, vote_count}.
// - check_feedback_limit(p_user_id, p_is_signed_in): refuses an id that is
//   not the caller's; decides "signed in" itself; refuses
//   "feedback_limit_reached" for an account with feedback within the last
//   604,800 seconds and for a guest with three feedbacks.
// - notify-feature-upvote {request_id, voter_user_id}: refuses a voter that
//   is not the caller.
class CommunityBackend {
public:
    explicit CommunityBackend(BackendFixture &fixture);

    // Seeds a request and answers its id.
    QString seedRequest(const QString &authorId, const QString &title, const QJsonValue &voteCount,
                        const QString &createdAt = QStringLiteral("2026-06-01T10:00:00.000Z"));
    void seedVote(const QString &requestId, const QString &userId);
    void seedFeedback(const QString &userId, const QDateTime &createdAt);

    // Whether the caller may act under id.
    bool actsAs(const FixtureCaller &caller, const QString &id) const;

    // The backend's own clock (the system's unless set).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

private:
    QJsonValue toggleVote(const FixtureCall &call);
    QJsonValue checkFeedbackLimit(const FixtureCall &call);

    BackendFixture &m_fixture;
    int m_nextRequest = 1;
};
