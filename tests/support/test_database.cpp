/*
 * Gives the test process one migrated Postgres database, opened on first use and shared by the
 * calls after it. It is cloned from a template on the run's shared server when that can be
 * reached, and otherwise built on a server of its own. Tests empty it between cases with
 * resetTestDatabase and can search its columns for a leftover value.
 */
#include "test_database.h"

#include "backend_migrations.h"
#include "checkout_path.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

// The folder of the run's shared server, as its file names it, or empty.
std::filesystem::path sharedServerFolder()
{
    // A file that cannot be opened leaves the string empty, which sends the constructor to its own
    // server.
    std::ifstream in(checkoutPath(MIQVERA_TEST_DATABASE_FILE).toStdString());
    std::string folder;
    std::getline(in, folder);
    return folder;
}

class ProcessDatabase {
public:
    ProcessDatabase()
    {
        const std::filesystem::path shared = sharedServerFolder();
        if (!shared.empty()) {
            try {
                std::random_device entropy;
                // The process id keeps parallel test processes apart, and the random part avoids a
                // database left by an earlier process with the same id. The result, such as
                // test_4711_83042, needs no quoting in SQL.
                m_name = "test_" + std::to_string(getpid()) + "_" + std::to_string(entropy() % 1000000);
                m_server = std::make_unique<SqlConnection>(ThrowawayPostgres::connectionStringAt(shared, "postgres"));
                // The template already holds the migrations, so this path does not apply them
                // again.
                m_server->must("create database " + m_name + " template " + kMigratedDatabase + " strategy file_copy");
                m_connection = std::make_unique<SqlConnection>(ThrowawayPostgres::connectionStringAt(shared, m_name));
                return;
            } catch (const std::exception &) {
                // A file that an interrupted run left behind: no server answers it.
                m_server.reset();
            }
        }
        // Reached without a shared server or after any failure above. This server starts without
        // the template, so the migrations run here.
        m_ownServer = std::make_unique<ThrowawayPostgres>();
        m_connection = std::make_unique<SqlConnection>(m_ownServer->connectionString());
        applyBackendMigrations(*m_connection);
    }
    ~ProcessDatabase()
    {
        // The own session is closed before the drop, and force ends any others still on the
        // database, which would block it.
        m_connection.reset();
        if (m_server)
            m_server->exec("drop database if exists " + m_name + " with (force)");
    }

    SqlConnection &connection() { return *m_connection; }

private:
    // Declared before the connection and so destroyed after it, even when a migration throws in
    // the constructor.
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
    // The table list is built from the catalogue, so new public tables are covered without an edit
    // here. One truncate names them all, and auth.users is added by hand because it lies outside
    // that schema.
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

std::vector<std::string> columnsHolding(SqlConnection &database, const std::string &value)
{
    const SqlOutcome columns = database.exec(
        "select format('%I.%I', c.table_schema, c.table_name), format('%I', c.column_name), "
        "c.table_schema || '.' || c.table_name || '.' || c.column_name "
        "from information_schema.columns c join information_schema.tables t "
        "on t.table_schema = c.table_schema and t.table_name = c.table_name "
        "where t.table_type = 'BASE TABLE' and c.table_schema in ('public', 'auth', 'storage') "
        "order by 3");
    // An empty list counts as a failure; otherwise a search that looked nowhere would pass for a
    // value found nowhere.
    if (!columns.ok() || columns.rows.empty())
        throw std::runtime_error("cannot list the tables' columns: " + columns.message);
    std::vector<std::string> holding;
    for (const auto &column : columns.rows) {
        // Each column is compared as text, so the value is also found inside longer strings and
        // JSON. Nulls do not match. The first two fields are quoted identifiers for the query, the
        // third is the plain name to report.
        const SqlOutcome found = database.exec("select exists (select 1 from " + *column[0] + " where strpos("
                                                   + *column[1] + "::text, $1) > 0)",
                                               {value});
        if (!found.ok())
            throw std::runtime_error(*column[2] + ": " + found.message);
        if (found.value() == "t")
            holding.push_back(*column[2]);
    }
    return holding;
}
