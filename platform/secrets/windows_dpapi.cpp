/*
 * Encrypts and decrypts byte strings with the Windows data protection API. Both dpapi calls go
 * through run(), which differs between them only in the API function chosen; its working copies
 * and the API's output are wiped when it returns.
 */
#ifdef _WIN32

#include "windows_dpapi.h"

#include <windows.h>

#include <dpapi.h>

namespace {

// The API's own buffer: wiped and freed however the call ends.
class ApiOutput {
public:
    ApiOutput() = default;
    ~ApiOutput()
    {
        if (blob.pbData) {
            SecureZeroMemory(blob.pbData, blob.cbData);
            LocalFree(blob.pbData);
        }
    }
    ApiOutput(const ApiOutput &) = delete;
    ApiOutput &operator=(const ApiOutput &) = delete;

    DATA_BLOB blob{0, nullptr};
};

std::optional<DpapiBytes> run(const DpapiBytes &data, const DpapiBytes &entropy, bool protect)
{
    // Empty input counts as a failure in both directions, so an empty secret cannot be protected.
    if (data.empty())
        return std::nullopt;
    // The API takes non-const pointers; copies keep the callers' bytes
    // intact, and are wiped like every DpapiBytes.
    DpapiBytes input = data;
    // An empty vector may have a null data(), so one zero byte provides a valid address;
    // entropyBlob still takes its length from entropy, so the API is told 0 bytes.
    DpapiBytes mixed = entropy.empty() ? DpapiBytes(1, 0) : entropy;
    DATA_BLOB inputBlob{DWORD(input.size()), input.data()};
    DATA_BLOB entropyBlob{DWORD(entropy.size()), mixed.data()};
    ApiOutput output;
    const BOOL ok = protect ? CryptProtectData(&inputBlob, nullptr, &entropyBlob, nullptr, nullptr,
                                               CRYPTPROTECT_UI_FORBIDDEN, &output.blob)
                            : CryptUnprotectData(&inputBlob, nullptr, &entropyBlob, nullptr, nullptr,
                                                 CRYPTPROTECT_UI_FORBIDDEN, &output.blob);
    if (!ok)
        return std::nullopt;
    // Copied out before output's destructor wipes and frees the API's buffer.
    return DpapiBytes(output.blob.pbData, output.blob.pbData + output.blob.cbData);
}

} // namespace

void wipeBytes(void *data, std::size_t size)
{
    if (data)
        SecureZeroMemory(data, size);
}

std::optional<DpapiBytes> dpapiProtect(const DpapiBytes &data, const DpapiBytes &entropy)
{
    return run(data, entropy, true);
}

std::optional<DpapiBytes> dpapiUnprotect(const DpapiBytes &data, const DpapiBytes &entropy)
{
    return run(data, entropy, false);
}

#endif
