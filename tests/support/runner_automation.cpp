/*
 * Runs the runner with --automation and talks to it in lines: a command goes to its standard
 * input, and output lines starting with '@' are answers while the rest is log. read() sorts the
 * output into the answer queue and the log, ask() sends one command and takes the next queued
 * answer, and the waits, lookups and clicks are built on ask(). Waiting keeps the event loop
 * turning and stops early once the process has ended.
 */
#include "runner_automation.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtCore/qtestsupport_core.h>

RunnerAutomation::RunnerAutomation(const QString &runner, const QStringList &arguments,
                                   const QProcessEnvironment &environment, QString failureShots, QString shotPrefix,
                                   int waitMs)
    : m_failureShots(std::move(failureShots)), m_shotPrefix(std::move(shotPrefix)), m_waitMs(waitMs)
{
    // Must come before start(), since a running process keeps the environment it was started with.
    m_process.setProcessEnvironment(environment);
    m_process.start(runner, QStringList{QStringLiteral("--automation")} + arguments);
}

RunnerAutomation::~RunnerAutomation() { kill(); }

void RunnerAutomation::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
    // Also done when the process had already ended, so that its last lines still reach the log.
    read();
}

bool RunnerAutomation::waitFor(const std::function<bool()> &condition)
{
    // The wait also stops when the runner ends, so its success alone proves nothing and both facts
    // are tested again. The condition may run many times and must bear repeating.
    return QTest::qWaitFor([&] { return condition() || !isRunning(); }, m_waitMs) && isRunning() && condition();
}

int RunnerAutomation::waitForEnd()
{
    if (!QTest::qWaitFor([&] { return !isRunning(); }, m_waitMs)) {
        kill();
        return -1;
    }
    read();
    // After a crash the exit code has no meaning, hence -1.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

std::optional<QJsonValue> RunnerAutomation::ask(const QString &command)
{
    m_process.write(command.toUtf8() + '\n');
    QString answer;
    const bool answered = QTest::qWaitFor(
        [&] {
            // Reading before the isRunning() test means an answer written just before the runner
            // ended is still taken.
            read();
            if (!m_answers.isEmpty())
                answer = m_answers.takeFirst();
            return !answer.isEmpty() || !isRunning();
        },
        m_waitMs);
    if (!answered || answer.isEmpty()) {
        m_lastError = QStringLiteral("no answer to ") + command;
        return std::nullopt;
    }
    if (!answer.startsWith(QLatin1String("ok "))) {
        m_lastError = answer;
        return std::nullopt;
    }
    // A JSON document holds an array or object at its top, so a plain value travels in an array:
    // "ok [true]" loses its first three characters and yields true.
    return QJsonDocument::fromJson(answer.mid(3).toUtf8()).array().at(0);
}

bool RunnerAutomation::waitUntil(const QString &command, const std::function<bool(const QJsonValue &)> &holds)
{
    const bool held = QTest::qWaitFor(
        [&] {
            const std::optional<QJsonValue> value = ask(command);
            return (value && holds(*value)) || !isRunning();
        },
        m_waitMs);
    // Asked afresh because the wait also ends with the runner. The answer must hold here too, so a
    // value that held only for a moment counts as a failure, and this last answer is the one
    // reported.
    const std::optional<QJsonValue> last = ask(command);
    if (held && last && holds(*last))
        return true;
    QString where;
    if (!m_failureShots.isEmpty() && isRunning()) {
        QDir().mkpath(m_failureShots);
        where = m_failureShots + QStringLiteral("/%1-failure-%2.png").arg(m_shotPrefix).arg(++m_shots);
        ask(QStringLiteral("screenshot ") + where);
    }
    if (onFailure)
        onFailure(QStringLiteral("waiting for %1 (last answer %2)%3")
                      .arg(command,
                           last ? QString::fromUtf8(QJsonDocument(QJsonArray{*last}).toJson(QJsonDocument::Compact))
                                : m_lastError,
                           where.isEmpty() ? QString() : QStringLiteral("; window in ") + where));
    return false;
}

bool RunnerAutomation::waitForText(const QString &path, const QString &text)
{
    return waitForProperty(path, QStringLiteral("text"), text);
}

bool RunnerAutomation::waitForProperty(const QString &path, const QString &property, const QJsonValue &expected)
{
    return waitUntil(QStringLiteral("get %1 %2").arg(path, property),
                     [&](const QJsonValue &value) { return value.toVariant() == expected.toVariant(); });
}

bool RunnerAutomation::waitShown(const QString &path)
{
    return waitUntil(QStringLiteral("find ") + path,
                     [](const QJsonValue &value) { return value.toObject().value(QStringLiteral("visible")).toBool(); });
}

bool RunnerAutomation::shown(const QString &path)
{
    const std::optional<QJsonValue> found = ask(QStringLiteral("find ") + path);
    return found && found->toObject().value(QStringLiteral("visible")).toBool();
}

bool RunnerAutomation::click(const QString &path)
{
    if (!waitShown(path))
        return false;
    // The answer is ignored: if scrolling is refused, the click is still tried and decides the
    // result.
    ask(QStringLiteral("reveal ") + path);
    if (ask(QStringLiteral("click ") + path))
        return true;
    // Only a refused click is reported here, as waitShown() has already reported an item that did
    // not appear.
    if (onFailure)
        onFailure(QStringLiteral("click %1: %2").arg(path, m_lastError));
    return false;
}

QString RunnerAutomation::firstOf(const QString &prefix, const QString &property,
                                  const std::function<bool(const QString &)> &holds)
{
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            for (int i = 0; i < 20 && found.isEmpty(); ++i) {
                const QString name = prefix + QString::number(i);
                const std::optional<QJsonValue> value = ask(QStringLiteral("get %1 %2").arg(name, property));
                // Items are taken to be numbered without gaps, so the first name without an answer
                // ends this round. The next round starts again at 0, which finds items that are
                // added later.
                if (!value)
                    break;
                if (holds(value->toString()))
                    found = name;
            }
            return !found.isEmpty() || !isRunning();
        },
        m_waitMs);
    return found;
}

QString RunnerAutomation::text(const QString &path) { return property(path, QStringLiteral("text")).toString(); }

QJsonValue RunnerAutomation::property(const QString &path, const QString &property)
{
    // A failed command gives a null value, so text() returns an empty string both for an empty
    // text and for an item that gave no answer.
    return ask(QStringLiteral("get %1 %2").arg(path, property)).value_or(QJsonValue());
}

QString RunnerAutomation::log()
{
    read();
    return m_log;
}

void RunnerAutomation::read()
{
    m_stdout += m_process.readAllStandardOutput();
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    qsizetype end;
    // Only whole lines are taken. From "@ok [1]\n@ok" one answer is queued and "@ok" stays in the
    // buffer until its line break arrives.
    while ((end = m_stdout.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_stdout.left(end));
        m_stdout.remove(0, end + 1);
        if (line.startsWith(QLatin1Char('@')))
            m_answers << line.mid(1);
        else
            m_log += line + QLatin1Char('\n');
    }
}
