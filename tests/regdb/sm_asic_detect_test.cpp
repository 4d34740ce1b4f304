#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "pravik/regdb/sm_asic_detect.h"

namespace {

struct AsicCase {
    std::uint32_t vendor;
    std::uint32_t device;
    std::uint32_t code;
};

TEST(SMASICDetect, LooksUpRangesInRowOrder)
{
    const AsicCase cases[] = {
        {0x1002, 0x9400, 6},  {0x1002, 0x943F, 6},  {0x1002, 0x9440, 13}, {0x1022, 0x1436, 84},
        {0x1002, 0x1439, 82}, {0x1002, 0x9600, 37}, {0x1002, 0x960B, 38}, {0x1002, 0x4E52, 3},
        {0x1002, 0x1705, 48}, {0x1002, 0x1510, 51}, {0x1002, 0x1410, 58}, {0x1002, 0x1536, 80},
        {0x1002, 0x6700, 57}, {0x1002, 0x671F, 57}, {0x1002, 0x6640, 72}, {0x1002, 0x4437, 23},
        {0x1002, 0x0000, 0},  {0x1002, 0xFFFF, 0},  {0x1234, 0x9400, 0},  {0x11002, 0x9400, 0},
    };
    for (const AsicCase& c : cases) {
        EXPECT_EQ(CSMASICDetect(c.vendor, c.device).m_nAsicCode, c.code)
            << std::hex << "vendor 0x" << c.vendor << " device 0x" << c.device;
        AsicIdRecord record;
        record.vendorId = static_cast<std::uint16_t>(c.vendor);
        record.deviceId = static_cast<std::uint16_t>(c.device);
        DetectAsicCodeOfPciIds(&record);
        const std::uint32_t recordCode = c.vendor == 0x11002 ? 6 : c.code;  // the record holds 16-bit ids
        EXPECT_EQ(record.asicCode, recordCode) << std::hex << "device 0x" << c.device;
    }
}

TEST(SMASICDetect, EveryCodeButTheShadowedOnesIsReachable)
{
    std::set<std::uint32_t> codes;
    for (std::uint32_t device = 0; device <= 0xFFFF; ++device) {
        codes.insert(CSMASICDetect(0x1002, device).m_nAsicCode);
    }
    std::set<std::uint32_t> expected = {0};
    for (std::uint32_t code = 1; code <= 84; ++code) {
        if (code != 36 && code != 41 && code != 42 && code != 78) {
            expected.insert(code);
        }
    }
    EXPECT_EQ(codes, expected);
}

}  // namespace
