#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <stdexcept>

// One active Spiritual Buddy link between two users.
struct BuddyLink {
    QString id;
    QString userAId;
    QString userBId;
    // As the backend wrote it, not moved to local time: the card shows the
    // date the link was made on the backend's calendar.
    QDateTime createdAt;

    // A row of buddy_links; throws std::invalid_argument for a row that
    // lacks a value or holds one of the wrong kind.
    static BuddyLink fromMap(const QJsonObject &row);
    // The other side of the link.
    QString buddyIdFor(const QString &userId) const { return userId == userAId ? userBId : userAId; }
    // Whether the link joins this user to someone else: only such a link is
    // the user's.
    bool joins(const QString &userId) const { return (userAId == userId) != (userBId == userId); }

    friend bool operator==(const BuddyLink &, const BuddyLink &) = default;
};

// A created invite: only its code matters here; the backend keeps its expiry.
struct BuddyInvite {
    QString token;

    // The row the insert answered; throws std::invalid_argument when malformed.
    static BuddyInvite fromMap(const QJsonObject &row);
};

class BuddyNotSignedInException : public std::runtime_error {
public:
    BuddyNotSignedInException() : std::runtime_error("Buddy features require a signed-in account.") {}
};
