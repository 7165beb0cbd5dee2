// A person's first days with the phone edition, with the real runner as a
// process of its own (driven through its automation mode as a user would),
// the backend and the Quran hosts served from this machine, a notification
// server on a private message bus, and the clock pinned to a London summer
// day from which time runs at its normal speed. Each start of the
// application is one runner process; the widget host's refresh and the
// widget storage are read by separate runs of the runner on the same data.

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>

#include "asset_bundle/asset_bundle.h"
#include "backend_fixture.h"
#include "checkout_path.h"
#include "data/services/notifications/local_scheduled_notifications.h"
#include "london_prayer_day.h"
#include "private_session_bus.h"
#include "quick_view_harness.h"
#include "quran/quran_fixture_server.h"
#include "recording_notification_server.h"
#include "runner_automation.h"
#include "sqlite/sqlite_database.h"
#include "test_database.h"
#include "task_wait.h"
#include "utils/desktop_date_format.h"

namespace {

constexpr int kWaitMs = 30000; // a guard against hanging, not a measure
const QStringList kFivePrayers{QStringLiteral("Fajr"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                               QStringLiteral("Maghrib"), QStringLiteral("Isha")};

// The asset folder the runner ships with.
QString shippedAssets() { return QFileInfo(checkoutPath(MIQVERA_RUNNER)).absolutePath() + QStringLiteral("/data/app_assets"); }

// The shipped assets with a configuration of the test's own: every entry
// linked, and a ".env" that points the application at the fixtures.
bool makeAssets(const QString &folder, const QString &env)
{
    QDir shipped(shippedAssets());
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &entry : shipped.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry != QLatin1String(".env") && !QFile::link(shipped.filePath(entry), folder + u'/' + entry))
            return false;
    }
    QFile file(folder + QStringLiteral("/.env"));
    return file.open(QIODevice::WriteOnly) && file.write(env.toUtf8()) == env.toUtf8().size();
}

struct RunResult {
    int code = -1;
    QString out;
    QString err;
};

// A run of the runner without a window, with the event loop of this thread
// running meanwhile so that the fixtures answer it.
RunResult runOnce(const QProcessEnvironment &environment, const QStringList &arguments)
{
    QProcess runner;
    runner.setProcessEnvironment(environment);
    runner.start(checkoutPath(MIQVERA_RUNNER), arguments);
    if (!runner.waitForStarted() || !QTest::qWaitFor([&] { return runner.state() == QProcess::NotRunning; }, kWaitMs)) {
        runner.kill();
        runner.waitForFinished();
        return {};
    }
    return {runner.exitStatus() == QProcess::NormalExit ? runner.exitCode() : -1,
            QString::fromUtf8(runner.readAllStandardOutput()), QString::fromUtf8(runner.readAllStandardError())};
}

// The phone edition on the test's data, driven over its automation mode.
class PhoneRunner : public RunnerAutomation {
public:
    PhoneRunner(const QProcessEnvironment &environment, const QString &failureShots)
        : RunnerAutomation(checkoutPath(MIQVERA_RUNNER), {QStringLiteral("--phone")}, environment, failureShots,
                           QStringLiteral("phone-week"), kWaitMs)
    {
        onFailure = [](const QString &failure) { ADD_FAILURE() << failure.toStdString(); };
    }
    ~PhoneRunner()
    {
        if (::testing::Test::HasFailure())
            std::fprintf(stderr, "runner output:\n%s\n", qPrintable(log()));
    }

    // A tap once the page has come in and the page stack stands still.
    // A sheet slides in from below: it is tapped once it is all in.
    bool tap(const QString &path)
    {
        if (!waitShown(path) || !waitForProperty(QStringLiteral("phoneStack"), QStringLiteral("busy"), false))
            return false;
        ask(QStringLiteral("reveal ") + path);
        return waitUntil(QStringLiteral("find ") + path,
                         [](const QJsonValue &found) {
                             const QJsonObject box = found.toObject();
                             return box.value(QStringLiteral("y")).toDouble() + box.value(QStringLiteral("height")).toDouble() <= 844;
                         }) &&
               click(path);
    }
    bool typeInto(const QString &path, const QString &text)
    {
        return tap(path) && ask(QStringLiteral("type ") + text).has_value();
    }
    // The city picker's country, typed until it is the one left, and taken.
    bool chooseCountry(const QString &country)
    {
        return typeInto(QStringLiteral("CitySelectionScreen/countryField"), country) &&
               waitUntil(QStringLiteral("get countryList count"),
                         [](const QJsonValue &count) { return count.toInt() == 1; }) &&
               ask(QStringLiteral("key Return")).has_value();
    }
    bool back()
    {
        return waitForProperty(QStringLiteral("phoneStack"), QStringLiteral("busy"), false) &&
               ask(QStringLiteral("back")).has_value();
    }
    // Once the page stack stands still, not half way through a page's entrance.
    void shot(const QString &folder, const QString &name)
    {
        waitForProperty(QStringLiteral("phoneStack"), QStringLiteral("busy"), false);
        ask(QStringLiteral("screenshot %1/phone-week-%2.png").arg(folder, name));
    }
};

