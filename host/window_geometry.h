#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// Pure geometry of the main window, computed here and applied by the window,
// so the rules are testable without moving windows.

struct DipPoint {
    int x = 0;
    int y = 0;
};

struct DipSize {
    int width = 0;
    int height = 0;
};

// The minimum of the main window, and the part of a saved rectangle that must
// stay reachable for it to be restored.
inline constexpr DipSize kMainWindowMinimumSize{940, 700};
inline constexpr int kMinimumRestoredExtentPx = 300;
inline constexpr int kTitleStripHeightDip = 32;
inline constexpr int kMinimumVisibleTitleWidthDip = 100;

// Outer rectangle of a window created at a dip origin and size on a monitor of
// the given DPI; each product is truncated toward zero.
RECT ScaledWindowRect(DipPoint origin, DipSize size, UINT dpi);

// Minimum tracking size in pixels at the window's DPI.
POINT MinimumTrackSize(UINT dpi);

// The saved rectangle's title strip: its top edge, 32 dip high.
RECT TitleStrip(const RECT &saved, UINT dpi);

// The work area of the monitor a title strip lies on; absent when it lies on
// none.
using WorkAreaLookup = std::function<std::optional<RECT>(const RECT &titleStrip)>;

// The rectangle to restore from a saved one, or nothing when it may not be
// restored. Its width and height are first bounded by the virtual screen's
// (the registry value may hold anything, and a window larger than every
// monitor together is never useful); then both sides must be at least 300
// pixels, and the title strip must lie on a monitor with its full height and
// at least 100 dip of its width inside that monitor's work area.
std::optional<RECT> RestorableWindowRect(const RECT &saved, UINT dpi, SIZE virtualScreen,
                                         const WorkAreaLookup &workAreaOf);

// The registry form of a window rectangle: left, top, right, bottom as 32-bit
// little-endian signed values.
std::array<uint8_t, 16> EncodeWindowRect(const RECT &rect);
std::optional<RECT> DecodeWindowRect(std::span<const uint8_t> bytes);
