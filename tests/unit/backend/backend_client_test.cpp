/*
 * Exercises the backend client over HTTP against a fixture that holds tables, procedures and
 * functions and records the requests it gets. Most tests prepare the fixture, build a query or
 * call on the client, run the resulting task to its end, and then compare the answer, the
 * fixture's rows or the recorded headers. Failures are told apart by type: a refusal by the
 * backend, a network failure, and a client that was never initialised. The last tests cover
 * address checks and timestamp text without any request.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTimeZone>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "backend/backend_client.h"
#include "backend_fixture.h"
#include "backend_test_support.h"

namespace {

// Gives each test its own fixture and its own client, rather than the process-wide instance. The
// client is declared last and so is destroyed before the fixture it talks to.
class BackendClientTest : public testing::Test {
protected:
    void SetUp() override { client.initialize(fixture.url(), fixture.anonKey()); }

    // Runs the event loop until the task is finished and returns its result; an expected failure
    // goes through failureOf instead.
    template <typename T>
    T wait(QCoro::Task<T> task)
    {
        return runTask(std::move(task));
    }

    // Turns one column into text for easy comparison, so the number 3 becomes "3". A JSON null
    // becomes "null", while a column missing from the row becomes an empty string, because an
    // undefined value is not null.
    QStringList column(const QJsonArray &rows, const QString &name)
    {
        QStringList values;
        for (const QJsonValue &row : rows)
            values << (row.toObject().value(name).isNull() ? QStringLiteral("null")
                                                           : row.toObject().value(name).toVariant().toString());
        return values;
    }

    BackendFixture fixture;
    BackendClient client;
};

// Texts that the query grammar reads as syntax, and non-ASCII text.
const QStringList kAwkwardTexts{
    QStringLiteral("Colombo, Sri Lanka (West)"),
    QStringLiteral("a,b"),
    QStringLiteral("(x)"),
    QStringLiteral("a&b=c"),
    QStringLiteral("*"),
    QStringLiteral("St. John's: \"quoted\""),
    QStringLiteral("100%25 %"),
    QStringLiteral("back\\slash\\"),
    QStringLiteral("plus+sign #hash ?q"),
    QStringLiteral("in.(1,2)"),
    QStringLiteral("eq.x"),
    QStringLiteral("\""),
    QStringLiteral(" spaced "),
    QStringLiteral("كولومبو"),
    QStringLiteral("Zürich – 東京 🌙"),
};

} // namespace

TEST_F(BackendClientTest, FilterValuesFromOutsideRoundTripExactly)
{
    QJsonArray rows;
    // The index serves as id, so a row returned for the wrong text can be told from the right one.
    for (qsizetype i = 0; i < kAwkwardTexts.size(); ++i)
        rows.append(QJsonObject{{"id", QString::number(i)}, {"city", kAwkwardTexts[i]}});
    rows.append(QJsonObject{{"id", "plain"}, {"city", "Kandy"}});
    fixture.seed("places", rows);

    for (const QString &text : kAwkwardTexts) {
        SCOPED_TRACE(text.toStdString());
        // eq at the top level: the value is taken as it stands.
        const QJsonObject row = wait(client.from("places").select("id, city").eq("city", text).single());
        EXPECT_EQ(row.value("city").toString(), text);
        // The same text inside an "in" list and inside an "any of" group.
        const QJsonArray listed =
            wait(client.from("places").select().in("city", {text, QStringLiteral("Kandy")}).order("id").rows());
        // The order is certain because the ids are compared as text: digits sort before "plain",
        // so the awkward text comes first and Kandy second.
        EXPECT_EQ(column(listed, "city"), (QStringList{text, "Kandy"}));
        // Inside a group, commas and parentheses separate conditions. Unquoted, "a,b" would be
        // read as two pieces, so the group must still find exactly the row with the text and the
        // row with the id "plain".
        const QJsonArray either = wait(client.from("places")
                                           .select()
                                           .anyOf({BackendFilter::eq("city", text), BackendFilter::eq("id", "plain")})
                                           .order("id")
                                           .rows());
        EXPECT_EQ(column(either, "city").size(), 2);
        EXPECT_TRUE(column(either, "city").contains(text));
    }
    // Nothing was concatenated raw: no request carries a raw space, quote or
    // non-ASCII byte in its query.
    for (const FixtureRequest &request : fixture.requests()) {
        // Both bounds are needed whatever the sign of char: a non-ASCII byte is negative where
        // char is signed and fails the first test, and is above 127 where it is unsigned and fails
        // the second.
        for (char c : request.rawQuery)
            EXPECT_TRUE(c > ' ' && c < 127 && c != '"' && c != '#') << request.rawQuery.toStdString();
    }
}

TEST_F(BackendClientTest, EveryRequestCarriesTheKeyAndTheSessionTokenReplacesItAsBearer)
{
    QStringList callers;
    // The procedure answers with the user the fixture derived from the bearer token, so the answer
    // shows whom the backend saw and not just what was sent. The anon key maps to an empty user
    // id.
    fixture.onRpc("whoami", [&callers](const FixtureCall &call) {
        callers << call.caller.userId;
        return QJsonValue(call.caller.userId);
    });
    fixture.addSession("token-of-amina", "user-amina");

    EXPECT_EQ(wait(client.rpc("whoami")).toString(), "");
    client.setSession(BackendSession{"token-of-amina", BackendUser{"user-amina", "amina@example.org", {}}});
    EXPECT_EQ(client.currentUser()->id, "user-amina");
    EXPECT_EQ(wait(client.rpc("whoami")).toString(), "user-amina");
    // Dropping the session has to bring the anon key back as bearer, which the third request
    // shows.
    client.setSession(std::nullopt);
    EXPECT_EQ(wait(client.rpc("whoami")).toString(), "");
    EXPECT_FALSE(client.currentUser());

    ASSERT_EQ(fixture.requests().size(), 3);
    const QByteArray anon = fixture.anonKey().toUtf8();
    // Two headers are in play: apikey carries the anon key with and without a session, while
    // authorization switches to the session token.
    EXPECT_EQ(fixture.requests()[0].header("apikey"), anon);
    EXPECT_EQ(fixture.requests()[0].header("authorization"), "Bearer " + anon);
    EXPECT_EQ(fixture.requests()[1].header("apikey"), anon);
    EXPECT_EQ(fixture.requests()[1].header("authorization"), "Bearer token-of-amina");
    EXPECT_EQ(fixture.requests()[2].header("authorization"), "Bearer " + anon);

    // A token the backend does not know is refused like any request.
    client.setSession(BackendSession{"stale-token", BackendUser{"user-amina", {}, {}}});
    const auto refused = failureOf<BackendRequestError>(client.rpc("whoami"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 401);
    // Error texts may end up in logs, so the token must not appear in them.
    EXPECT_FALSE(QString::fromUtf8(refused->what()).contains("stale-token"));
}

TEST_F(BackendClientTest, OrderNullsLastComparisonsLimitAndRange)
{
    // Row b has a null count to test null placement, and 10 stands beside 7 and 3 so that sorting
    // as text, which would put 10 first, is noticed.
    fixture.seed("feature_requests", QJsonArray{
                                         QJsonObject{{"id", "a"}, {"vote_count", 3}, {"day", "2026-03-01"}},
                                         QJsonObject{{"id", "b"}, {"vote_count", QJsonValue()}, {"day", "2026-03-02"}},
                                         QJsonObject{{"id", "c"}, {"vote_count", 10}, {"day", "2026-03-03"}},
                                         QJsonObject{{"id", "d"}, {"vote_count", 7}, {"day", "2026-03-04"}},
                                     });
    const auto ids = [&](const BackendQuery &query) { return column(wait(query.rows()), "id"); };
    auto table = client.from("feature_requests");

    // Nulls come last in both directions unless asked otherwise. PostgreSQL itself puts them first
    // when descending, so the client cannot rely on the server's default.
    EXPECT_EQ(ids(table.select().order("vote_count", SortOrder::Descending)), (QStringList{"c", "d", "a", "b"}));
    EXPECT_EQ(ids(table.select().order("vote_count")), (QStringList{"a", "d", "c", "b"}));
    EXPECT_EQ(ids(table.select().order("vote_count", SortOrder::Ascending, NullsOrder::First)),
              (QStringList{"b", "a", "d", "c"}));
    // Both bounds are inclusive: from the 2nd to the 3rd keeps b and c.
    EXPECT_EQ(ids(table.select().gte("day", QDate(2026, 3, 2)).lte("day", QDate(2026, 3, 3)).order("day")),
              (QStringList{"b", "c"}));
    // The row with the null count matches no comparison, so b is missing although nothing excludes
    // it by name.
    EXPECT_EQ(ids(table.select().gte("vote_count", 7).order("id")), (QStringList{"c", "d"}));
    EXPECT_EQ(ids(table.select().order("day", SortOrder::Descending).limit(1)), (QStringList{"d"}));
    // Positions start at 0 and both ends count, so 1 to 2 gives the second and third rows. A range
    // reaching past the last row, such as 3 to 9, returns what is there instead of failing.
    EXPECT_EQ(ids(table.select().order("day").range(1, 2)), (QStringList{"b", "c"}));
    EXPECT_EQ(ids(table.select().order("day").range(3, 9)), (QStringList{"d"}));
    // An empty list matches no row; it must not be taken as a missing filter that returns the
    // whole table.
    EXPECT_EQ(ids(table.select().in("id", {}).order("day")), QStringList{});
    // Selected columns only.
    const QJsonArray one = wait(table.select("id").eq("id", "a").rows());
    EXPECT_EQ(one, (QJsonArray{QJsonObject{{"id", "a"}}}));
}

TEST_F(BackendClientTest, ExactlyOneAndAtMostOneForNoneOneAndTwoRows)
{
    // The 2nd of March appears twice on purpose, to give the case with two matching rows.
    fixture.seed("sri_lanka_hijri", QJsonArray{
                                        QJsonObject{{"date", "2026-03-01"}, {"hijri_day", 11}},
                                        QJsonObject{{"date", "2026-03-02"}, {"hijri_day", 12}},
                                        QJsonObject{{"date", "2026-03-02"}, {"hijri_day", 13}},
                                    });
    struct Case {
        const char *date;
        int rows;
    };
    for (const Case &c : {Case{"2026-02-28", 0}, Case{"2026-03-01", 1}, Case{"2026-03-02", 2}}) {
        SCOPED_TRACE(c.date);
        // The query is const and is run more than once below, so running it must not use it up.
        const BackendQuery query = client.from("sri_lanka_hijri").select().eq("date", QString::fromLatin1(c.date));
        if (c.rows == 1) {
            EXPECT_EQ(wait(query.single()).value("hijri_day").toInt(), 11);
            EXPECT_EQ(wait(query.maybeSingle())->value("hijri_day").toInt(), 11);
            continue;
        }
        // Zero rows and two rows are both errors when exactly one is required, and they share the
        // same code.
        const auto exactly = failureOf<BackendRequestError>(query.single());
        ASSERT_TRUE(exactly);
        EXPECT_EQ(exactly->code(), "PGRST116");
        if (c.rows == 0) {
            // Here the two calls part ways: no row is an ordinary empty result for maybeSingle(),
            // while two rows are still an error.
            EXPECT_EQ(wait(query.maybeSingle()), std::nullopt);
        } else {
            const auto atMost = failureOf<BackendRequestError>(query.maybeSingle());
            ASSERT_TRUE(atMost);
            EXPECT_EQ(atMost->code(), "PGRST116");
        }
    }
}

TEST_F(BackendClientTest, InsertReturningTheRowUpdateByEqualityAndDeleteById)
{
    FixtureTableOptions options;
    // The default is a function that the fixture calls for a column the payload leaves out. The
    // insert below gives no created_at, so the fixed time must appear in the returned row.
    options.defaults.insert("created_at", [] { return QJsonValue("2026-03-05T16:02:00.000Z"); });
    fixture.defineTable("family_invites", options);

    const QJsonObject inserted = wait(client.from("family_invites")
                                          .insert(QJsonObject{{"family_id", "f1"}, {"inviter_id", "u1"}})
                                          .select()
                                          .single());
    EXPECT_EQ(inserted.value("family_id").toString(), "f1");
    EXPECT_EQ(inserted.value("created_at").toString(), "2026-03-05T16:02:00.000Z");
    // The payload had no id, so this one was assigned by the backend; the update and the delete
    // below rely on it to pick the row.
    const QString id = inserted.value("id").toString();
    EXPECT_FALSE(id.isEmpty());
    // Without select() the backend answers nothing.
    EXPECT_EQ(wait(client.from("family_invites").insert(QJsonObject{{"family_id", "f2"}}).rows()), QJsonArray());
    // The header tells the backend not to send the row back, which is why the answer above is
    // empty although the row was stored.
    EXPECT_EQ(fixture.requests().last().header("prefer"), "return=minimal");

    wait(client.from("family_invites").update(QJsonObject{{"inviter_id", "u9"}}).eq("id", id).execute());
    QJsonArray rows = fixture.rows("family_invites");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject().value("inviter_id").toString(), "u9");
    // The second row was inserted without an inviter, and the column is still absent: the filter
    // kept the update to one row.
    EXPECT_EQ(rows[1].toObject().value("inviter_id"), QJsonValue(QJsonValue::Undefined));

    wait(client.from("family_invites").remove().eq("id", id).execute());
    rows = fixture.rows("family_invites");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value("family_id").toString(), "f2");
}

TEST_F(BackendClientTest, UpsertMergeKeepsAbsentColumnsAndIgnoreLeavesExistingRowsUntouched)
{
    FixtureTableOptions options;
    // A row is identified by the three columns together, so Fajr and Dhuhr of the same user and
    // day are two rows.
    options.primaryKey = {"user_id", "prayer_date", "prayer_name"};
    fixture.defineTable("buddy_prayer_status", options);
    fixture.seed("buddy_prayer_status",
                 QJsonArray{QJsonObject{{"user_id", "u1"},
                                        {"prayer_date", "2026-03-05"},
                                        {"prayer_name", "Fajr"},
                                        {"window_end_at", "2026-03-05T00:40:00.000Z"},
                                        {"completed_at", "2026-03-05T00:10:00.000Z"}}});
    // Written with a space after each comma, as a column list may be; it still has to name the
    // same three columns as the key.
    const QString target = "user_id, prayer_date, prayer_name";
    // Leaves out completed_at deliberately. Whether that column survives is what separates merging
    // from replacing the row.
    const auto row = [](const char *prayer, const char *end) {
        return QJsonObject{{"user_id", "u1"}, {"prayer_date", "2026-03-05"}, {"prayer_name", prayer}, {"window_end_at", end}};
    };

    // Ignore: the existing Fajr row stays as it is; the new Dhuhr row goes in.
    wait(client.from("buddy_prayer_status")
             .upsert(QJsonArray{row("Fajr", "2026-03-05T09:99:00.000Z"), row("Dhuhr", "2026-03-05T09:30:00.000Z")},
                     target, DuplicateResolution::Ignore)
             .execute());
    EXPECT_EQ(fixture.requests().last().header("prefer"), "resolution=ignore-duplicates,return=minimal");
    QJsonArray rows = fixture.rows("buddy_prayer_status");
    ASSERT_EQ(rows.size(), 2);
    // The payload carried a different end time for Fajr, so the old value here shows that the
    // duplicate was skipped while Dhuhr from the same request was added.
    EXPECT_EQ(rows[0].toObject().value("window_end_at").toString(), "2026-03-05T00:40:00.000Z");
    EXPECT_EQ(rows[0].toObject().value("completed_at").toString(), "2026-03-05T00:10:00.000Z");
    EXPECT_EQ(rows[1].toObject().value("prayer_name").toString(), "Dhuhr");

    // Merge: the payload's column is replaced, the absent completed_at kept.
    const QJsonArray merged = wait(client.from("buddy_prayer_status")
                                       .upsert(QJsonArray{row("Fajr", "2026-03-05T00:41:00.000Z")}, target)
                                       .select()
                                       .rows());
    // Only the row touched by the upsert is returned, although the table holds two.
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].toObject().value("completed_at").toString(), "2026-03-05T00:10:00.000Z");
    rows = fixture.rows("buddy_prayer_status");
    EXPECT_EQ(rows[0].toObject().value("window_end_at").toString(), "2026-03-05T00:41:00.000Z");
    EXPECT_EQ(rows[0].toObject().value("completed_at").toString(), "2026-03-05T00:10:00.000Z");

    // An explicit null in the payload does clear the column (unmarking).
    QJsonObject unmark = row("Fajr", "2026-03-05T00:41:00.000Z");
    // A default QJsonValue is null, so the column is now present in the payload with a null value.
    // Absent means keep, null means clear.
    unmark.insert("completed_at", QJsonValue());
    wait(client.from("buddy_prayer_status").upsert(unmark, target).execute());
    EXPECT_TRUE(fixture.rows("buddy_prayer_status")[0].toObject().value("completed_at").isNull());
    // Still two rows: the upsert matched the existing Fajr row and did not add another.
    EXPECT_EQ(fixture.rows("buddy_prayer_status").size(), 2);
}

TEST_F(BackendClientTest, ProceduresAnswerJsonAndARefusalCarriesTheBackendsCode)
{
    // Sending the arguments back under "echo" lets the test compare what the backend received with
    // what was passed.
    fixture.onRpc("toggle_feature_vote", [](const FixtureCall &call) {
        return QJsonValue(QJsonObject{{"voted", true}, {"vote_count", 4}, {"echo", call.arguments}});
    });
    // The return type is spelled out because the body only throws, and the lambda would otherwise
    // be deduced to return void.
    fixture.onRpc("create_family", [](const FixtureCall &) -> QJsonValue { throw FixtureRefusal("already_family_admin"); });

    const QJsonObject args{{"p_user_id", "u1"}, {"p_request_id", "r1"}};
    const QJsonObject answer = wait(client.rpc("toggle_feature_vote", args)).toObject();
    EXPECT_TRUE(answer.value("voted").toBool());
    EXPECT_EQ(answer.value("vote_count").toInt(), 4);
    EXPECT_EQ(answer.value("echo").toObject(), args);

    // The backend's own message has to arrive unchanged in both what() and message(), since a
    // caller can compare it with a known word such as this one.
    const auto refused = failureOf<BackendRequestError>(client.rpc("create_family", {{"p_name", "Home"}}));
    ASSERT_TRUE(refused);
    EXPECT_STREQ(refused->what(), "already_family_admin");
    EXPECT_EQ(refused->message(), "already_family_admin");
    EXPECT_EQ(refused->code(), "P0001");

    // A table that is not there is a refusal too, with the backend's words.
    const auto missing = failureOf<BackendRequestError>(client.from("nowhere").select().rows());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status(), 404);
}

TEST_F(BackendClientTest, FunctionsGetTheirJsonBodyAndTheCaller)
{
    // The token is registered with the fixture as well as set on the client; the caller's id
    // checked below comes from that registration, not from the voter id in the body.
    fixture.addSession("t1", "voter-1");
    client.setSession(BackendSession{"t1", BackendUser{"voter-1", {}, {}}});
    const QJsonObject body{{"request_id", "r1"}, {"voter_user_id", "voter-1"}};
    wait(client.invokeFunction("notify-feature-upvote", body));
    const auto calls = fixture.functionCalls("notify-feature-upvote");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].body.toObject(), body);
    EXPECT_EQ(calls[0].caller.userId, "voter-1");

    // The refusal gives its own status here, so both the 500 and the text have to come through to
    // the error.
    fixture.onFunction("broken", [](const FixtureFunctionCall &) -> QJsonValue { throw FixtureRefusal("boom", 500); });
    const auto refused = failureOf<BackendRequestError>(client.invokeFunction("broken", QJsonObject()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 500);
    EXPECT_EQ(refused->message(), "boom");
}

TEST_F(BackendClientTest, PublicStorageAddressesAreEncodedAndStayInTheirBucket)
{
    // The space becomes %20 while the slash stays a separator between path segments.
    EXPECT_EQ(client.storagePublicUrl("content-packs", "duas/v2 final.sqlite").toString(QUrl::FullyEncoded),
              fixture.url() + "/storage/v1/object/public/content-packs/duas/v2%20final.sqlite");
    // Empty, "." and ".." segments are refused rather than tidied up, because resolving them could
    // lead to another object or out of the bucket. The call builds an address and returns no task,
    // so the exception comes straight from it.
    for (const char *path : {"", "../secret", "a/./b", "a//b"})
        EXPECT_THROW(client.storagePublicUrl("content-packs", path), std::invalid_argument) << path;
    EXPECT_THROW(client.storagePublicUrl("../x", "a"), std::invalid_argument);
}

TEST_F(BackendClientTest, ANetworkFailureIsADifferentErrorFromARefusal)
{
    // A port that nobody listens on any more.
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The number must be read before closing, because a
    // closed server reports 0.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    BackendClient offline;
    offline.initialize(QStringLiteral("http://127.0.0.1:%1").arg(port), "key");

    const auto failure = failureOf<BackendNetworkError>(offline.from("profiles").select().rows());
    ASSERT_TRUE(failure);
    // The two error types are unrelated, so a handler for refusals does not catch a lost
    // connection.
    EXPECT_EQ(dynamic_cast<const BackendRequestError *>(&*failure), nullptr);
    // "key" is this client's API key, which must stay out of the message.
    EXPECT_FALSE(QString::fromUtf8(failure->what()).contains("key"));
    EXPECT_TRUE(failureOf<BackendNetworkError>(offline.rpc("anything")));

    // An answer larger than allowed is abandoned, not half-read.
    fixture.seed("big", QJsonArray{QJsonObject{{"text", QString(5000, QLatin1Char('x'))}}});
    // The row's text alone is 5000 characters, well over the 1000 bytes allowed. Going over the
    // limit counts as a network failure, not as a refusal.
    client.setMaxResponseBytes(1000);
    EXPECT_TRUE(failureOf<BackendNetworkError>(client.from("big").select().rows()));
}

TEST_F(BackendClientTest, AnAnswerThatTricklesFailsAtTheDeadline)
{
    // The 200 characters make the answer long enough: at one byte per 100 ms the name alone needs
    // 20 seconds.
    fixture.seed("profiles", QJsonArray{QJsonObject{{"id", "user-1"}, {"name", QString(200, QLatin1Char('n'))}}});
    fixture.onRpc("ping", [](const FixtureCall &) { return QJsonValue(QString(200, QLatin1Char('p'))); });
    // One byte every 100 ms: each answer would take tens of seconds.
    fixture.setTrickle("/rest/v1/", std::chrono::milliseconds(100));
    // The deadline covers the whole answer. Bytes keep arriving every 100 ms, so a timeout that
    // restarted with each byte would not fire.
    client.setRequestDeadline(std::chrono::milliseconds(300));
    EXPECT_TRUE(failureOf<BackendNetworkError>(client.from("profiles").select().rows()));
    EXPECT_TRUE(failureOf<BackendNetworkError>(client.rpc("ping")));

    fixture.setTrickle({}, {});
    // The same client, with the same 300 ms deadline, works again once the answers come at full
    // speed: the abandoned requests left nothing behind that blocks it.
    EXPECT_EQ(wait(client.from("profiles").select().rows()).size(), 1);
}

TEST_F(BackendClientTest, AnUninitialisedClientFailsEveryCallAtOnceAndSendsNothing)
{
    BackendClient fresh;
    // The tasks are kept instead of being run at once, so that their state can be checked before
    // anything turns the event loop.
    std::vector<QCoro::Task<QJsonArray>> rowTasks;
    rowTasks.push_back(fresh.from("profiles").select().rows());
    rowTasks.push_back(fresh.from("profiles").insert(QJsonObject{{"id", "x"}}).rows());
    // A filter that can match no row must still report the missing setup and not pass as an empty
    // result.
    rowTasks.push_back(fresh.from("profiles").select().in("id", {}).rows());
    QCoro::Task<QJsonObject> single = fresh.from("profiles").select().single();
    QCoro::Task<std::optional<QJsonObject>> maybe = fresh.from("profiles").select().maybeSingle();
    QCoro::Task<> update = fresh.from("profiles").update(QJsonObject{{"a", 1}}).eq("id", "x").execute();
    QCoro::Task<> upsert = fresh.from("profiles").upsert(QJsonObject{{"id", "x"}}).execute();
    QCoro::Task<> remove = fresh.from("profiles").remove().eq("id", "x").execute();
    QCoro::Task<QJsonValue> rpc = fresh.rpc("create_family", {});
    QCoro::Task<QJsonValue> function = fresh.invokeFunction("notify-feature-upvote", QJsonObject());

    // Finished before any event loop ran: nothing was waited for.
    for (auto &task : rowTasks)
        EXPECT_TRUE(task.isReady());
    EXPECT_TRUE(single.isReady() && maybe.isReady() && update.isReady() && upsert.isReady() && remove.isReady()
                && rpc.isReady() && function.isReady());
    // Being ready says only that the tasks ended; this checks that each ended with the right
    // error. They are moved because a task cannot be copied.
    for (auto &task : rowTasks)
        EXPECT_TRUE(failureOf<BackendNotInitializedError>(std::move(task)));
    EXPECT_TRUE(failureOf<BackendNotInitializedError>(std::move(single)));
    EXPECT_TRUE(failureOf<BackendNotInitializedError>(std::move(maybe)));
    EXPECT_TRUE(failureOf<BackendNotInitializedError>(std::move(update)));
    EXPECT_TRUE(failureOf<BackendNotInitializedError>(std::move(upsert)));
    EXPECT_TRUE(failureOf<BackendNotInitializedError>(std::move(remove)));
    EXPECT_TRUE(failureOf<BackendNotInitializedError>(std::move(rpc)));
    EXPECT_TRUE(failureOf<BackendNotInitializedError>(std::move(function)));
    // Returns an address and not a task, so its error is thrown directly.
    EXPECT_THROW(fresh.storagePublicUrl("content-packs", "duas.sqlite"), BackendNotInitializedError);
    EXPECT_TRUE(fixture.requests().isEmpty());
}

TEST(BackendClientSetup, OnlyHttpsOrLoopbackHttpAddressesAndARealKey)
{
    BackendClient client;
    // In order: plain http to a remote host, another scheme, text that is no address, a missing
    // host, credentials in the address, and a query string.
    for (const char *url : {"http://project.example.co", "ftp://127.0.0.1", "not a url", "https://",
                            "https://user:pw@project.example.co", "https://project.example.co?x=1"})
        EXPECT_THROW(client.initialize(url, "key"), std::invalid_argument) << url;
    EXPECT_THROW(client.initialize("https://project.example.co", "  "), std::invalid_argument);
    // None of the refused calls may leave the client half set up.
    EXPECT_FALSE(client.isInitialized());
    for (const char *url : {"https://project.example.co/", "http://127.0.0.1:5000", "http://localhost:1", "http://[::1]:2"}) {
        EXPECT_NO_THROW(client.initialize(url, "key")) << url;
        EXPECT_TRUE(client.isInitialized());
    }
    // All trailing slashes are removed, so that a path beginning with a slash can be appended
    // without doubling it.
    client.initialize("https://project.example.co//", "key");
    EXPECT_EQ(client.url(), "https://project.example.co");
    client.resetForTests();
    EXPECT_FALSE(client.isInitialized());
}

TEST(BackendClientSetup, TimestampsAreUtcIso8601WithMillisecondsAndZ)
{
    // Colombo is 5 hours 30 minutes ahead of UTC, so 21:32 becomes 16:02, and 7 ms is padded to
    // three digits as .007.
    const QDateTime local(QDate(2026, 3, 5), QTime(21, 32, 0, 7), QTimeZone("Asia/Colombo"));
    EXPECT_EQ(BackendClient::timestamp(local), "2026-03-05T16:02:00.007Z");
    EXPECT_EQ(BackendValue(local).text(), "2026-03-05T16:02:00.007Z");
    // A plain date has no time zone and is written as it stands, without conversion to UTC.
    EXPECT_EQ(BackendValue(QDate(2026, 3, 5)).text(), "2026-03-05");
}
