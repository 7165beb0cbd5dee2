#pragma once

// Windows' data protection API in user scope, without any user interface.
// Plain Win32, so the host and its tests can use it as well.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// Overwrites the bytes so that the compiler cannot leave the stores out.
void wipeBytes(void *data, std::size_t size);

// Hands memory back only after wiping it: a buffer that held a secret (or
// the plaintext of one) leaves nothing behind, on every path, errors and
// reallocations included.
template <class T>
struct WipingAllocator : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = WipingAllocator<U>;
    };

    WipingAllocator() = default;
    template <class U>
    WipingAllocator(const WipingAllocator<U> &) noexcept
    {
    }

    void deallocate(T *data, std::size_t count)
    {
        wipeBytes(data, count * sizeof(T));
        std::allocator<T>::deallocate(data, count);
    }

    template <class U>
    friend bool operator==(const WipingAllocator &, const WipingAllocator<U> &) noexcept
    {
        return true;
    }
};

using DpapiBytes = std::vector<unsigned char, WipingAllocator<unsigned char>>;

// None when data is empty or the call fails (for unprotect: bytes of another
// user or machine, other entropy, damaged bytes).
std::optional<DpapiBytes> dpapiProtect(const DpapiBytes &data, const DpapiBytes &entropy);
std::optional<DpapiBytes> dpapiUnprotect(const DpapiBytes &data, const DpapiBytes &entropy);
