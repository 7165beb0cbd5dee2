/*
 * Builds the command that starts this executable at sign-in, and writes, compares or deletes it as
 * a value below HKEY_CURRENT_USER. Writing and comparing both build the command anew from the
 * executable's path, so a value stored before the executable moved reads as off. The calls share
 * no state but the registry, and failures come back as Win32 codes.
 */
#include "launch_at_login.h"

#include <cwchar>
#include <vector>

namespace {

constexpr wchar_t kStartInTraySuffix[] = L" --start-in-tray";
// Paths past the classic limit are read into ever larger buffers up to the
// longest path Windows has.
constexpr DWORD kFirstCapacity = 260;
constexpr DWORD kLongestPathCapacity = 32768;

DWORD ReadModulePath(const LaunchAtLoginPlace &place, wchar_t *buffer, DWORD capacity)
{
    if (place.readModulePath)
        return place.readModulePath(buffer, capacity);
    return GetModuleFileNameW(nullptr, buffer, capacity);
}

// Closes the key on every path out.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

    HKEY *out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool IsAbsent(LONG error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

} // namespace

LaunchCommand LaunchAtLoginCommand(const LaunchAtLoginPlace &place)
{
    DWORD capacity = kFirstCapacity;
    std::vector<wchar_t> buffer(capacity, L'\0');
    DWORD length = ReadModulePath(place, buffer.data(), capacity);
    if (length == 0)
        return {static_cast<LONG>(GetLastError()), {}};
    // A length equal to the capacity means a cut path, since a whole one leaves room for its
    // terminator. The capacity doubles from 260 through 520 and 1040 up to 33280, the first step
    // past the limit; a path cut even there is an error.
    while (length >= capacity) {
        if (capacity >= kLongestPathCapacity)
            return {ERROR_FILENAME_EXCED_RANGE, {}};
        capacity *= 2;
        buffer.assign(capacity, L'\0');
        length = ReadModulePath(place, buffer.data(), capacity);
        if (length == 0)
            return {static_cast<LONG>(GetLastError()), {}};
    }
    std::wstring command = L"\"" + std::wstring(buffer.data(), length) + L"\"" + kStartInTraySuffix;
    // The two quotes and the 16-character suffix count too, so 260 leaves at most 242 characters
    // for the path.
    if (command.size() > kMaxLaunchCommandLength)
        return {ERROR_FILENAME_EXCED_RANGE, {}};
    return {ERROR_SUCCESS, std::move(command)};
}

LaunchAtLoginState IsLaunchAtLoginEnabled(const LaunchAtLoginPlace &place)
{
    DWORD size = 0;
    // Asks only for the size, in bytes with the terminator; a value of a type other than REG_SZ
    // comes back as an error.
    LONG error = RegGetValueW(HKEY_CURRENT_USER, place.runKey.c_str(), kLaunchAtLoginValueName, RRF_RT_REG_SZ,
                              nullptr, nullptr, &size);
    if (IsAbsent(error))
        return {ERROR_SUCCESS, false};
    if (error != ERROR_SUCCESS)
        return {error, false};
    if (size < sizeof(wchar_t) || size % sizeof(wchar_t) != 0)
        return {ERROR_INVALID_DATA, false};

    std::vector<wchar_t> value(size / sizeof(wchar_t), L'\0');
    error = RegGetValueW(HKEY_CURRENT_USER, place.runKey.c_str(), kLaunchAtLoginValueName, RRF_RT_REG_SZ, nullptr,
                         value.data(), &size);
    if (error != ERROR_SUCCESS)
        return {error, false};

    const LaunchCommand expected = LaunchAtLoginCommand(place);
    if (expected.error != ERROR_SUCCESS)
        return {expected.error, false};
    // Cut at the first terminator, which the reported size counts and the command's length does
    // not; with it the two would not match.
    const std::wstring_view stored(value.data(), wcsnlen(value.data(), value.size()));
    return {ERROR_SUCCESS, stored == expected.command};
}

LONG SetLaunchAtLogin(bool enabled, const LaunchAtLoginPlace &place)
{
    if (enabled) {
        // Built before the key is touched, so a failure here leaves the stored value as it was.
        const LaunchCommand launch = LaunchAtLoginCommand(place);
        if (launch.error != ERROR_SUCCESS)
            return launch.error;
        OpenKey key;
        const LONG created = RegCreateKeyExW(HKEY_CURRENT_USER, place.runKey.c_str(), 0, nullptr,
                                             REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.out(), nullptr);
        if (created != ERROR_SUCCESS)
            return created;
        // The size of a REG_SZ value includes its terminator: 40 characters make 82 bytes.
        const DWORD bytes = static_cast<DWORD>((launch.command.size() + 1) * sizeof(wchar_t));
        return RegSetValueExW(key.get(), kLaunchAtLoginValueName, 0, REG_SZ,
                              reinterpret_cast<const BYTE *>(launch.command.c_str()), bytes);
    }
    OpenKey key;
    // Opened, not created: switching off where there is no key leaves none behind.
    const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, place.runKey.c_str(), 0, KEY_SET_VALUE, key.out());
    if (IsAbsent(opened))
        return ERROR_SUCCESS;
    if (opened != ERROR_SUCCESS)
        return opened;
    const LONG deleted = RegDeleteValueW(key.get(), kLaunchAtLoginValueName);
    return deleted == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : deleted;
}
