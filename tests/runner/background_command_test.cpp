/*
 * Starts the runner as a separate process and checks its exit code and output for two background
 * commands. Each test gives it a temporary data folder through the environment; the dump test
 * first fills that folder from its own process.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/services/widgets/local_widget_storage.h"
#include "checkout_path.h"
#include "runner_run.h"

namespace {

// The runner as the stand-in widget host starts it: without --phone, on a
// data folder of its own.
RunnerRun runRunner(const QString &dataFolder, const QStringList &arguments)
{
    QProcess runner;
    // The given environment replaces the inherited one completely, so it starts as a copy and only
    // two variables are set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIQVERA_DATA_DIR"), dataFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    runner.setProcessEnvironment(environment);
    runner.start(checkoutPath(MIQVERA_RUNNER), arguments);
    const bool finished = runner.waitForFinished(60000);
    EXPECT_TRUE(finished) << "the runner did not end";
    if (!finished) {
        // The second wait lets the killed process end before its status is read; a kill is not a
        // normal exit, so the code becomes -1.
        runner.kill();
        runner.waitForFinished();
    }
    return {runner.exitStatus() == QProcess::NormalExit ? runner.exitCode() : -1,
            QString::fromUtf8(runner.readAllStandardOutput()), QString::fromUtf8(runner.readAllStandardError())};
}

} // namespace

TEST(BackgroundCommand, AnUnknownTaskExitsWithTwoAndNamesTheKnownOnes)
{
    QTemporaryDir data;
    const RunnerRun run = runRunner(data.path(), {"--background-task", "noSuchTask", "arg"});
    EXPECT_EQ(run.code, 2) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains("no background task is named noSuchTask; known: ")) << qPrintable(run.err);
}

TEST(BackgroundCommand, TheWidgetDumpShowsWhatAnotherProcessWrote)
{
    QTemporaryDir data;
    {
        // The inner scope destroys the storage before the runner opens the same folder.
        LocalWidgetStorage storage(data.path());
        // The keys are written out of alphabetical order, while the dump is expected sorted.
        storage.write("streak_count", qint64(12));
        storage.write("is_completed", true);
        // The line break and quotes must come out escaped, so that each entry stays on one line.
        storage.write("next_prayer", QStringLiteral("Asr\n\"soon\""));
        storage.logRedraw("PrayerTimeWidgetProvider", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    }
    const RunnerRun run = runRunner(data.path(), {"--widget-dump"});
    EXPECT_EQ(run.code, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains("\"is_completed\"\tbool\ttrue\n"
                                 "\"next_prayer\"\tstring\t\"Asr\\n\\\"soon\\\"\"\n"
                                 "\"streak_count\"\tint\t12\n"
                                 "redraws:\n"
                                 "\"PrayerTimeWidgetProvider\"\t1970-01-01T00:00:00.000Z\n"))
        << qPrintable(run.out);
}
