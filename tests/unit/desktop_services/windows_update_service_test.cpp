/*
 * Checks the update service against a local test server: a manifest is served at the fixed path,
 * the service fetches it, and the outcome is read from the returned release, the stored
 * preferences and the server's request count. Time comes from a fake clock that the tests move by
 * hand, so the one-day cache can expire without waiting. The installed version is 1.4.2 with build
 * 1, which decides whether a served manifest counts as an update. Host matching, version
 * comparison and opening the installer are checked separately, without fetching a manifest.
 */
#include <QJsonObject>

#include "fake_time.h"
#include "maker_site_test_support.h"
#include "recording_url_launcher.h"
#include "task_wait.h"
#include "ui/features/desktop/services/windows_update_service.h"

namespace {

using Framing = MakerSiteFixture::Framing;
const QString kPath = WindowsUpdateService::kManifestPath;

// build and notes are pasted in as raw JSON, so text needs its own quotes, as the default notes
// show. The host should be the served one, because an installer on another host is refused. The
// channel field is one the service does not know; the cache test looks for it later.
QByteArray manifest(const QString &host, const QByteArray &version = "1.5.0", const QByteArray &build = "3",
                    const QByteArray &notes = "\"Faster start\"")
{
    return "{\"version\":\"" + version + "\",\"build\":" + build + ",\"installer_url\":\"https://" + host.toUtf8()
           + "/download/Miqvera-" + version + ".exe\",\"notes\":" + notes + ",\"channel\":\"stable\"}";
}

class UpdateServiceTest : public MakerSiteTest {
protected:
    // Services made one after another share the fixture's clock, launcher and preferences, so a
    // result stored by one can answer for the next.
    std::unique_ptr<WindowsUpdateService> service(std::chrono::milliseconds timeout = std::chrono::milliseconds(8000))
    {
        WindowsUpdateService::Options options{site(), []() { return InstalledVersion{1, installed}; }, timeout};
        return std::make_unique<WindowsUpdateService>(loopbackClient(), launcher, time, options);
    }
    void serve(const QByteArray &body, int status = 200, Framing framing = Framing::contentLength)
    {
        server.setAnswer(kPath, {status, body, framing});
    }
    QString host() const { return server.baseUrl().host(); }

    // Static, so that the lambda in service() can read it without capturing anything.
    static inline QString installed = QStringLiteral("1.4.2");
    FakeTime time{QDateTime(QDate(2026, 3, 1), QTime(9, 0))};
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
};

TEST_F(UpdateServiceTest, CachesForADayUnlessForcedOrTheClockWentBack)
{
    serve(manifest(host()));
    auto updates = service();
    const auto first = runTask(updates->checkForUpdate());
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->version, "1.5.0");
    EXPECT_EQ(first->build, 3);
    EXPECT_EQ(first->notes, "Faster start");
    EXPECT_EQ(server.lastHeaders(kPath).value("accept"), "application/json");
    EXPECT_EQ(server.requests(kPath), 1);

    // The site changes; within the day the cached release still answers.
    serve(manifest(host(), "1.6.0"));
    // The first check was at 09:00, so this is 08:00 the next day, still inside the 24 hours.
    time.advance(std::chrono::hours(23));
    EXPECT_EQ(runTask(updates->checkForUpdate())->version, "1.5.0");
    EXPECT_EQ(server.requests(kPath), 1);

    // Now exactly 24 hours have passed, and the limit itself already counts as expired.
    time.advance(std::chrono::hours(1));
    EXPECT_EQ(runTask(updates->checkForUpdate())->version, "1.6.0");
    EXPECT_EQ(server.requests(kPath), 2);
    const qint64 checkedAt = time.now().toMSecsSinceEpoch();
    // The check time is stored in milliseconds and moves forward with each successful fetch, so
    // the next day is counted from here.
    EXPECT_EQ(preferences->getInt(WindowsUpdateService::kLastCheckKey), checkedAt);

    // A clock set back before the last check asks again.
    time = FakeTime(time.now().addSecs(-3600));
    EXPECT_TRUE(runTask(updates->checkForUpdate()).has_value());
    EXPECT_EQ(server.requests(kPath), 3);

    // Forced: asks at once and refreshes both preferences.
    serve(manifest(host(), "1.7.0"));
    // Five minutes is well within the day, so an unforced check would have answered 1.6.0 from the
    // cache.
    time.advance(std::chrono::minutes(5));
    EXPECT_EQ(runTask(updates->checkForUpdate(true))->version, "1.7.0");
    EXPECT_EQ(server.requests(kPath), 4);
    EXPECT_EQ(preferences->getInt(WindowsUpdateService::kLastCheckKey), time.now().toMSecsSinceEpoch());
    EXPECT_TRUE(preferences->getString(WindowsUpdateService::kCachedReleaseKey)->contains("1.7.0"));
    // Unknown fields are kept in the cached copy.
    EXPECT_TRUE(preferences->getString(WindowsUpdateService::kCachedReleaseKey)->contains("\"channel\":\"stable\""));
}

