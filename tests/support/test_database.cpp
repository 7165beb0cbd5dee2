#include "test_database.h"

#include "backend_migrations.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>

namespace {

// The folder of the shared server, as its file names it, or empty.
std::filesystem::path sharedServerFolder()
{
    const char *file = std::getenv(kSharedTestDatabaseVariable);
    if (!file || !*file)
        return {};
    std::ifstream in(file);
    std::string folder;
    std::getline(in, folder);
    return folder;
}

class ProcessDatabase {
public:
    ProcessDatabase()
    {
        const std::filesystem::path shared = sharedServerFolder();
        if (shared.empty()) {
            m_ownServer = std::make_unique<ThrowawayPostgres>();
            m_connection = std::make_unique<SqlConnection>(m_ownServer->connectionString());
            applyBackendMigrations(*m_connection);
            return;
        }
        std::random_device entropy;
        m_name = "test_" + std::to_string(getpid()) + "_" + std::to_string(entropy() % 1000000);
        m_server = std::make_unique<SqlConnection>(ThrowawayPostgres::connectionStringAt(shared, "postgres"));
        m_server->must("create database " + m_name + " template " + kMigratedDatabase + " strategy file_copy");
        m_connection = std::make_unique<SqlConnection>(ThrowawayPostgres::connectionStringAt(shared, m_name));
    }
    ~ProcessDatabase()
    {
        m_connection.reset();
        if (m_server)
            m_server->exec("drop database if exists " + m_name + " with (force)");
    }

    SqlConnection &connection() { return *m_connection; }

private:
    std::unique_ptr<ThrowawayPostgres> m_ownServer;
    std::unique_ptr<SqlConnection> m_server;
    std::string m_name;
    std::unique_ptr<SqlConnection> m_connection;
};

} // namespace

SqlConnection &testDatabase()
{
    static ProcessDatabase database;
    return database.connection();
}

void resetTestDatabase()
{
    testDatabase().must(R"sql(
        do $$
        begin
          execute (select 'truncate auth.users, ' || string_agg(format('public.%I', tablename), ', ')
                          || ' restart identity cascade'
                   from pg_tables where schemaname = 'public');
        end
        $$;
    )sql");
}
