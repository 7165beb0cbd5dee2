// Each edition as a person starts it: the runner as a process of its own,
// offscreen. Measures the time from starting the process to the first frame
// of its window (for the desktop a first start with a fresh profile and a
// later start with a city chosen and its day cached; for the phone a fresh
// profile, at the sign-in page, and a finished onboarding, at the main
// screen), and, after each edition has stood idle on its first screen
// (Today, home), its resident memory and the processor time it takes per
// second of idling (the one-second clock and whatever else wakes it); and the
// phone edition's resident memory after a person has opened the Quran (the
// translation reader and the mushaf), a du'a and the tasbih, then left it idle
// on home.
//
// Each start also reports when each phase of start-up ended (the runner's
// trace, counted from its main; "process" is the time before main), as
// counters named after the phases.
//
// The idle period is MIQVERA_BENCH_IDLE_SECONDS (60 unless set).
// MIQVERA_BENCH_RUNNER names another build's runner to start instead of this
// build's (with the application library in its folder), so that two builds
// can be timed in turns on the same machine.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_application.h"
#include "checkout_path.h"
#include "preferences/preferences.h"
#include "runner_automation.h"

namespace {

constexpr int kWaitMs = 60000; // a guard against hanging, not a measure

QString runnerPath()
{
    const QString other = qEnvironmentVariable("MIQVERA_BENCH_RUNNER");
    return other.isEmpty() ? checkoutPath(MIQVERA_RUNNER) : other;
}

// The environment a runner starts with: offscreen, on that data folder, and
// another build's runner with that build's application library beside it
// (its own search path names the folder it was built in).
QProcessEnvironment runnerEnvironment(const QString &dataFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("MIQVERA_DATA_DIR"), dataFolder);
    if (qEnvironmentVariableIsSet("MIQVERA_BENCH_RUNNER"))
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QFileInfo(runnerPath()).absolutePath());
    return environment;
}

int idleSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("MIQVERA_BENCH_IDLE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 60;
}

// A profile whose city is set, so the runner starts straight into the shell.
void chooseCity(const QString &dataFolder)
{
    Preferences preferences(dataFolder + QStringLiteral("/preferences.sqlite"));
    preferences.setString(QStringLiteral("user_city"), QStringLiteral("London"));
    preferences.setString(QStringLiteral("user_country"), QStringLiteral("United Kingdom"));
}

// The resident memory of a process in megabytes.
double residentMbOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        throw std::runtime_error("the runner is gone");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    throw std::runtime_error("no resident size");
}

// The phases of the runner's start-up trace in its output: name, and the
// time the phase ended (ms from main; for "process", its own length).
std::map<std::string, double> phasesIn(const QByteArray &output)
{
    std::map<std::string, double> phases;
    for (const QByteArray &line : output.split('\n')) {
        static constexpr char kPrefix[] = "start phase ";
        if (!line.startsWith(kPrefix))
            continue;
        const qsizetype at = line.lastIndexOf(" at ");
        const qsizetype plus = line.lastIndexOf("(+");
        if (at < 0 || plus < at)
            continue;
        const QByteArray name = line.mid(qsizetype(sizeof(kPrefix) - 1), at - qsizetype(sizeof(kPrefix) - 1));
        const double value = name == "process" ? line.mid(plus + 2).split(' ').value(0).toDouble()
                                               : line.mid(at + 4).split(' ').value(0).toDouble();
        phases.emplace(name.toStdString(), value);
    }
    return phases;
}

class Runner {
public:
    explicit Runner(const QString &dataFolder, QStringList arguments = {}) : m_arguments(std::move(arguments))
    {
        m_environment = runnerEnvironment(dataFolder);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(QProcess::nullDevice());
    }
    ~Runner()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Starts the runner and waits for its first frame; the wall time from
    // the start, and the runner's own figure (from its main).
    std::pair<double, double> startToFirstFrame()
    {
        // The launch moment on the trace's clock, for the time before main.
        const auto launched = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        m_environment.insert(QStringLiteral("MIQVERA_START_TRACE"), QString::number(launched.count()));
        m_process.setProcessEnvironment(m_environment);
        QElapsedTimer clock;
        clock.start();
        m_process.start(runnerPath(), m_arguments);
        if (!m_process.waitForStarted(kWaitMs))
            throw std::runtime_error("the runner did not start");
        QByteArray output;
        for (;;) {
            const qsizetype at = output.indexOf("first frame after ");
            const qsizetype end = at < 0 ? -1 : output.indexOf(" ms", at);
            if (end >= 0) {
                const double wallMs = double(clock.nsecsElapsed()) / 1e6;
                const qsizetype from = at + qsizetype(sizeof("first frame after ") - 1);
                m_output = output;
                return {wallMs, output.mid(from, end - from).toDouble()};
            }
            if (!m_process.waitForReadyRead(kWaitMs))
                throw std::runtime_error("the runner drew no frame");
            output += m_process.readAllStandardOutput();
        }
    }

