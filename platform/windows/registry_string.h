#pragma once

namespace miqvera_windows {

// The registry key of the application user-model id the host declares, and
// the value that paints the icon's background in its toasts opaque white.
inline constexpr wchar_t kToastBrandingKey[] = L"SOFTWARE\\Classes\\AppUserModelId\\com.yarrowbyte.miqvera";
inline constexpr wchar_t kToastBrandingValueName[] = L"IconBackgroundColor";
inline constexpr wchar_t kToastBrandingData[] = L"FFFFFFFF";

// Creates the current user's key when missing and sets the value to
// "FFFFFFFF" (REG_SZ, 18 bytes with its terminator). True on success; false
// when the key cannot be opened or the value cannot be set, leaving the value
// as it was. Never throws.
bool setRegistryString() noexcept;

} // namespace miqvera_windows
