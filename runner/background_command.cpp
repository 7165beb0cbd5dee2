/*
 * Runs one job without a window inside the application's event loop and turns its outcome into an
 * exit code. runBackgroundCommand builds the launcher, queues the coroutine and blocks in exec;
 * the coroutine starts the application, then dumps the widget storage or awaits the named task,
 * and ends the loop. Results go to standard output, failures to standard error.
 */
#include "background_command.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QTimer>

#include <cstdio>
#include <exception>

#include "app/app_launcher.h"
#include "data/services/phone/background_tasks.h"
#include "data/services/widgets/local_widget_storage.h"
#include "data/services/widgets/widget_storage_dump.h"
#include "engine/binary_messenger.h"
#include "utils/crash_reporter.h"
#include "utils/service_locator.h"

namespace {

constexpr int kTrue = 0;
constexpr int kFalse = 1;
constexpr int kUnknownTask = 2;

void print(FILE *stream, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stream);
    std::fflush(stream);
}

QCoro::Task<int> runTask(const RunnerOptions &options)
{
    auto tasks = sl.get<BackgroundTasks>();
    const std::optional<bool> answer = co_await tasks->run(options.backgroundTask, options.backgroundArgument);
    // An empty optional means the name is unknown, which is kept apart from a task that answered
    // false.
    if (!answer) {
        const QStringList known = tasks->names();
        print(stderr, QStringLiteral("no background task is named %1; known: %2\n")
                          .arg(options.backgroundTask,
                               known.isEmpty() ? QStringLiteral("none") : known.join(QStringLiteral(", "))));
        co_return kUnknownTask;
    }
    print(stdout, QStringLiteral("background task %1 answered %2\n")
                      .arg(options.backgroundTask, *answer ? QStringLiteral("true") : QStringLiteral("false")));
    co_return *answer ? kTrue : kFalse;
}

int dumpWidgets()
{
    // The cast gives null when another kind of WidgetStorage is registered.
    const auto storage = std::dynamic_pointer_cast<LocalWidgetStorage>(sl.get<WidgetStorage>());
    if (!storage) {
        print(stderr, QStringLiteral("this build keeps no widget storage of its own\n"));
        return kFalse;
    }
    print(stdout, dumpWidgetStorage(*storage));
    return kTrue;
}

QCoro::Task<> run(const RunnerOptions &options, app::AppLauncher &launcher, int &code)
{
    try {
        co_await launcher.startWithoutWindow();
        if (options.widgetDump)
            code = dumpWidgets();
        else
            code = co_await runTask(options);
    } catch (...) {
        // Nothing awaits this coroutine, so an exception has to be reported here for the exit
        // below to be reached.
        print(stderr, QStringLiteral("the background start failed: %1\n")
                          .arg(describeException(std::current_exception())));
        code = kFalse;
    }
    QCoreApplication::exit(code);
}

} // namespace

int runBackgroundCommand(const RunnerOptions &options)
{
    // No host: every call to it is answered as an absent host's would be.
    engine::InProcessMessengerLink messengers(app::queuedOnEventLoop());
    QQmlApplicationEngine qmlEngine;
    app::AppLauncher launcher(qmlEngine, messengers.appSide());
    // Stays the result if the loop ends before the job has set its own.
    int code = kFalse;
    // Deferred until the loop runs, because QCoreApplication::exit has no effect before exec. The
    // captured locals outlive the loop.
    QTimer::singleShot(0, &launcher, [&]() { run(options, launcher, code); });
    QCoreApplication::exec();
    return code;
}
