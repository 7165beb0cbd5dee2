/*
 * Keeps the entries in a map ordered by name and runs one on request, awaiting its answer and
 * turning an exception into a logged false.
 */
#include "data/services/phone/background_tasks.h"

#include <exception>

#include "utils/debug_print.h"
#include "utils/crash_reporter.h"

void LocalBackgroundTasks::registerTask(const QString &name, Entry entry) { m_entries[name] = std::move(entry); }

QStringList LocalBackgroundTasks::names() const
{
    QStringList result;
    for (const auto &[name, entry] : m_entries)
        result << name;
    return result;
}

QCoro::Task<std::optional<bool>> LocalBackgroundTasks::run(QString name, std::optional<QString> argument)
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end())
        co_return std::nullopt;
    // A copy: the entry may register others while it runs.
    const Entry entry = found->second;
    try {
        // Awaited inside the try, so a failure after the entry has suspended is caught too, not
        // just one thrown by the call itself.
        const bool answer = co_await entry(std::move(argument));
        co_return answer;
    } catch (...) {
        debugPrint(QStringLiteral("Background task %1 failed: %2")
                       .arg(name, describeException(std::current_exception())));
    }
    co_return false;
}
