/*
 * Sets up a private PostgreSQL cluster by running its command-line programs as child processes,
 * and talks to it through libpq. The constructor makes a folder, initialises the cluster in it and
 * starts the server; the data, the log and the Unix socket all live there, so the folder's path is
 * enough to connect to the server or to stop it, even from another process. Program failures and
 * refused connections surface as exceptions, while a statement refused in exec comes back as a
 * value.
 */
#include "throwaway_postgres.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char **environ;

namespace {

const std::string kBin = MIQVERA_POSTGRES_BINDIR;

bool runsAsRoot() { return geteuid() == 0; }

} // namespace

ThrowawayPostgres::ThrowawayPostgres()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "miqvera-pg-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path only after this call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the database folder");
    m_folder = pattern;
    // mkdtemp leaves the folder open to its owner alone, so under root initdb, run as postgres,
    // could not write there without the change of owner.
    if (runsAsRoot()) {
        const passwd *owner = getpwnam("postgres");
        if (!owner || chown(m_folder.c_str(), owner->pw_uid, owner->pw_gid) != 0)
            throw std::runtime_error("the database folder cannot be given to the user postgres");
    }
    const std::string data = (m_folder / "data").string();
    run(m_folder, {kBin + "/initdb", "-D", data, "-A", "trust", "-U", "postgres", "--no-sync", "-E", "UTF8", "--locale=C"});
    // -w holds pg_ctl until the server accepts connections, so a caller can connect as soon as the
    // constructor returns. The -o text is split at spaces into server options.
    run(m_folder, {kBin + "/pg_ctl", "-D", data, "-l", (m_folder / "log").string(), "-w", "-o",
         "-k " + m_folder.string() + " -c listen_addresses='' -c fsync=off -c synchronous_commit=off"
         " -c full_page_writes=off -c TimeZone=UTC",
         "start"});
    m_started = true;
}

ThrowawayPostgres::~ThrowawayPostgres()
{
    if (m_kept)
        return;
    if (m_started) {
        stopAt(m_folder);
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ThrowawayPostgres::stopAt(const std::filesystem::path &folder)
{
    std::error_code ignored;
    // The server keeps postmaster.pid while it runs, so without the file there is nothing to stop
    // and only the folder is removed.
    if (std::filesystem::exists(folder / "data" / "postmaster.pid", ignored)) {
        // The destructor comes through here, and an exception leaving it would end the process.
        try {
            run(folder, {kBin + "/pg_ctl", "-D", (folder / "data").string(), "-m", "immediate", "-w", "stop"});
        } catch (const std::exception &) {
            // The folder goes anyway; a server left behind dies with its files.
        }
    }
    std::filesystem::remove_all(folder, ignored);
}

std::string ThrowawayPostgres::connectionString(const std::string &database) const
{
    return connectionStringAt(m_folder, database);
}

std::string ThrowawayPostgres::connectionStringAt(const std::filesystem::path &folder, const std::string &database)
{
    // libpq takes a host that starts with a slash as the folder of a Unix socket, not as a network
    // name.
    return "host=" + folder.string() + " user=postgres dbname=" + database;
}

void ThrowawayPostgres::run(const std::filesystem::path &folder, const std::vector<std::string> &arguments)
{
    std::vector<std::string> command;
    if (runsAsRoot())
        command = {"runuser", "-u", "postgres", "--"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // argv points into command's strings, so command must not change from here until the spawn.
    std::vector<char *> argv;
    for (std::string &argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // posix_spawnp returns an error number rather than -1, and waitpid runs only if a child was
    // started.
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        // Only the server writes this log, so when initdb fails it does not exist yet and the
        // message carries just the program's name.
        std::ifstream log(folder / "log");
        std::ostringstream text;
        text << log.rdbuf();
        throw std::runtime_error("failed: " + arguments.front() + "\n" + text.str());
    }
}

SqlConnection::SqlConnection(const std::string &connectionString)
    : m_connection(PQconnectdb(connectionString.c_str()), PQfinish)
{
    // PQconnectdb hands back an object even for a failed connection; m_connection already owns it,
    // so the throw still frees it.
    if (PQstatus(m_connection.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(m_connection.get()));
    PQsetNoticeProcessor(m_connection.get(), [](void *, const char *) {}, nullptr);
}

SqlOutcome SqlConnection::exec(const std::string &sql, const std::vector<std::optional<std::string>> &parameters)
{
    std::vector<const char *> values;
    for (const auto &parameter : parameters)
        values.push_back(parameter ? parameter->c_str() : nullptr);
    // PQexecParams accepts a single statement per call; the null types leave the server to infer
    // each parameter's, and the final 0 asks for text results.
    std::unique_ptr<PGresult, void (*)(PGresult *)> result(
        PQexecParams(m_connection.get(), sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                     nullptr, nullptr, 0),
        PQclear);
    SqlOutcome outcome;
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const char *state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
        const char *message = PQresultErrorField(result.get(), PG_DIAG_MESSAGE_PRIMARY);
        // sqlState must not stay empty here, since ok() reads an empty one as success; errors
        // raised by libpq itself, such as a lost connection, carry no code.
        outcome.sqlState = state ? state : "?????";
        outcome.message = message ? message : PQerrorMessage(m_connection.get());
        return outcome;
    }
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        std::vector<std::optional<std::string>> cells;
        for (int column = 0; column < PQnfields(result.get()); ++column) {
            if (PQgetisnull(result.get(), row, column))
                cells.emplace_back(std::nullopt);
            else
                cells.emplace_back(PQgetvalue(result.get(), row, column));
        }
        outcome.rows.push_back(std::move(cells));
    }
    const char *affected = PQcmdTuples(result.get());
    // PQcmdTuples gives "3" for an update of three rows but an empty string for a CREATE TABLE,
    // which counts as 0.
    outcome.affected = affected && *affected ? std::strtol(affected, nullptr, 10) : 0;
    return outcome;
}

void SqlConnection::must(const std::string &sql)
{
    // Unlike exec, PQexec takes several statements separated by semicolons, stops at the first
    // that fails and returns the last result.
    std::unique_ptr<PGresult, void (*)(PGresult *)> result(PQexec(m_connection.get(), sql.c_str()), PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw std::runtime_error(std::string("statement refused: ") + PQerrorMessage(m_connection.get()));
}
