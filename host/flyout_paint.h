#pragma once

#include <windows.h>

#include <cstdint>

#include "display_map.h"
#include "flyout_layout.h"
#include "host_palette.h"
#include "win32_handles.h"

// The flyout's picture and its two owner-drawn buttons, drawn into any device
// context so the window and the preview tool share them.

// The eight fonts, made at the flyout's DPI each time it opens.
struct FlyoutFonts {
    UniqueFont eyebrow;
    UniqueFont countdown;
    UniqueFont row;
    UniqueFont rowStrong; // also the open button's label
    UniqueFont badge;
    UniqueFont subtitle;  // also the quit button's label
    UniqueFont footer;
    UniqueFont arabic;
};
FlyoutFonts CreateFlyoutFonts(UINT dpi);

// The buttons' labels, and their places for the labels' widths in the
// flyout's fonts.
inline constexpr wchar_t kFlyoutOpenLabel[] = L"Open Miqvera  \u2197";
inline constexpr wchar_t kFlyoutQuitLabel[] = L"Quit";
FlyoutButtonPlaces FlyoutButtonsFor(const FlyoutFonts &fonts, UINT dpi);

struct FlyoutPaintInput {
    const DisplayMap &data;
    int64_t nowMs;
    const HostPalette &palette;
    UINT dpi;
    const FlyoutFonts &fonts;
};

// Everything but the buttons, over the whole client area; false, with
// nothing drawn, when GDI+ is not running. The buttons likewise draw nothing
// then.
bool PaintFlyoutPicture(HDC dc, SIZE client, const FlyoutPaintInput &input);

struct FlyoutButtonLook {
    int id;           // flyout::kOpenButtonId or flyout::kQuitButtonId
    bool pressed;
    bool focusShown;  // keyboard focus with its cue visible
};
void PaintFlyoutButton(HDC dc, const RECT &item, const FlyoutButtonLook &look, const HostPalette &palette,
                       const FlyoutFonts &fonts, UINT dpi);
