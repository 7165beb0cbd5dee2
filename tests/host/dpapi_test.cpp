#include <gtest/gtest.h>

#include <string>

#include "windows_dpapi.h"

namespace {

DpapiBytes bytes(const std::string &text) { return DpapiBytes(text.begin(), text.end()); }

const DpapiBytes kEntropy = bytes("Miqvera.calendar-link.v1/7Qe2Lx9Pwd");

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

} // namespace