TEST_F(UpdateServiceTest, ACurrentReleaseIsCachedButNotOffered)
{
    // Same version and same build as installed, so there is nothing to offer. It is stored all the
    // same; otherwise an up-to-date computer would ask the site at each check.
    serve(manifest(host(), "1.4.2", "1"));
    auto updates = service();
    EXPECT_FALSE(runTask(updates->checkForUpdate()).has_value());
    EXPECT_TRUE(preferences->getString(WindowsUpdateService::kCachedReleaseKey).has_value());
    EXPECT_FALSE(runTask(updates->checkForUpdate()).has_value());
    EXPECT_EQ(server.requests(kPath), 1);
}

TEST_F(UpdateServiceTest, NoManifestIsNoUpdateAndLeavesTheCache)
{
    preferences->setString(WindowsUpdateService::kCachedReleaseKey, QStringLiteral("{\"kept\":1}"));
    // Five milliseconds after the epoch is far more than a day before the fake clock, so the check
    // really goes to the server instead of stopping at the cache.
    preferences->setInt(WindowsUpdateService::kLastCheckKey, 5);
    // A site's error page may be larger than any manifest; it is still a 404.
    for (const QByteArray &page : {QByteArray("missing"), QByteArray(20000, 'x')}) {
        // The second page, at 20000 bytes, is over the 16384-byte manifest limit, so this holds
        // only if the status is judged before the size.
        serve(page, 404);
        EXPECT_FALSE(runTask(service()->checkForUpdate()).has_value()) << page.size();
        EXPECT_EQ(preferences->getString(WindowsUpdateService::kCachedReleaseKey), QStringLiteral("{\"kept\":1}"));
        EXPECT_EQ(preferences->getInt(WindowsUpdateService::kLastCheckKey), 5);
    }
}

