#pragma once

#include "throwaway_postgres.h"

// Applies the hosted project's stand-in and then backend/migrations/ in the
// order of their names, as a maker applies them to a project.
void applyBackendMigrations(SqlConnection &database);
