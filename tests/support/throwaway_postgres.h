#pragma once

#include <libpq-fe.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A PostgreSQL server of the test run's own: a fresh cluster in a temporary
// folder that listens only on a Unix socket there (no port to collide with),
// stopped and removed when the object goes (unless kept running for other
// processes). The server refuses to run as root, so under root the cluster
// belongs to the "postgres" user and its programs run as that user.
class ThrowawayPostgres {
public:
    ThrowawayPostgres();
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres &) = delete;
    ThrowawayPostgres &operator=(const ThrowawayPostgres &) = delete;

    // libpq connection string of the superuser "postgres" on the socket.
    std::string connectionString(const std::string &database = "postgres") const;
    static std::string connectionStringAt(const std::filesystem::path &folder, const std::string &database);
    const std::filesystem::path &folder() const { return m_folder; }

    // Leaves the server and its folder when this object goes: another
    // process stops it with stopAt().
    void keepRunning() { m_kept = true; }
    // Stops the server kept in the folder, if it still runs, and removes the folder.
    static void stopAt(const std::filesystem::path &folder);

private:
    static void run(const std::filesystem::path &folder, const std::vector<std::string> &arguments);

    std::filesystem::path m_folder;
    bool m_started = false;
    bool m_kept = false;
};

// One statement's outcome: its rows as text (null as nullopt), the rows an
// insert, update or delete reached, or the server's refusal.
struct SqlOutcome {
    std::vector<std::vector<std::optional<std::string>>> rows;
    long affected = 0;
    std::string sqlState;
    std::string message;

    bool ok() const { return sqlState.empty(); }
    // The first column of the first row; empty when there is none.
    std::string value() const { return rows.empty() || rows[0].empty() || !rows[0][0] ? std::string() : *rows[0][0]; }
};

// A libpq connection that answers each statement as an SqlOutcome.
class SqlConnection {
public:
    explicit SqlConnection(const std::string &connectionString);
    // Runs one statement with text parameters ($1, $2, ...).
    SqlOutcome exec(const std::string &sql, const std::vector<std::optional<std::string>> &parameters = {});
    // Runs statements that must succeed (a migration, a seed); throws otherwise.
    void must(const std::string &sql);

private:
    std::unique_ptr<PGconn, void (*)(PGconn *)> m_connection;
};
