/*
 * Checks the static facades for crash reports, logging and analytics, with and without a backend
 * behind them. Calls go through the facade to the installed backend, and what it prints is
 * captured by the fixture. The rule throughout is that a failing backend leads to a printed line
 * and never to an exception in the caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/services/diagnostics/analytics_service.h"
#include "data/services/diagnostics/app_log.h"
#include "debug_print_capture.h"
#include "utils/crash_reporter.h"

namespace {

// Each call fails with its own message, so the printed lines show which call was dropped.
struct ThrowingCrashBackend : CrashReportingBackend {
    void log(const QString &) override { throw std::runtime_error("offline"); }
    void recordError(const QString &, const QString &, const QString &, bool) override
    {
        throw std::runtime_error("quota exceeded");
    }
};

// Keeps the names of events and ignores their parameters. With fail set it throws before recording
// anything.
struct RecordingAnalytics : AnalyticsBackend {
    QStringList events;
    bool fail = false;
    void logEvent(const QString &name, const std::optional<QVariantMap> &) override
    {
        if (fail)
            throw std::runtime_error("no network");
        events << name;
    }
};

class FacadesTest : public testing::Test {
protected:
    // The backends are static and outlive a test, so they are removed here; otherwise the next
    // test would not start without one.
    void TearDown() override
    {
        CrashReporter::setBackend(nullptr);
        AnalyticsService::setBackend(nullptr);
    }
    DebugPrintCapture printed;
};

} // namespace

TEST_F(FacadesTest, WithoutABackendFailuresArePrintedAndEverythingElseIsSilent)
{
    // The only one of these five calls that prints. The reason comes before the error, and the
    // stack is left out of the line.
    CrashReporter::recordNonFatal("timeout", "#0 main", "bootstrap step failed: x");
    CrashReporter::log("breadcrumb");
    AppLog::d("debug line");
    AnalyticsService::logBookmarkAdded("dua");
    AnalyticsService::logFeatureRequestSubmitted();

    EXPECT_EQ(printed.lines(), QStringList{"⚠️ bootstrap step failed: x: timeout"});
}

TEST_F(FacadesTest, FatalPrintsTheStackOnTheNextLine)
{
    CrashReporter::recordFatal("boom", "#0 _bootstrap\n#1 main");
    EXPECT_EQ(printed.lines(), QStringList{"🔥 Fatal: boom\n#0 _bootstrap\n#1 main"});
}

TEST_F(FacadesTest, AWarningIsANonFatalWithTheMessageAsReason)
{
    // Takes the same route as recordNonFatal, with the message as the reason and the second
    // argument as the error.
    AppLog::w("Iqamah save failed", "disk full");
    EXPECT_EQ(printed.lines(), QStringList{"⚠️ Iqamah save failed: disk full"});
}

TEST_F(FacadesTest, BackendFailuresAreReportedNeverThrown)
{
    CrashReporter::setBackend(std::make_shared<ThrowingCrashBackend>());
    auto analytics = std::make_shared<RecordingAnalytics>();
    analytics->fail = true;
    AnalyticsService::setBackend(analytics);

    // This failure is swallowed without a word: the expected lines below contain no "offline".
    EXPECT_NO_THROW(CrashReporter::log("x"));
    EXPECT_NO_THROW(CrashReporter::recordNonFatal("e", "", "r"));
    EXPECT_NO_THROW(CrashReporter::recordFatal("f", "s"));
    EXPECT_NO_THROW(AnalyticsService::logIqamahConfigured(true));

    // For both kinds of error the report is printed first and the dropped notice second, so the
    // error stays visible even when the backend refuses it.
    EXPECT_EQ(printed.lines(), (QStringList{"⚠️ r: e", "Crashlytics recordNonFatal dropped: quota exceeded",
                                            "🔥 Fatal: f\ns", "Crashlytics recordFatal dropped: quota exceeded",
                                            "Analytics event \"iqamah_configured\" dropped: no network"}));
}

TEST_F(FacadesTest, EventsReachAnInstalledBackendByName)
{
    auto analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsService::setBackend(analytics);
    AnalyticsService::logTasbihCompleted(true);
    AnalyticsService::logMasjidDirectionsOpened();
    EXPECT_EQ(analytics->events, (QStringList{"tasbih_completed", "masjid_directions_opened"}));
}
