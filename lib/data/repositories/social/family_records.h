#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <stdexcept>

// A Family Circle the user belongs to.
struct Family {
    QString id;
    QString name;
    // As the backend wrote it, not moved to local time.
    QDateTime createdAt;

    // A row of families; throws std::invalid_argument for a row that lacks
    // a value or holds one of the wrong kind.
    static Family fromMap(const QJsonObject &row);

    friend bool operator==(const Family &, const Family &) = default;
};

enum class FamilyRole { admin, member };

// "FamilyRole.admin" or "FamilyRole.member".
QString familyRoleText(FamilyRole role);

// One active membership of a family.
struct FamilyMember {
    QString id;
    QString userId;
    FamilyRole role = FamilyRole::member;

    // A row of family_members; throws std::invalid_argument when malformed.
    static FamilyMember fromMap(const QJsonObject &row);

    friend bool operator==(const FamilyMember &, const FamilyMember &) = default;
};

// A created family invite: only its code matters here; the backend keeps
// the rest.
struct FamilyInvite {
    QString token;

    // The row the insert answered; throws std::invalid_argument when malformed.
    static FamilyInvite fromMap(const QJsonObject &row);
};

class FamilyNotSignedInException : public std::runtime_error {
public:
    FamilyNotSignedInException() : std::runtime_error("Family Circle requires a signed-in account.") {}
};

// The sentence the user reads for a failed family action: the backend's
// refusals in its own words, anything else the generic one.
QString friendlyFamilyError(std::exception_ptr error);
// The same for a failed family creation.
QString createFamilyErrorMessage(std::exception_ptr error);