TEST_F(UpdateServiceTest, StatusAndSizeFailuresCarryTheirSentence)
{
    QByteArray padded = manifest(host());
    // Spaces after the opening brace are legal JSON, so the manifest stays valid while growing to
    // exactly 16384 bytes, the largest size accepted. One more space, 16385 bytes, is refused.
    padded.insert(1, QByteArray(16384 - padded.size(), ' '));
    ASSERT_EQ(padded.size(), 16384);
    const struct {
        const char *name;
        int status;
        QByteArray body;
        // With a content length the size is known before the body arrives; a chunked body shows it
        // only as it is read. The limit has to hold both ways.
        Framing framing;
        const char *error; // nothing: a release is found
    } cases[] = {
        {"503", 503, "busy", Framing::contentLength, "Update information is unavailable (503)."},
        {"503 with a large page", 503, QByteArray(20000, 'x'), Framing::contentLength,
         "Update information is unavailable (503)."},
        {"503 with a large page, chunked", 503, QByteArray(20000, 'x'), Framing::chunked,
         "Update information is unavailable (503)."},
        {"limit with length", 200, padded, Framing::contentLength, nullptr},
        {"limit chunked", 200, padded, Framing::chunked, nullptr},
        {"over with length", 200, padded + " ", Framing::contentLength, "Windows release information is too large."},
        {"over chunked", 200, padded + " ", Framing::chunked, "Windows release information is too large."},
        {"not an object", 200, "[1,2]", Framing::contentLength, "Invalid Windows release information."},
        {"not JSON", 200, "{\"version\":", Framing::contentLength, "Invalid Windows release information."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The clock does not move between rows, so a release stored by a "limit" row would
        // otherwise answer the next one without a request.
        preferences->clear();
        serve(c.body, c.status, c.framing);
        auto updates = service();
        if (!c.error) {
            EXPECT_TRUE(runTask(updates->checkForUpdate()).has_value());
            continue;
        }
        try {
            runTask(updates->checkForUpdate());
            ADD_FAILURE() << "no failure";
        } catch (const WindowsUpdateError &error) {
            EXPECT_STREQ(error.what(), c.error);
        }
        // A failed check leaves neither key behind. A stored check time would make the failure
        // look like a completed check and hold back the next attempt for a day.
        EXPECT_FALSE(preferences->containsKey(WindowsUpdateService::kCachedReleaseKey));
        EXPECT_FALSE(preferences->containsKey(WindowsUpdateService::kLastCheckKey));
    }
}

TEST_F(UpdateServiceTest, ASilentSiteFailsAtTheTimeLimit)
{
    // The server accepts the request and never answers, so the time limit alone ends the check. It
    // is cut from 8000 to 200 milliseconds to keep the test short.
    serve({}, 200, Framing::silent);
    EXPECT_THROW(runTask(service(std::chrono::milliseconds(200))->checkForUpdate()), HttpError);
    EXPECT_FALSE(preferences->containsKey(WindowsUpdateService::kLastCheckKey));
}

TEST_F(UpdateServiceTest, InvalidManifestsAreRefusedAndNotCached)
{
    const QString h = host();
    // An https address on the served host, which is acceptable in itself, so a row that uses it
    // fails for its own flaw alone.
    const QByteArray url = "\"https://" + h.toUtf8() + "/setup.exe\"";
    // Each row breaks one rule. 12.0 equals 12 as a number, so refusing it means looking at how
    // the build was written. The twenty-digit values do not fit in 64 bits. "1.4" and "1.4.2-beta"
    // must raise an error, not pass quietly as versions that are not newer than the installed one.
    const struct {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"build with a fraction", "{\"version\":\"1.5.0\",\"build\":12.0,\"installer_url\":" + url + "}"},
        {"build as text", "{\"version\":\"1.5.0\",\"build\":\"12\",\"installer_url\":" + url + "}"},
        {"negative build", "{\"version\":\"1.5.0\",\"build\":-1,\"installer_url\":" + url + "}"},
        {"build too large", "{\"version\":\"1.5.0\",\"build\":99999999999999999999,\"installer_url\":" + url + "}"},
        {"http installer", "{\"version\":\"1.5.0\",\"build\":1,\"installer_url\":\"http://" + h.toUtf8() + "/s.exe\"}"},
        {"another host", "{\"version\":\"1.5.0\",\"build\":1,\"installer_url\":\"https://example.org/s.exe\"}"},
        {"no installer", "{\"version\":\"1.5.0\",\"build\":1}"},
        {"two parts", "{\"version\":\"1.4\",\"build\":1,\"installer_url\":" + url + "}"},
        {"suffix", "{\"version\":\"1.4.2-beta\",\"build\":1,\"installer_url\":" + url + "}"},
        {"part too large", "{\"version\":\"99999999999999999999.0.0\",\"build\":1,\"installer_url\":" + url + "}"},
        {"notes not text", "{\"version\":\"1.5.0\",\"build\":1,\"installer_url\":" + url + ",\"notes\":3}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        preferences->clear();
        serve(c.body);
        try {
            runTask(service()->checkForUpdate(true));
            ADD_FAILURE() << "accepted";
        } catch (const WindowsUpdateError &error) {
            EXPECT_STREQ(error.what(), "Invalid Windows release information.");
        }
        EXPECT_TRUE(preferences->keys().isEmpty());
    }
}

TEST_F(UpdateServiceTest, TheSiteHostMayCarryTheWwwLabel)
{
    const MakerSite site(QUrl(QStringLiteral("https://miqvera.example")));
    // The bare host and its www form match whatever the case. A different label in front does not,
    // nor does a longer name that merely begins with the site's.
    EXPECT_TRUE(site.isSiteHost(QStringLiteral("miqvera.example")));
    EXPECT_TRUE(site.isSiteHost(QStringLiteral("WWW.Miqvera.example")));
    EXPECT_FALSE(site.isSiteHost(QStringLiteral("cdn.miqvera.example")));
    EXPECT_FALSE(site.isSiteHost(QStringLiteral("miqvera.example.evil")));
    EXPECT_EQ(site.url(WindowsUpdateService::kManifestPath).toString(),
              "https://miqvera.example/updates/windows/stable.json");
}

TEST(WindowsUpdateIsNewer, ComparesPartsAsNumbersThenTheBuild)
{
    // 1.10.0 beats 1.9.9 because 10 is more than 9, although as text "1.10" sorts before "1.9";
    // build 50 against 0 does not matter once the versions differ. Builds decide only between
    // equal versions. In the last three rows the installed version cannot be read as three
    // numbers, and then nothing counts as newer, not even 2.0.0.
    const struct {
        const char *version;
        qint64 build;
        const char *installed;
        qint64 installedBuild;
        bool newer;
    } cases[] = {
        {"1.4.2", 12, "1.4.2", 12, false},
        {"1.4.2", 12, "1.4.2", 11, true},
        {"1.4.2", 13, "1.4.2", 12, true},
        {"1.10.0", 0, "1.9.9", 50, true},
        {"1.9.9", 50, "1.10.0", 0, false},
        {"2.0.0", 0, "1.4", 0, false},
        {"2.0.0", 0, "1.4.2-beta", 0, false},
        {"2.0.0", 0, "1.4.99999999999999999999", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.version) + " vs " + c.installed);
        EXPECT_EQ(WindowsUpdateService::isNewer(c.version, c.build, c.installed, c.installedBuild), c.newer);
    }
    EXPECT_EQ(WindowsUpdateService::parseBuildNumber(QStringLiteral("17")), 17);
    // Text that is not a number gives 0 instead of an error.
    EXPECT_EQ(WindowsUpdateService::parseBuildNumber(QStringLiteral("abc")), 0);
}

TEST_F(UpdateServiceTest, OpenInstallerAnswersWithTheLauncher)
{
    auto updates = service();
    WindowsRelease release{QStringLiteral("1.5.0"), 3, QUrl(QStringLiteral("https://miqvera.app/setup.exe")), {}};
    EXPECT_TRUE(runTask(updates->openInstaller(release)));
    // A launcher that declines is reported as false, not as an exception, and the address was
    // still handed to it, so it appears twice below.
    launcher->answer = false;
    EXPECT_FALSE(runTask(updates->openInstaller(release)));
    EXPECT_EQ(launcher->opened, QList<QUrl>({release.installerUrl, release.installerUrl}));
}

} // namespace
