#pragma once

// Windows' data protection API in user scope, without any user interface.
// Plain Win32, so the host and its tests can use it as well.

#include <optional>
#include <vector>

using DpapiBytes = std::vector<unsigned char>;

// None when data is empty or the call fails (for unprotect: bytes of another
// user or machine, other entropy, damaged bytes).
std::optional<DpapiBytes> dpapiProtect(const DpapiBytes &data, const DpapiBytes &entropy);
std::optional<DpapiBytes> dpapiUnprotect(const DpapiBytes &data, const DpapiBytes &entropy);
