#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>

#include "windows_dpapi.h"

namespace {

DpapiBytes bytes(const std::string &text) { return DpapiBytes(text.begin(), text.end()); }

const DpapiBytes kEntropy = bytes("Miqvera.calendar-link.v1/7Qe2Lx9Pwd");

// Every block this program frees while watching is searched for the marker:
// plaintext must be wiped before its memory goes back.
constexpr char kMarker[] = "https://calendar.example/private-3f9c1e0b/basic.ics";
std::atomic<bool> watching{false};
std::atomic<int> blocksLeftWithTheMarker{0};

void inspectFreedBlock(const void *block, std::size_t size)
{
    if (!block || !watching)
        return;
    const auto *begin = static_cast<const char *>(block);
    if (std::search(begin, begin + size, std::begin(kMarker), std::end(kMarker) - 1) != begin + size)
        ++blocksLeftWithTheMarker;
}

TEST(Dpapi, RoundTripNeedsTheSameEntropy)
{
    const DpapiBytes link = bytes("https://calendar.example/private-\xD0\xBA\xD0\xBB/basic.ics");
    const auto sealed = dpapiProtect(link, kEntropy);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(std::string(sealed->begin(), sealed->end()).find("calendar.example"), std::string::npos);
    EXPECT_EQ(dpapiUnprotect(*sealed, kEntropy), link);
    EXPECT_EQ(dpapiUnprotect(*sealed, bytes("another entropy")), std::nullopt);
}

TEST(Dpapi, EmptyOrDamagedDataGivesNone)
{
    EXPECT_EQ(dpapiProtect({}, kEntropy), std::nullopt);
    EXPECT_EQ(dpapiUnprotect({}, kEntropy), std::nullopt);
    EXPECT_EQ(dpapiUnprotect(bytes("not protected at all"), kEntropy), std::nullopt);
}

TEST(Dpapi, PlaintextIsWipedBeforeItsMemoryIsFreed)
{
    watching = true;
    {
        const DpapiBytes secret(std::begin(kMarker), std::end(kMarker) - 1);
        const auto sealed = dpapiProtect(secret, kEntropy);
        EXPECT_TRUE(sealed.has_value());
        if (sealed) {
            EXPECT_EQ(dpapiUnprotect(*sealed, kEntropy), secret);
            EXPECT_EQ(dpapiUnprotect(*sealed, bytes("another entropy")), std::nullopt);
        }
        // A buffer that grows leaves its old block behind.
        DpapiBytes growing = secret;
        growing.resize(64 * 1024);
    }
    watching = false;
    EXPECT_EQ(blocksLeftWithTheMarker, 0);
}

} // namespace

// Replaced for the whole program, so that the test above sees every block
// that the library and the standard containers give back.
void *operator new(std::size_t size)
{
    if (void *block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept
{
    if (block)
        inspectFreedBlock(block, _msize(block));
    std::free(block);
}

void operator delete(void *block, std::size_t size) noexcept
{
    inspectFreedBlock(block, size);
    std::free(block);
}
