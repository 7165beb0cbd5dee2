#include "desktop_environment.h"

#include <dwmapi.h>
#include <shellscalingapi.h>

namespace {

class SystemEnvironment final : public DesktopEnvironment {
public:
    UINT MonitorDpi(HMONITOR monitor) override
    {
        UINT dpiX = USER_DEFAULT_SCREEN_DPI;
        UINT dpiY = USER_DEFAULT_SCREEN_DPI;
        if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
            return USER_DEFAULT_SCREEN_DPI;
        return dpiX;
    }

    UINT WindowDpi(HWND window) override
    {
        const UINT dpi = GetDpiForWindow(window);
        // 0 only for an invalid handle; 96 keeps the arithmetic meaningful.
        return dpi == 0 ? USER_DEFAULT_SCREEN_DPI : dpi;
    }

    std::optional<DWORD> AppsUseLightTheme() override
    {
        DWORD value = 0;
        DWORD size = sizeof(value);
        const LSTATUS status =
            RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                         L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        return value;
    }

    void SetWindowAttribute(HWND window, DWORD attribute, DWORD value) override
    {
        DwmSetWindowAttribute(window, attribute, &value, sizeof(value));
    }
};

} // namespace

DesktopEnvironment &SystemDesktopEnvironment()
{
    static SystemEnvironment environment;
    return environment;
}
