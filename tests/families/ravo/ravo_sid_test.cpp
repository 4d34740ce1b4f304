// The fuse-ID fields of the Cendo, Fasko and Dulmo chips through the serial-id exports, from
// the chip value in registers 77 and 78 of simulated boards.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/sid_control.h"
#include "tests/families/ravo/ravo_board.h"

namespace pravik::test {
namespace {

constexpr std::uint16_t kCendoId = 0x95C0;
constexpr std::uint16_t kBriskoId = 0x94C0;

std::vector<std::string> Fields(DeviceHandle handle)
{
    std::uint32_t count = 0;
    EXPECT_EQ(PRAVIK_SID_GetNoOfFields(handle, &count), PRAVIK_RESULT_OK);
    std::vector<std::string> fields;
    for (std::uint32_t i = 0; i < count; ++i) {
        char name[32] = {};
        char value[32] = {};
        EXPECT_EQ(PRAVIK_SID_GetFieldName(handle, i, name, sizeof name), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_SID_GetFieldValue(handle, i, value, sizeof value), PRAVIK_RESULT_OK);
        fields.push_back(std::string(name) + "=" + value);
    }
    return fields;
}

DeviceHandle StartWithChipValue(std::uint16_t deviceId, const char* low, const char* high)
{
    RavoBoard board(deviceId);
    board.registers = {{"77", low}, {"78", high}};
    return board.Start();
}

// Bits 63:32 of the value: bit 49 set, bits 48:32 = 0x1ABCD.
constexpr const char* kHighFuses = "0x3ABCD";

TEST(RavoSerialId, CendoAndFaskoShareTheLotAndCheckBitButNotTheWaferFields)
{
    DeviceHandle handle = StartWithChipValue(kCendoId, "0x00000026", kHighFuses);
    ASSERT_NE(handle, 0u);
    // LOT 38 is "AA"; WFR bits 44:40 = 11, WFRX bits 37:32 = 0xD, WFRY bits 43:38 = 0x2F.
    EXPECT_EQ(Fields(handle), (std::vector<std::string>{"LOT=AA", "WFR=11", "WFRX=013",
                                                         "WFRY=047", "CHECKBIT0=1"}));
}

TEST(RavoSerialId, FaskoReadsItsOwnWaferLayout)
{
    DeviceHandle handle = StartWithChipValue(kFaskoId, "0x00000026", kHighFuses);
    ASSERT_NE(handle, 0u);
    // WFR bits 36:32 = 0xD, WFRX bits 42:37 = 0x1E, WFRY bits 48:43 = 0x35.
    EXPECT_EQ(Fields(handle), (std::vector<std::string>{"LOT=AA", "WFR=13", "WFRX=030",
                                                         "WFRY=053", "CHECKBIT0=1"}));
}

TEST(RavoSerialId, DulmoNamesTheDieWithAsManyDigitsAsItNeeds)
{
    const DeviceHandle handle = StartWithChipValue(kBriskoId, "0x000003E8", "0x8000");
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Fields(handle),
              (std::vector<std::string>{"LOT= ", "WFR=00", "DIE=1000", "CHECKBIT0=1"}));
}

TEST(RavoSerialId, AValueOfZeroGivesTheEmptyFields)
{
    const DeviceHandle handle = StartWithChipValue(kDulmoId, "0x0", "0x0");
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Fields(handle), (std::vector<std::string>{"LOT= ", "WFR=00", "DIE=00", "CHECKBIT0=0"}));
}

}  // namespace
}  // namespace pravik::test
