/*
 * Holds the process-wide edition, Desktop until set otherwise, without locking.
 */
#include "utils/edition.h"

namespace {
Edition g_edition = Edition::Desktop;
}

Edition currentEdition() { return g_edition; }
void setCurrentEdition(Edition edition) { g_edition = edition; }
