#pragma once

#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/backend_client.h"
#include "task_wait.h"
#include "test_database.h"

// An account's deletion as the application and the project's owner carry it
// out: the user's deletion request filed through the client, the user's own
// buddy and family data removed (removeOwnData: the client's call or the
// repository's), then the owner's scheduled job run as the service role.
// Afterwards neither the user's id nor its address (the first eight
// characters of the id at example.org) stands in any row.
inline void expectDeletionLeavesNoRow(SqlConnection &database, BackendClient &client, const QString &user,
                                      const std::function<void()> &removeOwnData)
{
    const QJsonObject request{{"user_id", user}, {"email", QJsonValue()}, {"requested_at", "2026-06-20T16:30:00"}};
    runTask(client.from(QStringLiteral("deletion_requests")).insert(request).execute());
    removeOwnData();
    database.must("set role service_role; select process_deletion_requests(); reset role");

    for (const std::string &value : {user.toStdString(), user.left(8).toStdString() + "@example.org"})
        EXPECT_EQ(columnsHolding(database, value), std::vector<std::string>()) << value;
}
