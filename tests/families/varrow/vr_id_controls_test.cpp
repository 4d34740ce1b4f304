// The Varrow identification controls on a simulated Varrow board: efuse fields read from the SMC's
// fuse words, the active compute units of the four shader arrays, the leakage id and its
// leakage, and the serial id decoded from two fuse fields, through the exports.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/efuse_control.h"
#include "pravik/device/controls/hwid_control.h"
#include "pravik/device/controls/sid_control.h"
#include "pravik/families/varrow/varrow_hwid_control.h"
#include "pravik/families/varrow/varrow_sid_control.h"
#include "pravik/frame/pravik_controls.h"
#include "pravik/frame/pravik_storage.h"
#include "pravik/platform/sim/varrow/varrow_id_blocks.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/cu_count_failure.h"
#include "tests/support/efuse_check_report.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Fuse words 13 and 14 holding leakage id 341 in bits 442 to 451: bits 5:0 in bits 31:26 of
// word 13, bits 9:6 in bits 3:0 of word 14; word 0 for the short ranges.
nlohmann::json LeakageFuses(std::uint32_t id = 341)
{
    return {{"0", "0xC0000020"}, {"1", "0x00000002"}, {"13", (id & 0x3Fu) << 26}, {"14", id >> 6}};
}

DeviceHandle StartWithFuses(const nlohmann::json& fuses, const nlohmann::json& registers = {})
{
    VarrowBoard board = VarrowChipBoard();
    board.block["fuses"] = fuses;
    if (!registers.is_null()) {
        board.registers = registers;
    }
    return board.Start();
}

TEST(VRIdControls, EfuseRangesComeFromTheSmcFuseWords)
{
    const DeviceHandle handle = StartWithFuses(LeakageFuses());
    ASSERT_NE(handle, 0u);
    struct Range {
        std::uint32_t first;
        std::uint32_t last;
        std::uint32_t value;
    };
    for (const Range range :
         {Range{5, 0, 1}, Range{5, 4, 0}, Range{30, 33, 0xB}, Range{442, 451, 341}}) {
        std::uint32_t value = 0;
        const bool read = range.last == 0 || range.last >= range.first;
        EXPECT_EQ(
            PRAVIK_ReadEfuseByIndex(handle, range.first, range.last, &value) == PRAVIK_RESULT_OK,
            read)
            << range.first;
        EXPECT_EQ(value, range.value) << range.first << "-" << range.last;
    }
    std::uint64_t wide = 0;
    ASSERT_TRUE(VarrowBoard::Device().GetEfuseControl()->ReadEfuseByIndex(16, 79, &wide));
    EXPECT_EQ(wide, 0x000000000002C000u) << "three words, the first's upper half first";
}

// The fuse file's report is the Gorvale one: a mismatch line in red and the total over every line
// read, the comment included; a field with a note in parentheses reads as its number.
TEST(VRIdControls, FuseFileChecksTheSmcFuses)
{
    ASSERT_NE(StartWithFuses(LeakageFuses()), 0u);
    const EfuseReport report = CheckEfuseFields(*VarrowBoard::Device().GetEfuseControl(),
                                                "# name, first, last, expected\n"
                                                "LEAKAGE, 442 (id), 451, 0101010101\n"
                                                "BIT0, 0, 0, 1\n"
                                                "TEST, 40, 47, FT\n",
                                                false, 0);
    EXPECT_FALSE(report.result);
    EXPECT_EQ(report.text, EfuseMismatch(3, "0", "1") + EfuseLinesTotal(1, 4));
}

struct LeakageCase {
    std::uint32_t id;
    float current;
};

class VRLeakage : public testing::TestWithParam<LeakageCase> {};

// 0.05 x 10 ^ (3 x id / 1023): three decades over the ten bits.
TEST_P(VRLeakage, GrowsThreeDecadesOverTheTenBits)
{
    ASSERT_NE(StartWithFuses(LeakageFuses(GetParam().id)), 0u);
    CHWIDControl& control = *VarrowBoard::Device().GetHWIDControl();
    std::uint32_t id = 7;
    float current = -1.0f;
    ASSERT_TRUE(control.GetLeakageID(&id));
    ASSERT_TRUE(control.GetLeakageCurrentValue(&current));
    EXPECT_EQ(id, GetParam().id);
    EXPECT_FLOAT_EQ(current, GetParam().current);
}

