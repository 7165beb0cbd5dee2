#pragma once

#include <QUrl>

#include "utils/edition.h"

namespace app {

// The root view of an edition.
QUrl rootUrl(Edition edition);

} // namespace app
