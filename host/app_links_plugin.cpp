/*
 * Carries a command line from one process into another with WM_COPYDATA and on to the
 * application's method channel. ForwardCommandLine is the sending side. On the receiving side a
 * top-level message hook calls the plugin, which has ReadForwardedCommandLine check and convert
 * the data before it invokes the channel method. The send is synchronous, so the plugin's TRUE or
 * FALSE comes back as the sender's result.
 */
#include "app_links_plugin.h"

#include <memory>

#include "engine/method_channel.h"
#include "plugin_registrar.h"
#include "text_conversion.h"

namespace {

// How long a second instance waits for the running one to take its command
// line; a hung first instance must not keep the second one alive.
constexpr UINT kForwardTimeoutMs = 5000;

class AppLinksPlugin final : public Plugin {
public:
    explicit AppLinksPlugin(PluginRegistrar &registrar) : m_channel(registrar.messenger(), kAppLinksChannel) {}

    // An empty result leaves the message to other handlers, while FALSE claims it but tells the
    // sender that its text was refused.
    std::optional<LRESULT> HandleTopLevelMessage(UINT message, LPARAM lparam)
    {
        if (message != WM_COPYDATA || lparam == 0)
            return std::nullopt;
        const auto &data = *reinterpret_cast<const COPYDATASTRUCT *>(lparam);
        if (data.dwData != kForwardedCommandLineTag)
            return std::nullopt;
        auto commandLine = ReadForwardedCommandLine(data);
        if (!commandLine)
            return FALSE;
        m_channel.invokeMethod(kForwardedCommandLineMethod, engine::EncodableValue(std::move(*commandLine)));
        return TRUE;
    }

private:
    engine::MethodChannel m_channel;
};

} // namespace

bool ForwardCommandLine(HWND runningMainWindow, std::wstring_view commandLine)
{
    if (commandLine.size() > kMaxForwardedCommandLineUnits)
        return false;
    COPYDATASTRUCT data{};
    data.dwData = kForwardedCommandLineTag;
    // Counts bytes without a terminator: 10 units give 20. The length check above keeps the
    // product far below the DWORD limit.
    data.cbData = static_cast<DWORD>(commandLine.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t *>(commandLine.data());
    DWORD_PTR answer = FALSE;
    const LRESULT sent = SendMessageTimeoutW(runningMainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                             SMTO_ABORTIFHUNG, kForwardTimeoutMs, &answer);
    // A nonzero `sent` only means that the window answered; `answer` tells taken from refused.
    return sent != 0 && answer == TRUE;
}

std::optional<std::string> ReadForwardedCommandLine(const COPYDATASTRUCT &data)
{
    if (data.dwData != kForwardedCommandLineTag || data.cbData == 0 || data.lpData == nullptr ||
        data.cbData % sizeof(wchar_t) != 0 || data.cbData / sizeof(wchar_t) > kMaxForwardedCommandLineUnits)
        return std::nullopt;
    // Copied out of the sender's buffer and terminated: the text is read as a
    // whole string, never in place.
    const std::wstring text(static_cast<const wchar_t *>(data.lpData), data.cbData / sizeof(wchar_t));
    // The conversion below stops at the first zero unit, so such a text would be passed on cut
    // short.
    if (text.find(L'\0') != std::wstring::npos)
        return std::nullopt;
    std::string utf8 = Utf16ToUtf8(text.c_str());
    if (utf8.empty())
        return std::nullopt;
    return utf8;
}

void RegisterAppLinksPlugin(PluginRegistrar &registrar)
{
    auto plugin = std::make_unique<AppLinksPlugin>(registrar);
    // Taken before the move below empties `plugin`; the object keeps its address, and the hook
    // needs it alive whenever it runs.
    AppLinksPlugin *hooked = plugin.get();
    registrar.AddTopLevelMessageHook(
        [hooked](HWND, UINT message, WPARAM, LPARAM lparam) { return hooked->HandleTopLevelMessage(message, lparam); });
    registrar.Register(kAppLinksPluginName, std::move(plugin));
}
