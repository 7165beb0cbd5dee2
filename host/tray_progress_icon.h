#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "host_palette.h"
#include "win32_handles.h"

// The notification icon's picture: the time to the next prayer as a ring
// around the minutes left.

// What the icon shows; absent means the application's own icon.
struct TrayProgress {
    float progress = 0; // share of the prayer window gone, 0..1
    int minutes = -1;   // whole minutes left when under an hour, else -1 (a dot)
};

// High contrast, or no next prayer ahead: the application's icon. Otherwise
// the ring's share of the window from its start to the next prayer (0 when
// the start is unknown or still ahead) and the minutes left.
std::optional<TrayProgress> ChooseTrayProgress(int64_t nowMs, int64_t nextMs, int64_t windowStartMs,
                                               bool highContrast);

// How long until the minutes left next change, so the icon can be redrawn
// then; absent when no next prayer lies ahead.
std::optional<UINT> NextIconRefreshDelay(int64_t nowMs, int64_t nextMs);

// The ring in an icon of `size` pixels: pen width, inset of the circle's
// bounding square from each edge, and the circle's diameter.
struct TrayRingGeometry {
    float penWidth = 0;
    float inset = 0;
    float diameter = 0;
};
TrayRingGeometry TrayRingGeometryFor(int size);

// Colours on a light or a dark taskbar.
struct TrayIconColors {
    ArgbColor track;
    ArgbColor progress;
    ArgbColor digits;
    ArgbColor dot;
};
TrayIconColors TrayIconColorsFor(bool lightTaskbar);

// Draws the ring icon; null when the bitmap cannot be made.
UniqueIcon DrawTrayProgressIcon(int size, float progress, int minutes, bool lightTaskbar);
