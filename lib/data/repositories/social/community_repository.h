#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

class BackendClient;
class Clock;

// A feature request's row could not be read, or the backend answered a vote
// in a shape the board cannot use.
class CommunityDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One feature request of the community board.
struct FeatureRequest {
    QString id;
    // The author's id: an account's or a guest's (a user the backend made).
    QString userId;
    QString title;
    QString description;
    int voteCount = 0;
    QString status = QStringLiteral("pending");
    // Whether the current user's vote stands; set by the list load.
    bool hasVoted = false;

    // Throws CommunityDataError for a row without an id, a title or a
    // readable creation time, or with a value of the wrong type.
    static FeatureRequest fromMap(const QJsonObject &row);
};

// The outcome of a vote as the backend reports it.
struct VoteResult {
    int voteCount = 0;
    bool voted = false;
};

// Where the repository reaches the backend and the time. Each empty member
// means the process's own.
struct CommunitySources {
    BackendClient *backend = nullptr;
    const Clock *clock = nullptr;
};

// The community board's access to the backend: feature requests and their
// votes, and star-rated feedback. A signed-in user takes part under the
// account, anyone else as a guest: a user the backend makes by an anonymous
// sign-in when the guest first acts (votes, posts, sends feedback), whose
// session the backend client keeps (BackendClient::guestUserId). Reading the
// board makes no guest. Holds nothing in memory; every backend failure
// reaches the caller, and nothing is retried. The backend decides who the
// caller is: the ids sent along are only what it checks them against.
class CommunityRepository {
public:
    explicit CommunityRepository(CommunitySources sources = {});
    virtual ~CommunityRepository() = default;

    static constexpr qint64 kSignedInFeedbackWindowSeconds = 604800;
    static constexpr int kGuestFeedbackLimit = 3;

    // The signed-in user's id, or none for a guest.
    virtual std::optional<QString> signedInUserId() const;

    // Most votes first (rows without a count last), each marked with the
    // user's own vote.
    virtual QCoro::Task<QList<FeatureRequest>> getFeatureRequests();
    // Casts or withdraws the user's vote, as the backend decides.
    virtual QCoro::Task<VoteResult> toggleVote(QString requestId);
    // Every reader's card shows the title: one longer than kMaxTitleLength
    // characters (after trimming) is refused before anything is sent.
    static constexpr int kMaxTitleLength = 150;
    virtual QCoro::Task<> submitFeatureRequest(QString title, QString description);
    // Fails when no row went: the request is not the user's to remove.
    virtual QCoro::Task<> deleteFeatureRequest(QString requestId);
    // The sentence to show in place of the feedback form, or none.
    virtual QCoro::Task<std::optional<QString>> checkFeedbackLimit();
    virtual QCoro::Task<> submitFeedback(QString message, int rating);

    static const QString &weeklyLimitMessage();
    static const QString &guestLimitMessage();

private:
    BackendClient &backend() const;
    QDateTime now() const;
    // The id the user acts under: the account's, or the guest's, signing in
    // anonymously first when there is no guest yet.
    QCoro::Task<QString> actingUserId();
    // The id whose rows the user reads: the account's, the guest's when
    // there is one, or none.
    QCoro::Task<std::optional<QString>> readingUserId();
    void requireBackend() const;

    CommunitySources m_sources;
};
