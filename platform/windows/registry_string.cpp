/*
 * Writes one fixed string value under the current user's registry hive: the key is created or
 * opened through an owning handle, then the value is set, and a failure of either step becomes a
 * false return.
 */
#include "windows/registry_string.h"

#include <windows.h>

namespace miqvera_windows {

namespace {

// Closes the key on every path out.
class KeyHandle {
public:
    KeyHandle() = default;
    ~KeyHandle()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    KeyHandle(const KeyHandle &) = delete;
    KeyHandle &operator=(const KeyHandle &) = delete;

    HKEY *out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

bool setRegistryString() noexcept
{
    KeyHandle key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kToastBrandingKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                        nullptr, key.out(), nullptr) != ERROR_SUCCESS)
        return false;
    // The data with its terminating zero, in bytes.
    constexpr DWORD size = sizeof(kToastBrandingData);
    // Eight digits and the terminator are nine wchar_t of two bytes each, 9 * 2 = 18.
    static_assert(size == 18);
    return RegSetValueExW(key.get(), kToastBrandingValueName, 0, REG_SZ,
                          reinterpret_cast<const BYTE *>(kToastBrandingData), size) == ERROR_SUCCESS;
}

} // namespace miqvera_windows
