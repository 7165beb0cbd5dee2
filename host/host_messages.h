#pragma once

#include <windows.h>

// The host's private window messages. Other processes and the shell post some
// of them (a second instance posts kShowMainWindowMessage), so the values are
// fixed.
inline constexpr UINT kTrayIconMessage = WM_APP + 41;
inline constexpr UINT kQuitMessage = WM_APP + 42;
inline constexpr UINT kShowMainWindowMessage = WM_APP + 43;
inline constexpr UINT kApplyThemeMessage = WM_APP + 44;
inline constexpr UINT kOpenPreferencesMessage = WM_APP + 45;
