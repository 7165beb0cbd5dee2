#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "backend_fixture.h"

// The backend's table of account-deletion requests: a signed-in caller may
// file a request only for itself, and sees only its own.
inline void defineDeletionRequests(BackendFixture &fixture)
{
    FixtureTableOptions options;
    options.columns = {QStringLiteral("id"), QStringLiteral("user_id"), QStringLiteral("email"),
                       QStringLiteral("requested_at")};
    const auto own = [](const FixtureCaller &caller, const QJsonObject &row) {
        return caller.isSignedIn() && row.value(QStringLiteral("user_id")).toString() == caller.userId;
    };
    options.canRead = own;
    options.canWrite = own;
    fixture.defineTable(QStringLiteral("deletion_requests"), options);
}
