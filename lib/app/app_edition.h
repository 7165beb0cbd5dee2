#pragma once

#include <QUrl>

namespace app {

// The desktop edition is the Windows user interface (here run by the Linux
// runner); the phone edition carries the phone paths.
enum class Edition { Desktop, Phone };

Edition currentEdition();
void setCurrentEdition(Edition edition);

// The paths the Parts call "running on Windows" belong to the desktop edition.
inline bool isDesktopEdition() { return currentEdition() == Edition::Desktop; }

// The root view of an edition.
QUrl rootUrl(Edition edition);

} // namespace app
