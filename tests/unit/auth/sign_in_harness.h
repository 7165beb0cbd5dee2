#pragma once

#include <QDateTime>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "fake_time.h"
#include "http/http_client.h"
#include "memory_secret_store.h"
#include "task_wait.h"

// A backend fixture, a client of it with its session in a memory secret
// store, a hand-moved clock, and the browser's part of the flow.
class SignInHarness {
public:
    SignInHarness()
    {
        fixture.setAuthorizingUser(QStringLiteral("user-amina"), QStringLiteral("amina@example.org"),
                                   QJsonObject{{"full_name", "Amina Perera"}});
        configure(client);
    }
    ~SignInHarness() { BackendClient::instance().resetForTests(); }

    // Points a client at the fixture with this harness's store and time.
    void configure(BackendClient &target)
    {
        target.initialize(fixture.url(), fixture.anonKey());
        BackendAuthOptions options;
        options.secrets = secrets;
        options.now = [this]() { return time.now(); };
        options.startTimer = [this](std::chrono::milliseconds delay, std::function<void()> callback) {
            return time.start(delay, std::move(callback));
        };
        options.cancelTimer = [this](quint64 id) { time.cancel(id); };
        options.debugLine = [this](const QString &line) { lines << line; };
        target.setAuthOptions(options);
    }

    // A new client over the same store, as after a restart.
    std::unique_ptr<BackendClient> restart()
    {
        auto next = std::make_unique<BackendClient>();
        configure(*next);
        return next;
    }

    // The browser: opens the address and answers where the backend sends it.
    QString visit(const QUrl &address)
    {
        HttpClient::Options options;
        options.allowLoopbackHttp = true;
        HttpClient browser(options);
        HttpRequest request;
        request.url = address;
        const HttpResponse response = runTask(browser.send(request));
        EXPECT_EQ(response.status, 302);
        return QString::fromUtf8(response.header("location"));
    }

    // A whole sign-in: the address, the browser, the return link.
    void signIn(BackendClient &target)
    {
        const QString link = visit(target.getOAuthSignInUrl(QStringLiteral("google")));
        ASSERT_TRUE(runTask(target.handleIncomingLink(link)));
    }

    int tokenRequests(const QString &grant) const
    {
        int count = 0;
        for (const FixtureRequest &request : fixture.requestsTo(QStringLiteral("/auth/v1/token")))
            count += request.rawQuery.contains("grant_type=" + grant.toLatin1()) ? 1 : 0;
        return count;
    }

    QByteArray lastBearer() const
    {
        const QList<FixtureRequest> tables = fixture.requestsTo(QStringLiteral("/rest/v1/"));
        return tables.isEmpty() ? QByteArray() : tables.constLast().header("authorization");
    }

    BackendFixture fixture;
    FakeTime time{QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)};
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    QStringList lines;
    BackendClient &client = BackendClient::instance();
};