// The pending entries of the local notification service, in time order:
// (moment, title).
QList<std::pair<QDateTime, QString>> pendingNotifications(const QString &dataFolder)
{
    QList<std::pair<QDateTime, QString>> pending;
    try {
        SqliteDatabase plan(dataFolder + u'/' + QString::fromLatin1(LocalScheduledNotifications::kFileName),
                            SqliteDatabase::OpenMode::ReadOnly);
        SqliteStatement rows = plan.prepare("SELECT at_ms, title FROM pending_notifications ORDER BY at_ms");
        while (rows.next())
            pending.append({QDateTime::fromMSecsSinceEpoch(rows.columnInt(0)), rows.columnText(1)});
    } catch (const std::exception &) {
        // Not written yet: nothing is pending.
    }
    return pending;
}

// One of the recordings the audio tests are played from.
QByteArray recording(const QString &name)
{
    QFile file(checkoutPath(MIQVERA_QURAN_RECORDINGS "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The translation service's answer for a chapter's ayahs: "<label> c:a".
QByteArray chapterBody(int chapter, int ayahs, const QString &label)
{
    QJsonArray verses;
    for (int ayah = 1; ayah <= ayahs; ++ayah)
        verses.append(QJsonObject{
            {QStringLiteral("verse_number"), ayah},
            {QStringLiteral("translations"),
             QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("%1 %2:%3").arg(label).arg(chapter).arg(ayah)}}}}});
    return QJsonDocument(QJsonObject{{QStringLiteral("verses"), verses}}).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(PhoneFirstWeek, FromTheSignInPageThroughADayAndIntoTheNext)
{
    ASSERT_EQ(qgetenv("TZ"), QByteArray("Europe/London")) << "the test's own times must be London's";
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "needs dbus-daemon";

    // What the calculator gives for London on the pinned day, a Wednesday
    // late enough in the summer for the method's Fajr and Isha.
    const QDate day(2026, 8, 19);
    AssetBundle shipped(shippedAssets());
    const std::optional<Coordinates> london = londonCoordinates(&shipped);
    ASSERT_TRUE(london);
    const PrayerDayMap times = londonPrayerDay(*london, day);
    auto at = [&](const QString &prayer) { return prayerTimeOf(times, prayer); };
    ASSERT_TRUE(at(QStringLiteral("Isha")).isValid());

    // The services of the outside world, on this machine; the backend
    // answers from its own database, under the caller's role, as the hosted
    // one does.
    resetTestDatabase();
    BackendFixture backend;
    backend.answerFromDatabase(testDatabase());
    QuranFixtureServer quran;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString data = work.filePath(QStringLiteral("data"));
    const QString assets = work.filePath(QStringLiteral("assets"));
    using Host = QuranFixtureServer::Host;
    ASSERT_TRUE(makeAssets(
        assets, QStringLiteral("SUPABASE_URL=%1\nSUPABASE_ANON_KEY=%2\nQURAN_API_URL=%3\nQURAN_AUDIO_SERVICE_URL=%4\n"
                               "QURAN_AYAH_AUDIO_URL=%5\nQURAN_CHAPTER_AUDIO_URL=%6\nQURAN_PAGE_FONT_URL=%7\n")
                    .arg(backend.url(), backend.anonKey(), quran.baseUrl(Host::quranApi).toString(),
                         quran.baseUrl(Host::audioService).toString(), quran.baseUrl(Host::ayahAudio).toString(),
                         quran.baseUrl(Host::chapterAudio).toString(), quran.baseUrl(Host::pageFonts).toString())));

    // The default reciter's recitation: the word-timed service names a
    // recording on the chapter host, which serves it in byte ranges.
    QuranFixtureServer::Answer tone{200, recording(QStringLiteral("tone_3s.mp3")), "audio/mpeg"};
    ASSERT_FALSE(tone.body.isEmpty());
    tone.ranges = true;
    quran.setAnswer(Host::chapterAudio, QStringLiteral("/tone_3s.mp3"), tone);
    quran.setAnswer(Host::audioService, QuranFixtureServer::timingsPath(7),
                    {200, QuranFixtureServer::audioFilesBody(quran.baseUrl(Host::chapterAudio).toString() +
                                                             QStringLiteral("/tone_3s.mp3"))});

    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    RecordingNotificationServer notifications;
    QDBusConnection connection = bus.connect(QStringLiteral("notifications"));
    ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.Notifications")));

    const QString shots = QuickViewHarness::screenshotFolder();
    QDir().mkpath(shots);
    // The runner reads the clock's offset once, at its start.
    auto environmentAt = [&](const QDateTime &pinned) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("MIQVERA_DATA_DIR"), data);
        environment.insert(QStringLiteral("MIQVERA_ASSETS_DIR"), assets);
        environment.insert(QStringLiteral("MIQVERA_LOOPBACK_HTTP"), QStringLiteral("1"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("MIQVERA_CLOCK_OFFSET_MS"),
                           QString::number(pinned.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch()));
        return environment;
    };

    QString streak;
    QString today;
    {
        SCOPED_TRACE("the first start, in Fajr's window");
        PhoneRunner runner(environmentAt(at(QStringLiteral("Fajr")).addSecs(30 * 60)), shots);

        // The sign-in page; the guest way in starts the onboarding.
        ASSERT_TRUE(runner.waitForProperty(QStringLiteral("LoginScreen/signInPage"), QStringLiteral("visible"), true));
        runner.shot(shots, QStringLiteral("sign-in"));
        ASSERT_TRUE(runner.tap(QStringLiteral("LoginScreen/guestButton")));
        ASSERT_TRUE(runner.tap(QStringLiteral("OnboardingIntroScreen/introSkip")));
        // The location facility of this machine decides whether location is
        // granted; without it the explanation comes first.
        ASSERT_TRUE(runner.tap(QStringLiteral("PermissionScreen/permissionContinue")));
        const QString dialog = QStringLiteral("locationDialogContinue");
        ASSERT_TRUE(runner.waitFor(
            [&] { return runner.shown(dialog) || runner.shown(QStringLiteral("GenderSelectionScreen/brotherCard")); }));
        if (runner.shown(dialog)) {
            ASSERT_TRUE(runner.tap(dialog));
        }
        ASSERT_TRUE(runner.tap(QStringLiteral("GenderSelectionScreen/brotherCard")));

        // The city: a search for nonsense finds nothing and says so; London
        // is found.
        ASSERT_TRUE(runner.chooseCountry(QStringLiteral("United Kingdom")));
        ASSERT_TRUE(runner.typeInto(QStringLiteral("CitySelectionScreen/citySearchField"), QStringLiteral("Qzxqzx")));
        EXPECT_TRUE(runner.waitShown(QStringLiteral("CitySelectionScreen/cityNoMatches")));
        EXPECT_EQ(runner.text(QStringLiteral("CitySelectionScreen/cityNoMatches")),
                  QStringLiteral("No matches. Try another spelling."));
        runner.shot(shots, QStringLiteral("city-nonsense"));
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(runner.ask(QStringLiteral("key Backspace")));
        ASSERT_TRUE(runner.ask(QStringLiteral("type London")));
        const QString row = runner.firstOf(QStringLiteral("CitySelectionScreen/placeRow"), QStringLiteral("label"),
                                           [](const QString &label) { return label == u"London"; });
        ASSERT_FALSE(row.isEmpty()) << "London is not among the first rows";
        ASSERT_TRUE(runner.tap(row));

        // The method, then the summary with the day's times.
        const QString card = runner.firstOf(QStringLiteral("CalculationMethodSelectionScreen/methodCard"),
                                            QStringLiteral("name"), [](const QString &name) {
                                                return name.startsWith(QLatin1String("Muslim World League"));
                                            });
        ASSERT_FALSE(card.isEmpty()) << "no Muslim World League card";
        ASSERT_TRUE(runner.tap(card));
        ASSERT_TRUE(runner.tap(QStringLiteral("CalculationMethodSelectionScreen/useMethodButton")));
        ASSERT_TRUE(runner.waitShown(QStringLiteral("OnboardingSummaryScreenV2/fajrCard")));
        runner.shot(shots, QStringLiteral("summary"));
        ASSERT_TRUE(runner.tap(QStringLiteral("OnboardingSummaryScreenV2/beginButton")));
        EXPECT_TRUE(runner.waitShown(QStringLiteral("SplashScreen/basmalaReveal")));

        // Home: the calculator's five times.
        ASSERT_TRUE(runner.waitShown(QStringLiteral("MainScreen/homeLoaded")));
        for (int i = 0; i < kFivePrayers.size(); ++i) {
            const QString entry = QStringLiteral("homeEntry%1").arg(i);
            EXPECT_TRUE(runner.waitForProperty(entry, QStringLiteral("label"), kFivePrayers.at(i)));
            EXPECT_EQ(runner.property(entry, QStringLiteral("time")).toString(),
                      DesktopDateFormat::format(at(kFivePrayers.at(i)), u"h:mm"))
                << kFivePrayers.at(i).toStdString();
        }
        runner.shot(shots, QStringLiteral("home"));
        // The first loaded home introduces its sky once.
        ASSERT_TRUE(runner.tap(QStringLiteral("immersiveGotIt")));
        ASSERT_TRUE(runner.waitFor([&] { return !runner.shown(QStringLiteral("immersiveIntroDialog")); }));

        // The week's plan, read back from the local notification service:
        // each of today's prayers still to come at its time.
        QList<std::pair<QDateTime, QString>> plan;
        EXPECT_TRUE(runner.waitFor([&] {
            plan = pendingNotifications(data);
            return plan.size() >= 5 * 6;
        })) << plan.size();
        for (const QString &prayer : kFivePrayers.mid(1)) {
            const bool planned = std::any_of(plan.cbegin(), plan.cend(), [&](const auto &entry) {
                return entry.first == at(prayer) && entry.second.contains(prayer);
            });
            EXPECT_TRUE(planned) << prayer.toStdString() << " at " << at(prayer).toString(Qt::ISODate).toStdString();
        }

        // Fajr marked on home moves the tracking.
        ASSERT_TRUE(runner.tap(QStringLiteral("homeEntry0")));
        EXPECT_TRUE(runner.waitForProperty(QStringLiteral("homeEntry0"), QStringLiteral("entryState"),
                                           QStringLiteral("done")));
        ASSERT_TRUE(runner.tap(QStringLiteral("homeStreakChip")));
        ASSERT_TRUE(runner.waitShown(QStringLiteral("StreakDashboardScreen/journeyToday")));
        streak = runner.text(QStringLiteral("StreakDashboardScreen/journeyStreakNumber"));
        today = runner.property(QStringLiteral("StreakDashboardScreen/journeyToday"), QStringLiteral("value")).toString();
        runner.shot(shots, QStringLiteral("streak"));
        ASSERT_TRUE(runner.back());

        // Tasbih: 33 on the counter. On the bead string a tap counts once
        // the bead's run has ended; the rest are counted on the simple counter.
        ASSERT_TRUE(runner.tap(QStringLiteral("homeActionDhikr")));
        ASSERT_TRUE(runner.waitShown(QStringLiteral("TasbihScreen/tasbihCountingArea")));
        auto count = [&](int count) {
            return runner.tap(QStringLiteral("TasbihScreen/tasbihCountingArea")) &&
                   runner.waitForText(QStringLiteral("TasbihScreen/tasbihCountText"),
                                      QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0')));
        };
        ASSERT_TRUE(runner.waitShown(QStringLiteral("TasbihScreen/tasbihBeadString")));
        for (int beads = 1; beads <= 2; ++beads) {
            ASSERT_TRUE(count(beads));
            ASSERT_TRUE(runner.waitForProperty(QStringLiteral("TasbihScreen/tasbihBeadString"),
                                               QStringLiteral("isAnimating"), false));
        }
        ASSERT_TRUE(runner.tap(QStringLiteral("TasbihScreen/tasbihModeSimple")));
        for (int simple = 3; simple <= 33; ++simple)
            ASSERT_TRUE(count(simple));
        runner.shot(shots, QStringLiteral("tasbih"));
        ASSERT_TRUE(runner.back());

        // A widget configured in the gallery is written to the widget store.
        ASSERT_TRUE(runner.tap(QStringLiteral("homeSettingsButton")));
        ASSERT_TRUE(runner.tap(QStringLiteral("SettingsScreen/widgetsRow")));
        ASSERT_TRUE(runner.tap(QStringLiteral("WidgetDisplayScreen/widgetCard_prayer_times_small/widgetCardButton")));
        ASSERT_TRUE(runner.tap(QStringLiteral("WidgetConfigurationScreen/saveConfigurationButton")));
        EXPECT_TRUE(runner.waitShown(QStringLiteral("WidgetDisplayScreen/widgetGalleryList")));
    }

    // What the widget store holds now, as the widget host reads it.
    auto widgetDump = [&](const QDateTime &pinned) {
        const RunResult dump = runOnce(environmentAt(pinned), {QStringLiteral("--widget-dump")});
        EXPECT_EQ(dump.code, 0) << dump.err.toStdString();
        return dump.out;
    };
    {
        const QString dump = widgetDump(at(QStringLiteral("Fajr")).addSecs(3600));
        EXPECT_TRUE(dump.contains(QStringLiteral("\"prayer_fajr_completed\"\tbool\ttrue\n"))) << dump.toStdString();
        EXPECT_TRUE(dump.contains(QStringLiteral("\"prayer_small_theme\"\tstring\t"))) << dump.toStdString();
    }

    {
        SCOPED_TRACE("the second start, just before Maghrib");
        const QDateTime maghrib = at(QStringLiteral("Maghrib"));
        // Far enough ahead for the start to plan its notification; the visit
        // to the Quran and the du'a runs while it comes.
        PhoneRunner runner(environmentAt(maghrib.addSecs(-12)), shots);

        // The mark, the streak and the count are where they were left.
        ASSERT_TRUE(runner.waitShown(QStringLiteral("MainScreen/homeLoaded")));
        EXPECT_TRUE(runner.waitForProperty(QStringLiteral("homeEntry0"), QStringLiteral("entryState"),
                                           QStringLiteral("done")));
        ASSERT_TRUE(runner.tap(QStringLiteral("homeStreakChip")));
        EXPECT_TRUE(runner.waitForText(QStringLiteral("StreakDashboardScreen/journeyStreakNumber"), streak));
        EXPECT_TRUE(runner.waitForProperty(QStringLiteral("StreakDashboardScreen/journeyToday"), QStringLiteral("value"), today));
        ASSERT_TRUE(runner.back());
        ASSERT_TRUE(runner.tap(QStringLiteral("homeActionDhikr")));
        EXPECT_TRUE(runner.waitForText(QStringLiteral("TasbihScreen/tasbihCountText"), QStringLiteral("33")));
        ASSERT_TRUE(runner.back());

        // The Quran from the library hub: surah 1 in the translation reader.
        ASSERT_TRUE(runner.tap(QStringLiteral("homeActionLibrary")));
        ASSERT_TRUE(runner.tap(QStringLiteral("LibraryHomeScreen/quranCard")));
        ASSERT_TRUE(runner.tap(QStringLiteral("QuranSurahListScreen/quranSurahRow1")));
        ASSERT_TRUE(runner.waitShown(QStringLiteral("QuranTranslationScreen/quranTranslationText")));
        const QString shipped = runner.text(QStringLiteral("QuranTranslationScreen/quranTranslationText"));
        EXPECT_FALSE(shipped.isEmpty());

        // Another translation while the service fails keeps the shipped one.
        const QString versesPath = QStringLiteral("/api/v4/verses/by_chapter/1");
        quran.setAnswer(Host::quranApi, versesPath, {500, "{}"});
        auto chooseTranslation = [&](const QString &row) {
            return runner.tap(QStringLiteral("QuranTranslationScreen/quranReaderSettings")) &&
                   runner.tap(QStringLiteral("quranReadingOptionsSheet/quranTranslationButton")) &&
                   runner.tap(QStringLiteral("quranTranslationPickerSheet/") + row);
        };
        ASSERT_TRUE(chooseTranslation(QStringLiteral("quranTranslationRow_85")));
        EXPECT_TRUE(runner.waitForText(QStringLiteral("snackBarText"),
                                       QStringLiteral("Translation unavailable. Keeping the current translation.")));
        EXPECT_EQ(runner.text(QStringLiteral("QuranTranslationScreen/quranTranslationText")), shipped);
        runner.shot(shots, QStringLiteral("translation"));

        // The same choice once the service has recovered shows it.
        quran.setAnswer(Host::quranApi, versesPath, {200, chapterBody(1, 7, QStringLiteral("Recovered"))});
        quran.setAnswer(Host::quranApi, QStringLiteral("/api/v4/verses/by_chapter/2"),
                        {200, chapterBody(2, 286, QStringLiteral("Recovered"))});
        ASSERT_TRUE(chooseTranslation(QStringLiteral("quranTranslationRow_85")));
        EXPECT_TRUE(runner.waitForText(QStringLiteral("QuranTranslationScreen/quranTranslationText"),
                                       QStringLiteral("Recovered 1:1")));

        // The recitation from the fixture's hosts: the full player's position
        // moves on.
        ASSERT_TRUE(runner.tap(QStringLiteral("QuranTranslationScreen/quranFocusPlayer")));
        ASSERT_TRUE(runner.tap(QStringLiteral("QuranFullAudioPlayerScreen/playButton")));
        double position = 0;
        for (int step = 0; step < 2; ++step) {
            const double before = position;
            ASSERT_TRUE(runner.waitUntil(QStringLiteral("get QuranFullAudioPlayerScreen/seekSlider value"),
                                         [&](const QJsonValue &value) {
                                             position = value.toDouble();
                                             return position > before;
                                         }))
                << "step " << step;
        }
        const QString timings = QuranFixtureServer::timingsPath(7) + u'?' + QuranFixtureServer::timingsQuery(1);
        EXPECT_TRUE(std::any_of(quran.requests().cbegin(), quran.requests().cend(), [&](const auto &request) {
            return request.host == Host::audioService && request.target == timings;
        })) << "the player asks the word-timed service for surah 1's recitation";
        runner.shot(shots, QStringLiteral("player"));
        ASSERT_TRUE(runner.tap(QStringLiteral("QuranFullAudioPlayerScreen/playButton")));
        ASSERT_TRUE(runner.back());

        // A goal of seven, and surah 1 read ayah by ayah to the session's end.
        ASSERT_TRUE(runner.tap(QStringLiteral("QuranTranslationScreen/quranDailyGoalFlag")));
        ASSERT_TRUE(runner.waitShown(QStringLiteral("quranGoalDialog/quranGoalField")));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(runner.ask(QStringLiteral("key Backspace")));
        ASSERT_TRUE(runner.ask(QStringLiteral("type 7")));
        ASSERT_TRUE(runner.tap(QStringLiteral("quranGoalDialog/quranGoalSave")));
        ASSERT_TRUE(runner.waitFor([&] { return !runner.shown(QStringLiteral("quranGoalDialog")); }));
        for (int ayah = 1; ayah <= 7; ++ayah) {
            ASSERT_TRUE(runner.waitForText(QStringLiteral("QuranTranslationScreen/quranAyahLine"),
                                           QStringLiteral("AYAH %1 / 7").arg(ayah)));
            ASSERT_TRUE(runner.tap(QStringLiteral("QuranTranslationScreen/quranReadNext")));
        }
        ASSERT_TRUE(runner.waitForText(QStringLiteral("QuranTranslationScreen/quranAyahLine"),
                                       QStringLiteral("AYAH 1 / 286")));
        ASSERT_TRUE(runner.tap(QStringLiteral("QuranTranslationScreen/quranFinishSession")));
        EXPECT_TRUE(runner.waitForProperty(QStringLiteral("QuranSessionCompleteScreen/quranSessionAyahs"),
                                           QStringLiteral("value"), QStringLiteral("7")));
        runner.shot(shots, QStringLiteral("session"));
        ASSERT_TRUE(runner.tap(QStringLiteral("QuranSessionCompleteScreen/quranBackToQuran")));

        // The reading week holds today; the mushaf opens at page 1 and turns.
        EXPECT_TRUE(runner.waitForText(QStringLiteral("QuranSurahListScreen/quranWeekCompleted"),
                                       QStringLiteral("1 day completed")));
        EXPECT_EQ(runner.text(QStringLiteral("QuranSurahListScreen/quranDailyCount")), QStringLiteral("7"));
        runner.shot(shots, QStringLiteral("reading-week"));
        ASSERT_TRUE(runner.tap(QStringLiteral("QuranSurahListScreen/quranSurahRow1")));
        ASSERT_TRUE(runner.tap(QStringLiteral("QuranTranslationScreen/quranReaderModeMushaf")));
        ASSERT_TRUE(runner.waitForText(QStringLiteral("MushafScreen/mushafPageLabel"), QStringLiteral("Page 1 of 604")));
        ASSERT_TRUE(runner.tap(QStringLiteral("MushafScreen/mushafMarkNext")));
        EXPECT_TRUE(runner.waitForText(QStringLiteral("MushafScreen/mushafPageLabel"), QStringLiteral("Page 2 of 604")));
        // The pager has come to rest on the new page.
        const QJsonObject pager = runner.ask(QStringLiteral("find MushafScreen/mushafPager")).value_or(QJsonValue()).toObject();
        EXPECT_TRUE(runner.waitUntil(QStringLiteral("find MushafScreen/mushafPagerPage2"), [&](const QJsonValue &found) {
            const QJsonObject page = found.toObject();
            return page.value(QStringLiteral("x")) == pager.value(QStringLiteral("x")) &&
                   page.value(QStringLiteral("y")) == pager.value(QStringLiteral("y"));
        }));
        runner.shot(shots, QStringLiteral("mushaf"));
        ASSERT_TRUE(runner.back());
        ASSERT_TRUE(runner.waitShown(QStringLiteral("QuranTranslationScreen/quranAyahLine")));
        ASSERT_TRUE(runner.back());
        ASSERT_TRUE(runner.waitShown(QStringLiteral("QuranSurahListScreen/quranWeekCompleted")));
        ASSERT_TRUE(runner.back());

        // Du'a: a category of the shipped pack and its first du'a, bookmarked.
        ASSERT_TRUE(runner.tap(QStringLiteral("LibraryHomeScreen/duasCard")));
        ASSERT_TRUE(runner.tap(QStringLiteral("DuasScreen/duaCategoryCard0")));
        ASSERT_TRUE(runner.waitShown(QStringLiteral("DuaDetailScreen/readerTitle")));
        const QString dua = runner.text(QStringLiteral("DuaDetailScreen/readerTitle"));
        ASSERT_FALSE(dua.isEmpty());
        // A du'a is kept under the first line of its Arabic, 60 characters at most.
        const QString kept = runner.text(QStringLiteral("DuaDetailScreen/readerArabic")).section(u'\n', 0, 0).left(60);
        ASSERT_FALSE(kept.isEmpty());
        ASSERT_TRUE(runner.tap(QStringLiteral("DuaDetailScreen/readerBookmark")));
        ASSERT_TRUE(runner.tap(QStringLiteral("readerSaveToSheet/saveToRow_read_later")));
        ASSERT_TRUE(runner.waitFor([&] { return !runner.shown(QStringLiteral("readerSaveToSheet")); }));
        runner.shot(shots, QStringLiteral("dua"));
        ASSERT_TRUE(runner.back());
        ASSERT_TRUE(runner.waitShown(QStringLiteral("DuasScreen/duaCategoryCard0")));
        ASSERT_TRUE(runner.back());

        // It is in the bookmarks screen's category.
        ASSERT_TRUE(runner.tap(QStringLiteral("LibraryHomeScreen/libraryBookmarksAction")));
        const QString laterCategory = runner.firstOf(QStringLiteral("BookmarksScreen/bookmarkCategory"),
                                                     QStringLiteral("name"),
                                                     [](const QString &name) { return name == u"Read Later"; });
        ASSERT_FALSE(laterCategory.isEmpty());
        ASSERT_TRUE(runner.tap(laterCategory));
        EXPECT_TRUE(runner.waitForText(QStringLiteral("BookmarkCategoryScreen/bookmarkItem0Title"), kept));
        runner.shot(shots, QStringLiteral("bookmarks"));
        ASSERT_TRUE(runner.back());
        ASSERT_TRUE(runner.waitShown(QStringLiteral("BookmarksScreen/bookmarksList")));
        ASSERT_TRUE(runner.back());

        // The unified search with the backend out of reach still finds it.
        backend.setUnreachable(true);
        ASSERT_TRUE(runner.tap(QStringLiteral("LibraryHomeScreen/librarySearchAction")));
        ASSERT_TRUE(runner.typeInto(QStringLiteral("SearchResultsScreen/searchField"), dua));
        ASSERT_TRUE(runner.ask(QStringLiteral("key Return")));
        EXPECT_TRUE(runner.waitShown(QStringLiteral("SearchResultsScreen/searchHadithNotice")));
        EXPECT_TRUE(runner.waitForProperty(QStringLiteral("SearchResultsScreen/searchCard0"), QStringLiteral("kind"),
                                           QStringLiteral("dua")));
        EXPECT_TRUE(runner.waitForProperty(QStringLiteral("SearchResultsScreen/searchResultsList"),
                                           QStringLiteral("opacity"), 1));
        runner.shot(shots, QStringLiteral("search-offline"));
        backend.setUnreachable(false);

        // Maghrib has come meanwhile: its notification shows.
        auto summaries = [&] {
            QStringList all;
            for (const RecordingNotificationServer::Notification &shown : std::as_const(notifications.notifications))
                all << shown.summary;
            return all.join(QLatin1Char('|'));
        };
        EXPECT_TRUE(runner.waitFor([&] { return summaries().contains(QStringLiteral("Maghrib")); }))
            << summaries().toStdString();
    }

    {
        SCOPED_TRACE("the widget host's refresh after midnight, and the next start");
        const QDate nextDay = day.addDays(1);
        const QDateTime pinned(nextDay, QTime(0, 5));
        const RunResult refresh = runOnce(environmentAt(pinned), {QStringLiteral("--background-task"),
                                                                  QStringLiteral("backgroundCallback")});
        EXPECT_EQ(refresh.code, 0) << refresh.err.toStdString() << refresh.out.toStdString();
        const QString dump = widgetDump(pinned.addSecs(60));
        // The new day's prayer data: its Fajr next, nothing marked yet.
        const PrayerDayMap next = londonPrayerDay(*london, nextDay);
        for (const QString &line : {QStringLiteral("\"next_prayer_time_raw\"\tstring\t\"%1:00\"\n")
                                        .arg(next.value(QStringLiteral("fajr")).toString()),
                                    QStringLiteral("\"prayer_marks_date\"\tstring\t\"%1\"\n").arg(nextDay.toString(Qt::ISODate)),
                                    QStringLiteral("\"prayer_fajr_completed\"\tbool\tfalse\n")})
            EXPECT_TRUE(dump.contains(line)) << line.toStdString() << dump.toStdString();

        // The new day's start imports the widget's marks; yesterday's Fajr,
        // marked in the application, stays marked.
        PhoneRunner runner(environmentAt(pinned.addSecs(120)), shots);
        ASSERT_TRUE(runner.waitShown(QStringLiteral("MainScreen/homeLoaded")));
        EXPECT_TRUE(runner.waitForProperty(QStringLiteral("homeEntry0"), QStringLiteral("label"), QStringLiteral("Fajr")));
        ASSERT_TRUE(runner.tap(QStringLiteral("homeStripCell-1")));
        EXPECT_TRUE(runner.waitForProperty(QStringLiteral("homeEntry0"), QStringLiteral("entryState"),
                                           QStringLiteral("done")));
        runner.shot(shots, QStringLiteral("yesterday"));

        // A move to a place whose times cannot be had (Sri Lanka's come from
        // the backend, out of reach): no London times under the new name, a
        // way to another place and a retry, and no London prayer left in the
        // alert plan.
        const auto prayerAlerts = [&] {
            int count = 0;
            for (const auto &[moment, title] : pendingNotifications(data)) {
                if (std::any_of(kFivePrayers.cbegin(), kFivePrayers.cend(), [&](const QString &prayer) {
                        return title.contains(prayer);
                    }) || title.contains(QStringLiteral("Jummah")))
                    ++count;
            }
            return count;
        };
        EXPECT_TRUE(runner.waitFor([&] { return prayerAlerts() > 0; })) << "London's plan before the move";
        backend.setUnreachable(true);
        ASSERT_TRUE(runner.tap(QStringLiteral("homeSettingsButton")));
        ASSERT_TRUE(runner.tap(QStringLiteral("SettingsScreen/locationRow")));
        ASSERT_TRUE(runner.chooseCountry(QStringLiteral("Sri Lanka")));
        ASSERT_TRUE(runner.typeInto(QStringLiteral("CitySelectionScreen/citySearchField"), QStringLiteral("Colombo")));
        const QString district = runner.firstOf(QStringLiteral("CitySelectionScreen/placeRow"), QStringLiteral("label"),
                                                [](const QString &label) { return label == u"Colombo District"; });
        ASSERT_FALSE(district.isEmpty());
        ASSERT_TRUE(runner.tap(district));
        ASSERT_TRUE(runner.waitShown(QStringLiteral("SettingsScreen/locationRow")));
        ASSERT_TRUE(runner.back());
        ASSERT_TRUE(runner.waitShown(QStringLiteral("homeNoDay")));
        EXPECT_TRUE(runner.text(QStringLiteral("homeErrorText")).contains(QStringLiteral("Colombo District")))
            << runner.text(QStringLiteral("homeErrorText")).toStdString();
        EXPECT_TRUE(runner.shown(QStringLiteral("homeChangeLocation")));
        EXPECT_TRUE(runner.shown(QStringLiteral("homeRetry")));
        EXPECT_FALSE(runner.shown(QStringLiteral("homeEntry0")));
        EXPECT_TRUE(runner.waitFor([&] { return prayerAlerts() == 0; })) << prayerAlerts();
        runner.shot(shots, QStringLiteral("city-change-failed"));
        backend.setUnreachable(false);
    }
}
