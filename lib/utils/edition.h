#pragma once

// The desktop edition is the Windows user interface (here run by the Linux
// runner); the phone edition carries the phone paths.
enum class Edition { Desktop, Phone };

Edition currentEdition();
void setCurrentEdition(Edition edition);

// Services that behave differently on Windows (calendar busy time for the
// reminders, the permission rules) take their Windows behaviour in the
// desktop edition.
inline bool isDesktopEdition() { return currentEdition() == Edition::Desktop; }
