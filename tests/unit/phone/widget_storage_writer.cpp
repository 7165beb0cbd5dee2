// Writes "TAG-ROUND" under each of KEYS keys, ROUNDS times over, into the
// widget storage of FOLDER; exits 1 with the error on the first failure.
// With STAMP_STEP, each round's keys are written together under the stamp
// "as_of" = ROUND * STAMP_STEP + 1, as "TAG-STAMP", unless a newer stamp is
// stored.
#include <QCoreApplication>

#include <cstdio>
#include <exception>

#include "data/services/widgets/local_widget_storage.h"

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5 && arguments.size() != 6) {
        std::fprintf(stderr, "usage: widget_storage_writer FOLDER TAG KEYS ROUNDS [STAMP_STEP]\n");
        return 2;
    }
    try {
        LocalWidgetStorage storage(arguments.at(1));
        const int keys = arguments.at(3).toInt();
        const int rounds = arguments.at(4).toInt();
        const int stampStep = arguments.size() == 6 ? arguments.at(5).toInt() : 0;
        for (int round = 0; round < rounds; ++round) {
            if (stampStep > 0) {
                const qint64 stamp = qint64(round) * stampStep + 1;
                QList<std::pair<QString, QVariant>> values;
                for (int key = 0; key < keys; ++key)
                    values.append({QStringLiteral("key_%1").arg(key), QStringLiteral("%1-%2").arg(arguments.at(2)).arg(stamp)});
                storage.writeUnlessNewer(values, QStringLiteral("as_of"), stamp);
                continue;
            }
            for (int key = 0; key < keys; ++key)
                storage.write(QStringLiteral("key_%1").arg(key), QStringLiteral("%1-%2").arg(arguments.at(2)).arg(round));
            storage.logRedraw(arguments.at(2), QDateTime::currentDateTimeUtc());
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
