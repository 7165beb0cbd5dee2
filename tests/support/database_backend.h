#pragma once

#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "test_database.h"

// The backend as the application meets it, with the backend's own database
// behind it: the fixture server answers every table and procedure of the
// migrations from testDatabase(), emptied for each test, under the caller's
// role and token. Tests seed the world as the server holds it, with SQL run
// as the database's owner, and sign the client in as one of its users.
class DatabaseBackend {
public:
    DatabaseBackend()
    {
        resetTestDatabase();
        fixture.answerFromDatabase(testDatabase());
        client.initialize(fixture.url(), fixture.anonKey());
    }

    // An account (auth.users) with a session, and its profile when it is named.
    void addUser(const QString &userId, const QString &displayName = {})
    {
        run("insert into auth.users (id, email) values ($1, $2)",
            {userId, userId.left(8) + QStringLiteral("@example.org")});
        if (!displayName.isEmpty())
            run("insert into profiles (id, display_name) values ($1, $2)", {userId, displayName});
        fixture.addSession(tokenOf(userId), userId);
    }
    // The client calls as the user from now on (the metadata as sign-in gave it).
    void signIn(const QString &userId, const QJsonObject &metadata = {})
    {
        client.setSession(BackendSession(tokenOf(userId), BackendUser{userId, {}, metadata}));
    }
    void signOut() { client.setSession(std::nullopt); }
    static QString tokenOf(const QString &userId) { return QStringLiteral("token-") + userId; }

    // Runs a statement as the database's owner; it must succeed.
    SqlOutcome run(const std::string &sql, const std::vector<QString> &parameters = {})
    {
        std::vector<std::optional<std::string>> values;
        for (const QString &parameter : parameters)
            values.emplace_back(parameter.toStdString());
        SqlOutcome outcome = testDatabase().exec(sql, values);
        if (!outcome.ok())
            ADD_FAILURE() << sql << ": " << outcome.message;
        return outcome;
    }
    // The first value the statement answers, as the owner sees it.
    QString value(const std::string &sql, const std::vector<QString> &parameters = {})
    {
        return QString::fromStdString(run(sql, parameters).value());
    }

    BackendFixture fixture;
    BackendClient client;
};
