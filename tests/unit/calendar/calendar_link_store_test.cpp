/*
 * Writes, reads and clears a calendar link through SecretCalendarLinkStore, over a store that
 * protects values and keeps them in preferences, and over one that relies on the session's
 * keyring. Besides the round trip it checks the failing paths: damaged values read as no link, and
 * a write that cannot be protected or has no keyring throws and leaves nothing behind. The store's
 * calls are coroutines, so runTask drives each to its end before the next check.
 */
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/services/calendar/calendar_link_store.h"
#include "data/services/calendar/ics_busy_time_source.h"
#include "http/http_client.h"
#include "fake_data_protector.h"
#include "https_fixture.h"
#include "private_session_bus.h"
#include "preferences/preferences.h"
#include "secrets/keychain_secret_store.h"
#include "secrets/protected_preference_store.h"
#include "task_wait.h"

namespace {

const QString kKey = QStringLiteral("smart_reminders_calendar_link_enc");
const QString kLink = QStringLiteral("https://calendar.example/private-ключ-çé/basic.ics");

class ProtectedLinkStoreTest : public ::testing::Test {
protected:
    // Every store made here shares the same preferences and protector, so a second one sees what
    // the first wrote and can differ in its entropy alone.
    std::shared_ptr<CalendarLinkStore> storeWith(QByteArray entropy = SecretCalendarLinkStore::kEntropy)
    {
        return std::make_shared<SecretCalendarLinkStore>(
            std::make_shared<ProtectedPreferenceStore>(&preferences, protector, entropy));
    }

    QTemporaryDir dir;
    // Declared after dir because its path lies there; members are destroyed in reverse order, so
    // the preferences go before the folder is removed.
    Preferences preferences{dir.filePath(QStringLiteral("prefs.sqlite"))};
    std::shared_ptr<FakeProtector> protector = std::make_shared<FakeProtector>();
};

TEST_F(ProtectedLinkStoreTest, RoundTripKeepsNoTraceOfTheLink)
{
    auto store = storeWith();
    runTask(store->write(kLink));
    EXPECT_EQ(runTask(store->read()), kLink);
    const QString stored = preferences.getString(kKey).value_or(QString());
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("calendar.example")));
    // A link that was merely encoded in base64 would pass the check above, so the decoded bytes
    // are searched as well.
    EXPECT_FALSE(QByteArray::fromBase64(stored.toLatin1()).contains(kLink.toUtf8()));
    EXPECT_FALSE(stored.toLatin1().contains(kLink.toUtf8()));

    // The stored value is the same, but the entropy is not the one it was written with: the read
    // gives no link instead of throwing.
    EXPECT_EQ(runTask(storeWith("another entropy of thirty-five chars")->read()), std::nullopt);
    runTask(store->clear());
    EXPECT_FALSE(preferences.containsKey(kKey));
    EXPECT_EQ(runTask(store->read()), std::nullopt);
}

TEST_F(ProtectedLinkStoreTest, DamagedPreferenceReadsAsNone)
{
    auto store = storeWith();
    // An empty value, text that is not base64, and valid base64 that the protector did not
    // produce.
    for (const QString &value : {QString(), QStringLiteral("%%% not base64 %%%"), QStringLiteral("QUJD")}) {
        preferences.setString(kKey, value);
        EXPECT_EQ(runTask(store->read()), std::nullopt) << value.toStdString();
    }
}

TEST_F(ProtectedLinkStoreTest, FailingProtectionStoresNothing)
{
    protector->fail = true;
    auto store = storeWith();
    try {
        runTask(store->write(kLink));
        // Reached when nothing was thrown; without it the test would pass on a write that
        // succeeded.
        ADD_FAILURE() << "write went through";
    } catch (const CalendarLinkStoreError &error) {
        EXPECT_STREQ(error.what(), "Windows could not protect the calendar link.");
    }
    EXPECT_FALSE(preferences.containsKey(kKey));
}

TEST(KeychainLinkStoreTest, WithoutAKeyringTheLinkIsNotSavedAnywhere)
{
    QTemporaryDir home;
    // These are set before the bus and the store exist, so files that follow them land under home,
    // where the search at the end looks.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("MIQVERA_DATA_DIR", home.filePath(QStringLiteral("miqvera")).toUtf8());
    // With a bus of its own the test does not reach a keyring that runs in the developer's
    // session.
    PrivateBus bus(PrivateBus::AsThisProcessSessionBus);
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";

    auto store = std::make_shared<SecretCalendarLinkStore>(std::make_shared<KeychainSecretStore>());
    try {
        runTask(store->write(kLink));
        ADD_FAILURE() << "write went through";
    } catch (const CalendarLinkStoreError &error) {
        EXPECT_STREQ(error.what(), "No keyring is available to keep the calendar link safely.");
    }
    EXPECT_EQ(runTask(store->read()), std::nullopt);

    HttpsFixture server;
    // The path repeats the host name in kLink, so one search at the end covers both links.
    const QString path = QStringLiteral("/calendar.example/basic.ics");
    server.setAnswer(path, {200, "text/calendar", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"});
    HttpClient::Options options;
    options.extraCaCertificates = {HttpsFixture::certificate()};
    IcsBusyTimeSource source(store, std::make_shared<HttpClient>(options));
    // The feed is a valid, empty calendar, which leaves the saving as the step that fails. The
    // source does not hold on to the unsaved link either: access stays undetermined.
    EXPECT_EQ(runTask(source.setLink(server.url(path).toString())), CalendarLinkResult::notSaved);
    EXPECT_EQ(runTask(source.access()), CalendarAccess::notDetermined);

    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("calendar.example")) << file.fileName().toStdString();
    }
}

} // namespace
