#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <map>
#include <optional>

// The phone's background work as the application hands it to the system: the
// entries a home-screen widget host or a task scheduler may start by name,
// each with an optional argument (a widget's link, a task's input), answering
// whether it succeeded.
class BackgroundTasks {
public:
    using Entry = std::function<QCoro::Task<bool>(std::optional<QString> argument)>;

    virtual ~BackgroundTasks() = default;

    // A later entry under the same name replaces the earlier one.
    virtual void registerTask(const QString &name, Entry entry) = 0;
    // In name order.
    virtual QStringList names() const = 0;
    // Nothing when no entry has this name; else the entry's answer, false
    // when it failed with an exception.
    virtual QCoro::Task<std::optional<bool>> run(QString name, std::optional<QString> argument) = 0;
};

// This machine has no widget host or scheduler of its own: the entries are
// kept here and run when asked (the runner's --background-task).
class LocalBackgroundTasks : public BackgroundTasks {
public:
    void registerTask(const QString &name, Entry entry) override;
    QStringList names() const override;
    QCoro::Task<std::optional<bool>> run(QString name, std::optional<QString> argument) override;

private:
    std::map<QString, Entry> m_entries;
};
