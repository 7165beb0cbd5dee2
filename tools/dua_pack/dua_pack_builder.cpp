// dua_pack_builder <data folder> <schema.sql> <pack.sqlite> <licence copy>
// Writes the shipped du'a pack and puts the data's licence beside it.
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>

#include "dua_pack_source.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: dua_pack_builder <data folder> <schema.sql> <pack.sqlite> <licence copy>\n");
        return 2;
    }
    try {
        buildDuaPack(args[1], args[2], args[3]);
        // An asset that anyone installing the application may read.
        QFile::setPermissions(args[3], QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther);
        QFile::remove(args[4]);
        if (!QFile::copy(args[1] + QLatin1String("/LICENSE"), args[4]))
            throw std::runtime_error("cannot copy the licence");
    } catch (const std::exception &error) {
        std::fprintf(stderr, "dua_pack_builder: %s\n", error.what());
        QFile::remove(args[3]);
        return 1;
    }
    return 0;
}
