/*
 * Sets up a test with three known users, a backend client, a private preferences store and a clock
 * starting at 16:30 on 20 June 2026. SetUp() registers the users and points the client at the
 * fixture's address before the test body runs. After that signIn() decides who acts, and sources()
 * gathers what the repository under test needs.
 */
#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "data/repositories/social/buddy_repository.h"
#include "fake_time.h"
#include "preferences/preferences.h"
#include "social_backend.h"
#include "task_wait.h"

// A fresh preferences store made the process's one for the test.
class SharedPreferencesScope {
public:
    SharedPreferencesScope()
    {
        store = std::make_unique<Preferences>(folder.filePath(QStringLiteral("prefs.sqlite")));
        Preferences::setShared(store.get());
    }
    ~SharedPreferencesScope() { Preferences::setShared(nullptr); }

    // Members are destroyed in reverse order, so the store goes before the folder holding its
    // file. The destructor body has by then cleared the shared pointer.
    QTemporaryDir folder;
    std::unique_ptr<Preferences> store;
};

// Users A and B and a stranger C over the social backend rules; the
// repository runs against it as whoever signIn() names.
class SocialBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &user : {kA, kB, kC})
            social.addUser(user);
        client.initialize(fixture.url(), fixture.anonKey());
    }

    void signIn(const QString &userId, const QJsonObject &metadata = {})
    {
        client.setSession(BackendSession(SocialBackend::tokenOf(userId), BackendUser{userId, {}, metadata}));
    }
    void signOut() { client.setSession(std::nullopt); }

    // The result points at this fixture's own members, so nothing built from it may outlive the
    // test.
    BuddySources sources()
    {
        BuddySources s;
        s.backend = &client;
        s.preferences = prefs.store.get();
        s.clock = &time;
        s.belongsToFamily = []() -> QCoro::Task<bool> { co_return false; };
        return s;
    }

    const QString kA = QStringLiteral("user-a");
    const QString kB = QStringLiteral("user-b");
    const QString kC = QStringLiteral("user-c");

    SharedPreferencesScope prefs;
    BackendFixture fixture;
    SocialBackend social{fixture};
    BackendClient client;
    FakeTime time{QDateTime(QDate(2026, 6, 20), QTime(16, 30))};
};