    // The phases of start-up, those that end soon after the first frame
    // included (waits up to a second for them, outside any timing).
    std::map<std::string, double> phases()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 1000 && m_process.waitForReadyRead(int(1000 - waited.elapsed())))
            m_output += m_process.readAllStandardOutput();
        return phasesIn(m_output);
    }

    // The processor time each of the process's threads has had so far, in
    // nanoseconds, as the scheduler counts it (exact, unlike the clock ticks
    // of /proc/<pid>/stat).
    QHash<QByteArray, qint64> threadCpuNs() const
    {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(m_process.processId());
        QHash<QByteArray, qint64> times;
        for (const QString &thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile schedstat(tasks + u'/' + thread + QStringLiteral("/schedstat"));
            if (schedstat.open(QIODevice::ReadOnly))
                times.insert(thread.toLatin1(), schedstat.readAll().split(' ').value(0).toLongLong());
        }
        if (times.isEmpty())
            throw std::runtime_error("the runner is gone");
        return times;
    }

    // The processor time taken since an earlier reading, in milliseconds; a
    // thread that ended in between takes its share with it.
    double cpuMsSince(const QHash<QByteArray, qint64> &before) const
    {
        qint64 ns = 0;
        const QHash<QByteArray, qint64> now = threadCpuNs();
        for (auto thread = now.cbegin(); thread != now.cend(); ++thread)
            ns += thread.value() - before.value(thread.key(), 0);
        return double(ns) / 1e6;
    }

    double residentMb() const { return residentMbOf(m_process.processId()); }

private:
    QProcess m_process;
    QProcessEnvironment m_environment;
    QStringList m_arguments;
    QByteArray m_output;
};

// The mean end of each phase over the starts, as counters.
class PhaseCounters {
public:
    void add(const std::map<std::string, double> &phases)
    {
        for (const auto &[name, ms] : phases) {
            m_sums[name] += ms;
            ++m_counts[name];
        }
    }
    void report(benchmark::State &state) const
    {
        for (const auto &[name, sum] : m_sums)
            state.counters[name] = benchmark::Counter(sum / double(m_counts.at(name)));
    }

private:
    std::map<std::string, double> m_sums;
    std::map<std::string, int> m_counts;
};

void reportStart(benchmark::State &state, const QString &dataFolder, const QStringList &arguments = {})
{
    double runnerMs = 0;
    PhaseCounters phases;
    for (auto _ : state) {
        Runner runner(dataFolder, arguments);
        const auto [wallMs, ownMs] = runner.startToFirstFrame();
        state.SetIterationTime(wallMs / 1000.0);
        runnerMs += ownMs;
        phases.add(runner.phases());
    }
    state.counters["runner_ms"] = benchmark::Counter(runnerMs / double(state.iterations()));
    phases.report(state);
}

// Each start is a first start: a profile of its own.
void reportFirstStarts(benchmark::State &state, const QStringList &arguments)
{
    double runnerMs = 0;
    PhaseCounters phases;
    for (auto _ : state) {
        QTemporaryDir data;
        Runner runner(data.path(), arguments);
        const auto [wallMs, ownMs] = runner.startToFirstFrame();
        state.SetIterationTime(wallMs / 1000.0);
        runnerMs += ownMs;
        phases.add(runner.phases());
    }
    state.counters["runner_ms"] = benchmark::Counter(runnerMs / double(state.iterations()));
    phases.report(state);
}

