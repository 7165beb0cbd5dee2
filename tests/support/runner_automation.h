#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The runner as a process of its own, driven over its automation mode as a
// person would use the window: commands on its standard input, one answer
// line per command (see the runner's AutomationDriver). Every wait is a
// wait on a condition, bounded only as a guard against a runner that hangs.
class RunnerAutomation {
public:
    // failureShots: the folder where a window picture is written when a wait
    // fails, named prefix-failure-N.png.
    RunnerAutomation(const QString &runner, const QStringList &arguments, const QProcessEnvironment &environment,
                     QString failureShots = {}, QString shotPrefix = QStringLiteral("runner"), int waitMs = 90000);
    ~RunnerAutomation();
    RunnerAutomation(const RunnerAutomation &) = delete;
    RunnerAutomation &operator=(const RunnerAutomation &) = delete;

    // Told of each failed wait or click, with what was waited for and the
    // last answer (tests turn it into a test failure).
    std::function<void(const QString &)> onFailure;

    // One command's answer: the value of an "ok", or nothing (the reason
    // is kept in lastError()).
    std::optional<QJsonValue> ask(const QString &command);
    QString lastError() const { return m_lastError; }

    // Asks again until the answer holds; on a timeout a picture of the
    // window is written for the person who reads the failure.
    bool waitUntil(const QString &command, const std::function<bool(const QJsonValue &)> &holds);
    bool waitForText(const QString &path, const QString &text);
    bool waitForProperty(const QString &path, const QString &property, const QJsonValue &expected);
    bool waitShown(const QString &path);
    // Whether the item shows now.
    bool shown(const QString &path);
    // A click on an item once it shows, scrolled into view first.
    bool click(const QString &path);
    // The first of the items prefix0, prefix1, … whose property holds,
    // once one does; empty when none of the first twenty ever does.
    QString firstOf(const QString &prefix, const QString &property, const std::function<bool(const QString &)> &holds);
    QString text(const QString &path);
    QJsonValue property(const QString &path, const QString &property);

    // Waits until a condition holds (the event loop runs meanwhile), at most
    // the guard's time; false when it never did or the runner ended.
    bool waitFor(const std::function<bool()> &condition);

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    // Waits for the runner's end; its exit code, -1 when it was killed or
    // did not end in time (it is then killed).
    int waitForEnd();
    // Ends the runner as a phone's system ends an application it put away.
    void kill();

    // Everything the runner printed besides answers.
    QString log();

private:
    void read();

    QProcess m_process;
    QString m_failureShots;
    QString m_shotPrefix;
    int m_waitMs;
    QByteArray m_stdout;
    QStringList m_answers;
    QString m_log;
    QString m_lastError;
    int m_shots = 0;
};