INSTANTIATE_TEST_SUITE_P(Ids, VRLeakage,
                         testing::Values(LeakageCase{341, 0.5f}, LeakageCase{0, 0.05f},
                                         LeakageCase{1023, 50.0f}));

TEST(VRIdControls, LeakageExportGivesTheIdAndItsLeakage)
{
    const DeviceHandle handle = StartWithFuses(LeakageFuses());
    ASSERT_NE(handle, 0u);
    std::uint32_t id = 0;
    float current = 0.0f;
    ASSERT_EQ(PRAVIK_GetLeakageID(handle, &id, &current), PRAVIK_RESULT_OK);
    EXPECT_EQ(id, 341u);
    EXPECT_FLOAT_EQ(current, 0.5f);
}

// Three compute units marked inactive over arrays 0 and 3; the selector 0xC200 gets its value
// back, bits outside 28:24 included.
TEST(VRIdControls, ActiveComputeUnitsOfTheFourShaderArrays)
{
    VarrowBoard board = VarrowChipBoard();
    board.block["inactive_cus"] = {{"0", "0x00030000"}, {"3", "0x80000000"}};
    board.registers = {{"0xC200", "0xE1FFFFFF"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    char text[32] = {};
    ASSERT_EQ(PRAVIK_GetCUConfig(handle, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "61 Active CUs");
    char tight[13] = {'x'};
    EXPECT_NE(PRAVIK_GetCUConfig(handle, tight, sizeof tight), PRAVIK_RESULT_OK);
    EXPECT_EQ(tight[0], 'x') << "a text that does not fit is not written";
    CHWIDControl& control = *VarrowBoard::Device().GetHWIDControl();
    std::uint32_t processors = 0;
    ASSERT_TRUE(control.GetStreamProcessorCount(&processors));
    EXPECT_EQ(processors, 61u * 64u);
    EXPECT_EQ(VarrowBoard::Device().MMRegRead32(0xC200), 0xE1FFFFFFu);
    EXPECT_EQ(
        RegisterWrites(0xC200),
        (std::vector<std::uint32_t>{0x41000000, 0x41000100, 0x41010000, 0x41010100, 0xE1FFFFFF,
                                    0x41000000, 0x41000100, 0x41010000, 0x41010100, 0xE1FFFFFF,
                                    0x41000000, 0x41000100, 0x41010000, 0x41010100, 0xE1FFFFFF}));
}

TEST(VRIdControls, HardwareIdWordIsSmcRegisterC06001CC)
{
    VarrowBoard board = VarrowChipBoard();
    board.block["smc_registers"] = {{"0xC06001CC", "0x12345678"}};
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t value = 0;
    ASSERT_TRUE(VarrowBoard::Device().GetHWIDControl()->GetHWConfigRegister(&value));
    EXPECT_EQ(value, 0x12345678u);
}

std::vector<std::string> FieldValues(DeviceHandle handle)
{
    std::uint32_t count = 0;
    EXPECT_EQ(PRAVIK_SID_GetNoOfFields(handle, &count), PRAVIK_RESULT_OK);
    std::vector<std::string> values;
    for (std::uint32_t field = 0; field < count; ++field) {
        char text[32] = {};
        EXPECT_EQ(PRAVIK_SID_GetFieldValue(handle, field, text, sizeof text), PRAVIK_RESULT_OK);
        values.emplace_back(text);
    }
    return values;
}

TEST(VRIdControls, SerialIdOfBlankFusesIsZerosAndBlanks)
{
    const DeviceHandle handle = StartWithFuses(nlohmann::json::object());
    ASSERT_NE(handle, 0u);
    const std::vector<std::string> names = {"LOT",  "WFR",       "WFRX",     "PBI FT", "PBI WS",
                                            "WFRY", "FDRY",      "FAB",      "YR",     "WK",
                                            "REV",  "CHECKBIT0", "CHECKBIT1"};
    for (std::uint32_t field = 0; field < names.size(); ++field) {
        char text[32] = {};
        ASSERT_EQ(PRAVIK_SID_GetFieldName(handle, field, text, sizeof text), PRAVIK_RESULT_OK);
        EXPECT_EQ(text, names[field]);
    }
    EXPECT_EQ(FieldValues(handle), (std::vector<std::string>{" ", "00", "000", "0", "0", "000", "0",
                                                             "00", "00", "00", "   ", "0", "0"}));
    std::uint32_t size = 0;
    ASSERT_EQ(PRAVIK_SID_GetSerialIdDataSizeInBytes(handle, &size), PRAVIK_RESULT_OK);
    EXPECT_EQ(size, 16u);
    std::uint8_t byte = 0;
    EXPECT_NE(PRAVIK_SID_GetSerialIDData(handle, 16, &byte), PRAVIK_RESULT_OK);
    char text[32] = {};
    EXPECT_NE(PRAVIK_SID_GetFieldValue(handle, 13, text, sizeof text), PRAVIK_RESULT_OK);
}

// Word 0 from fuse bits 388 on (lot 1 "A", WFRX 5), word 1 from 554 on (FDRY 17, revision 325
// "A1A"); a second read answers from the first until a read is forced.
TEST(VRIdControls, SerialIdDecodesBothFuseWords)
{
    const nlohmann::json fuses = {
        {"12", 1u << 4}, {"13", 5u << 9}, {"17", 17u << 18}, {"18", 325u << 7}};
    const DeviceHandle handle = StartWithFuses(fuses);
    ASSERT_NE(handle, 0u);
    const std::vector<std::string> values = FieldValues(handle);
    ASSERT_EQ(values.size(), 13u);
    EXPECT_EQ(values[0], "A");
    EXPECT_EQ(values[2], "005");
    EXPECT_EQ(values[6], "17");
    EXPECT_EQ(values[10], "A1A");
    std::array<std::uint8_t, 16> bytes{};
    for (std::uint32_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(PRAVIK_SID_GetSerialIDData(handle, i, &bytes[i]), PRAVIK_RESULT_OK);
    }
    EXPECT_EQ(bytes[0], 1u);
    EXPECT_EQ(bytes[4], 5u << 5) << "WFRX from word 0 bit 37";
    EXPECT_EQ(bytes[9], 17u) << "FDRY in word 1 bits 12:8";

    VarrowBoard::Registers().Blocks<sim::VarrowIdBlocks>().Fuses().Program(12, 2u << 4);
    CSIDControl& control = *VarrowBoard::Device().GetSIDControl();
    ASSERT_TRUE(control.ReadSerialID(false));
    EXPECT_EQ(control.GetFieldValue(0), "A");
    ASSERT_TRUE(control.ReadSerialID(true));
    EXPECT_EQ(control.GetFieldValue(0), "B");
}

// The Error lines name the Varrow classes: a compute-unit count that fails, and revision digits
// out of range (which a 12-bit code never gives).
TEST(VRIdControls, TheErrorLinesNameTheVarrowClasses)
{
    ASSERT_NE(StartWithFuses(nlohmann::json::object()), 0u);
    ExpectCUCountFailuresNamed<CVarrowHWIDControl>(&VarrowBoard::Device(), "CVarrowHWIDControl");
    auto& sid = dynamic_cast<CVarrowSIDControl&>(*VarrowBoard::Device().GetSIDControl());
    EXPECT_EQ(sid.LookupAsicRevCodeChar(27), '#');
    EXPECT_EQ(sid.LookupAsicRevCodeNum(11), '#');
    EXPECT_EQ(LogLines("CVarrowSIDControl::LookupAsicRevCodeChar Unvalid Char27").size(), 1u);
    EXPECT_EQ(LogLines("CVarrowSIDControl::LookupAsicRevCodeNum Unvalid Num11").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