void BM_FirstStartToFirstFrame(benchmark::State &state) { reportFirstStarts(state, {}); }
BENCHMARK(BM_FirstStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LaterStartToFirstFrame(benchmark::State &state)
{
    QTemporaryDir data;
    chooseCity(data.path());
    {
        // The start that computes and caches the day.
        Runner first(data.path());
        first.startToFirstFrame();
        QThread::sleep(2);
    }
    reportStart(state, data.path());
}
BENCHMARK(BM_LaterStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The phone edition's cold start: a fresh profile opens the sign-in page.
void BM_PhoneFirstStartToFirstFrame(benchmark::State &state) { reportFirstStarts(state, {QStringLiteral("--phone")}); }
BENCHMARK(BM_PhoneFirstStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A finished onboarding: the phone edition starts at its main screen, with
// the day cached by an earlier start.
void finishOnboarding(const QString &dataFolder)
{
    chooseCity(dataFolder);
    Preferences preferences(dataFolder + QStringLiteral("/preferences.sqlite"));
    preferences.setDouble(QStringLiteral("city_lat"), 51.5074);
    preferences.setDouble(QStringLiteral("city_lng"), -0.1278);
    preferences.setInt(QStringLiteral("onboarding_step"), 6);
    // Answered on an earlier day: the notice that home opens on a fresh
    // profile would otherwise lie over the screens a tour taps.
    preferences.setBool(QStringLiteral("seen_immersive_intro_v1"), true);
}

void BM_PhoneMainScreenStartToFirstFrame(benchmark::State &state)
{
    QTemporaryDir data;
    finishOnboarding(data.path());
    {
        // The start that computes and caches the day.
        Runner first(data.path(), {QStringLiteral("--phone")});
        first.startToFirstFrame();
        QThread::sleep(2);
    }
    reportStart(state, data.path(), {QStringLiteral("--phone")});
}
BENCHMARK(BM_PhoneMainScreenStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Idle on the first screen of a profile that has its city (the desktop's
// Today, the phone's home); the first two seconds after the first frame
// (start-up's deferred work) are left out of the processor time. The time is
// read every five seconds too: on a shared machine a neighbour's burst
// inflates a window now and then, and the median window shows the runner's
// own share.
void reportIdle(benchmark::State &state, const std::function<void(const QString &)> &prepare,
                const QStringList &arguments)
{
    constexpr int kWindowSeconds = 5;
    QTemporaryDir data;
    prepare(data.path());
    for (auto _ : state) {
        Runner runner(data.path(), arguments);
        runner.startToFirstFrame();
        QThread::sleep(2);
        const QHash<QByteArray, qint64> start = runner.threadCpuNs();
        QElapsedTimer clock;
        clock.start();
        std::vector<double> windows;
        for (int left = idleSeconds(); left > 0; left -= kWindowSeconds) {
            const QHash<QByteArray, qint64> before = runner.threadCpuNs();
            const int seconds = std::min(left, kWindowSeconds);
            QThread::sleep(static_cast<unsigned long>(seconds));
            windows.push_back(runner.cpuMsSince(before) / seconds);
        }
        const double cpu = runner.cpuMsSince(start);
        const double seconds = double(clock.elapsed()) / 1000.0;
        std::nth_element(windows.begin(), windows.begin() + std::ptrdiff_t(windows.size() / 2), windows.end());
        state.SetIterationTime(seconds);
        state.counters["cpu_ms_per_s"] = benchmark::Counter(cpu / seconds);
        state.counters["cpu_ms_per_s_median_5s"] = benchmark::Counter(windows[windows.size() / 2]);
        state.counters["rss_mb"] = benchmark::Counter(runner.residentMb());
    }
}

void BM_Idle(benchmark::State &state) { reportIdle(state, chooseCity, {}); }
BENCHMARK(BM_Idle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PhoneIdle(benchmark::State &state) { reportIdle(state, finishOnboarding, {QStringLiteral("--phone")}); }
BENCHMARK(BM_PhoneIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The phone edition after a tour of its heavier screens, each opened as a
// person opens it and left with the system back, then idle on home.
void BM_PhoneResidentAfterReading(benchmark::State &state)
{
    ensureApplication();
    QTemporaryDir data;
    finishOnboarding(data.path());
    const QProcessEnvironment environment = runnerEnvironment(data.path());
    for (auto _ : state) {
        RunnerAutomation runner(runnerPath(), {QStringLiteral("--phone")}, environment, {}, {},
                                kWaitMs);
        QString failed;
        runner.onFailure = [&failed](const QString &failure) { failed = failure; };
        const auto still = [&] { return runner.waitForProperty(QStringLiteral("phoneStack"), QStringLiteral("busy"), false); };
        const auto tap = [&](const QString &path) { return runner.waitShown(path) && still() && runner.click(path); };
        const auto back = [&] { return still() && runner.ask(QStringLiteral("back")).has_value(); };
        if (!runner.waitShown(QStringLiteral("MainScreen/homeLoaded"))) {
            state.SkipWithError(qPrintable(QStringLiteral("home did not show: ") + failed));
            break;
        }
        const double startMb = residentMbOf(runner.processId());
        const bool toured =
            tap(QStringLiteral("homeActionLibrary")) && tap(QStringLiteral("LibraryHomeScreen/quranCard")) &&
            tap(QStringLiteral("QuranSurahListScreen/quranSurahRow1")) &&
            runner.waitShown(QStringLiteral("QuranTranslationScreen/quranAyahCard")) &&
            tap(QStringLiteral("QuranTranslationScreen/quranReaderModeMushaf")) &&
            runner.waitShown(QStringLiteral("MushafScreen/mushafPageArea")) && back() && back() && back() &&
            tap(QStringLiteral("LibraryHomeScreen/duasCard")) && tap(QStringLiteral("DuasScreen/duaCategoryCard1")) &&
            runner.waitShown(QStringLiteral("DuaDetailScreen/readerHeaderTitle")) && back() && back() && back() &&
            tap(QStringLiteral("homeActionDhikr")) && runner.waitShown(QStringLiteral("TasbihScreen/tasbihCountingArea")) &&
            back() && runner.waitShown(QStringLiteral("MainScreen/homeLoaded"));
        if (!toured) {
            state.SkipWithError(qPrintable(QStringLiteral("the tour stopped: ") + failed));
            break;
        }
        const double touredMb = residentMbOf(runner.processId());
        QElapsedTimer clock;
        clock.start();
        QThread::sleep(static_cast<unsigned long>(idleSeconds()));
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
        state.counters["rss_mb_home"] = benchmark::Counter(startMb);
        state.counters["rss_mb_after_tour"] = benchmark::Counter(touredMb);
        state.counters["rss_mb_after_idle"] = benchmark::Counter(residentMbOf(runner.processId()));
        state.counters["idle_s"] = benchmark::Counter(idleSeconds());
    }
}
BENCHMARK(BM_PhoneResidentAfterReading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
