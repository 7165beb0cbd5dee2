#include "runner_options.h"

RunnerOptions RunnerOptions::parse(const QStringList &arguments)
{
    RunnerOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--phone")) {
            options.edition = app::Edition::Phone;
        } else if (argument == QLatin1String("--screenshot")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--screenshot needs a file name");
                return options;
            }
            options.screenshotPath = arguments.at(++i);
        } else {
            options.error = QStringLiteral("unknown argument: ") + argument;
            return options;
        }
    }
    return options;
}
