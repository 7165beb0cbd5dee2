// city_table_builder <cities.json> <countries.json> <states.json> <cities.bin>
// Writes the compact city table of the JSON city and state lists.
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <exception>

#include "data/services/geo/city_table_file.h"
#include "data/services/geo/geo_list_loader.h"
#include "data/services/geo/geo_tables.h"

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: city_table_builder <cities.json> <countries.json> <states.json> <cities.bin>\n");
        return 2;
    }
    try {
        const auto tables = loadGeoTables(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                          QString::fromLocal8Bit(argv[3]));
        // Written whole or not at all: a table cut short would fail every lookup.
        QSaveFile table(QString::fromLocal8Bit(argv[4]));
        if (!table.open(QIODevice::WriteOnly))
            throw GeoListError("cannot write " + table.errorString().toStdString());
        CityTableFile::write(*tables, table);
        if (!table.commit())
            throw GeoListError("cannot write " + table.errorString().toStdString());
        // An asset that anyone installing the application may read.
        QFile::setPermissions(table.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "city_table_builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
