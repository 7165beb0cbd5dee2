#ifdef _WIN32

#include "windows_dpapi.h"

#include <windows.h>

#include <dpapi.h>

namespace {

std::optional<DpapiBytes> run(const DpapiBytes &data, const DpapiBytes &entropy, bool protect)
{
    if (data.empty())
        return std::nullopt;
    // The API takes non-const pointers; copies keep the callers' bytes intact.
    DpapiBytes input = data;
    DpapiBytes mixed = entropy.empty() ? DpapiBytes(1, 0) : entropy;
    DATA_BLOB inputBlob{DWORD(input.size()), input.data()};
    DATA_BLOB entropyBlob{DWORD(entropy.size()), mixed.data()};
    DATA_BLOB output{0, nullptr};
    const BOOL ok = protect ? CryptProtectData(&inputBlob, nullptr, &entropyBlob, nullptr, nullptr,
                                               CRYPTPROTECT_UI_FORBIDDEN, &output)
                            : CryptUnprotectData(&inputBlob, nullptr, &entropyBlob, nullptr, nullptr,
                                                 CRYPTPROTECT_UI_FORBIDDEN, &output);
    if (!ok)
        return std::nullopt;
    DpapiBytes result(output.pbData, output.pbData + output.cbData);
    SecureZeroMemory(input.data(), input.size());
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return result;
}

} // namespace

std::optional<DpapiBytes> dpapiProtect(const DpapiBytes &data, const DpapiBytes &entropy)
{
    return run(data, entropy, true);
}

std::optional<DpapiBytes> dpapiUnprotect(const DpapiBytes &data, const DpapiBytes &entropy)
{
    return run(data, entropy, false);
}

#endif
