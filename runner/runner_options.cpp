/*
 * Turns the argument list into one RunnerOptions in a single pass from left to right, then checks
 * the options against each other once all are known. The first problem ends the work: error is set
 * and the fields filled so far are returned with it, so a caller has to look at error before it
 * uses the rest.
 */
#include "runner_options.h"

namespace {

// Decimal digits only, 0 to 65535.
std::optional<quint16> parsePort(const QString &text)
{
    // Five digits at most keep the sum below 100000, so it cannot overflow. Leading zeros count:
    // "00080" is 80, "000080" is refused.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    uint port = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        port = port * 10 + static_cast<uint>(c.unicode() - '0');
    }
    // 65536 to 99999 get past the length check; without this the cast would wrap 65536 to port 0.
    if (port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

RunnerOptions RunnerOptions::parse(const QStringList &arguments)
{
    RunnerOptions options;
    // Starts after the program's name. An option with a value moves i on itself, so the value is
    // not read again as an option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--phone")) {
            options.edition = Edition::Phone;
#ifdef MIQVERA_TEST_SEAMS
        } else if (argument == QLatin1String("--automation")) {
            options.automation = true;
#endif
        } else if (argument == QLatin1String("--gallery")) {
            options.gallery = true;
        } else if (argument == QLatin1String("--screenshot")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--screenshot needs a file name");
                return options;
            }
            options.screenshotPath = arguments.at(++i);
        } else if (argument == QLatin1String("--background-task")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                options.error = QStringLiteral("--background-task needs the name of a task");
                return options;
            }
            options.backgroundTask = arguments.at(++i);
            // A plain word here is the task's argument, not a link; even an empty one is taken,
            // which differs from none given.
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--")))
                options.backgroundArgument = arguments.at(++i);
        } else if (argument == QLatin1String("--widget-dump")) {
            options.widgetDump = true;
        } else if (argument == QLatin1String("--host-port")) {
            // A missing value and an unreadable one both end as nullopt, so one check covers them.
            options.hostPort = i + 1 < arguments.size() ? parsePort(arguments.at(++i)) : std::nullopt;
            if (!options.hostPort) {
                options.error = QStringLiteral("--host-port needs a port from 0 to 65535");
                return options;
            }
        } else if (argument == QLatin1String("--host-exe")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                options.error = QStringLiteral("--host-exe needs the path of Miqvera.exe");
                return options;
            }
            options.hostExecutable = arguments.at(++i);
        } else if (!argument.startsWith(QLatin1String("--")) && options.link.isEmpty() && !argument.isEmpty()) {
            // A link the desktop opens the runner with (the sign-in return).
            options.link = argument;
        } else {
            // A second plain argument and an empty one end here too.
            options.error = QStringLiteral("unknown argument: ") + argument;
            return options;
        }
    }
    // Checked after the loop, since --host-exe may come after --host-port.
    if (options.hostPort && options.hostExecutable.isEmpty()) {
        // A host started by anyone else would not know the link's secret.
        options.error = QStringLiteral("--host-port needs --host-exe: the runner starts the host");
        return options;
    }
    if ((!options.backgroundTask.isEmpty() || options.widgetDump) &&
        (options.hostPort || !options.hostExecutable.isEmpty() || options.gallery || !options.screenshotPath.isEmpty() || !options.link.isEmpty() ||
         (!options.backgroundTask.isEmpty() && options.widgetDump))) {
        options.error = QStringLiteral("--background-task and --widget-dump run alone, without a window");
        return options;
    }
    // With --host-exe alone the port becomes 0; one given explicitly stays.
    if (!options.hostExecutable.isEmpty() && !options.hostPort)
        options.hostPort = 0;
    return options;
}
