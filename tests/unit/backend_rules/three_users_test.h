#pragma once

#include <QString>

#include <gtest/gtest.h>

#include "backend/backend_errors.h"
#include "database_backend.h"
#include "task_wait.h"

// Three registered users, A, B and C, each with an account and a session, in
// the backend's own database behind the fixture server: where the tests
// start that send the application's requests through the client to the
// rules. Nobody is signed in until a test signs someone in.
class ThreeUsersTest : public testing::Test, public DatabaseBackend {
protected:
    static inline const QString kA = QStringLiteral("0000000a-0000-4000-8000-0000000000a1");
    static inline const QString kB = QStringLiteral("0000000b-0000-4000-8000-0000000000b2");
    static inline const QString kC = QStringLiteral("0000000c-0000-4000-8000-0000000000c3");

    void SetUp() override
    {
        for (const QString &user : {kA, kB, kC})
            addUser(user);
    }

    // What the backend's refusal of a call says (describeRefusal), or empty
    // when the call went through.
    template <typename T>
    QString refusalOf(QCoro::Task<T> task)
    {
        try {
            runTask(std::move(task));
        } catch (const BackendRequestError &error) {
            return describeRefusal(error);
        }
        return {};
    }
    virtual QString describeRefusal(const BackendRequestError &error) { return error.message(); }
};
