// Starts or stops the PostgreSQL server that a ctest run shares among the
// tests that use the backend's database (see test_database.h):
//   backend_test_database start FILE   a fresh server with the migrated
//                                      database; FILE names its folder
//   backend_test_database stop FILE    stops it and removes its folder
// A start first stops a server that an interrupted run left behind.

#include "backend_migrations.h"
#include "test_database.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

namespace {

std::filesystem::path folderNamedBy(const std::filesystem::path &file)
{
    std::ifstream in(file);
    std::string folder;
    std::getline(in, folder);
    return folder;
}

void stop(const std::filesystem::path &file)
{
    const std::filesystem::path folder = folderNamedBy(file);
    if (!folder.empty() && folder.filename().string().rfind("miqvera-pg-", 0) == 0)
        ThrowawayPostgres::stopAt(folder);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

void start(const std::filesystem::path &file)
{
    stop(file);
    ThrowawayPostgres server;
    {
        SqlConnection owner(server.connectionString());
        owner.must(std::string("create database ") + kMigratedDatabase);
    }
    {
        SqlConnection migrated(server.connectionString(kMigratedDatabase));
        applyBackendMigrations(migrated);
    }
    std::ofstream out(file);
    out << server.folder().string() << '\n';
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    server.keepRunning();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || (std::string(argv[1]) != "start" && std::string(argv[1]) != "stop")) {
        std::fprintf(stderr, "usage: %s start|stop FILE\n", argv[0]);
        return 2;
    }
    try {
        std::string(argv[1]) == "start" ? start(argv[2]) : stop(argv[2]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
