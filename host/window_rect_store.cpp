#include "window_rect_store.h"

#include "window_geometry.h"

namespace {
constexpr wchar_t kWindowRectValue[] = L"WindowRect";
}

std::optional<RECT> ReadSavedWindowRect(const std::wstring &settingsKey)
{
    uint8_t bytes[16] = {};
    DWORD size = sizeof(bytes);
    // A longer value fails with ERROR_MORE_DATA, a shorter one is caught by
    // the size check: only exactly 16 bytes are a rectangle.
    if (RegGetValueW(HKEY_CURRENT_USER, settingsKey.c_str(), kWindowRectValue, RRF_RT_REG_BINARY, nullptr, bytes,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return DecodeWindowRect(std::span<const uint8_t>(bytes, size));
}

void SaveWindowRect(HWND window, const std::wstring &settingsKey)
{
    if (!window || !IsWindowVisible(window) || IsIconic(window) || IsZoomed(window))
        return;
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return;
    const auto bytes = EncodeWindowRect(rect);
    RegSetKeyValueW(HKEY_CURRENT_USER, settingsKey.c_str(), kWindowRectValue, REG_BINARY, bytes.data(),
                    static_cast<DWORD>(bytes.size()));
}
