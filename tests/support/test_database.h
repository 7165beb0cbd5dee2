#pragma once

#include "throwaway_postgres.h"

#include <string>
#include <vector>

// The backend's database for one test process. Under ctest the run shares
// one server (backend_test_database start, a fixture of the tests that ask
// for it, names its folder in the build folder's backend-test-database): the
// process works in a database of its own, copied from the migrated one there,
// so processes running side by side never meet. Without a shared server that
// answers, the process starts and migrates a server of its own. Either way
// the first call pays for it and later calls reuse it.
SqlConnection &testDatabase();

// Empties every table of the users' data (the accounts and every public
// table), as before a test.
void resetTestDatabase();

// The migrated database on the shared server that each process copies.
inline constexpr const char *kMigratedDatabase = "migrated";

// Where a value still stands: "schema.table.column" of each column, of every
// table of the users' data (the schemas public, auth and storage), that holds
// it in some row, anywhere in the column's text (so inside a JSON value or an
// array too). Empty when no row names it.
std::vector<std::string> columnsHolding(SqlConnection &database, const std::string &value);
