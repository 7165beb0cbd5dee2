#include "backend_migrations.h"
#include "checkout_path.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

void applyBackendMigrations(SqlConnection &database)
{
    const std::filesystem::path backend = checkoutPath(MIQVERA_BACKEND_DIR).toStdString();
    database.must(readFile(backend / "test_support" / "hosted_stand_in.sql"));
    std::vector<std::filesystem::path> migrations;
    for (const auto &entry : std::filesystem::directory_iterator(backend / "migrations")) {
        if (entry.path().extension() == ".sql")
            migrations.push_back(entry.path());
    }
    // A directory iterator promises no order. Paths compare as text, so "10_b.sql" would run
    // before "9_a.sql"; numbered names need equal width.
    std::sort(migrations.begin(), migrations.end());
    for (const auto &migration : migrations)
        database.must(readFile(migration));
}
