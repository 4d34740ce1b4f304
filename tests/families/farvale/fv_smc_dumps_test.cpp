// The SMC RAM and CAC table dumps of the Farvale SMC control on a simulated
// Nambre board.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/families/farvale/fv_smc_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

TEST(FVSmcDumps, SmcRamFromTheWordOfTheAddressWithTheOffsetsAsAsked)
{
    ASSERT_NE(SmcBoard(kNambreId).Start(), 0u);
    SmcRam().Write(0x104, 0x11223344);
    FarvaleSmc().DumpSMCRAM(0x102, 2);
    EXPECT_EQ(ReadFile("smc_ram_dump.log"),
              "offset = 0x0102, data = 0x0002002A, swap = 0x2A000200\n"
              "offset = 0x0106, data = 0x11223344, swap = 0x44332211\n");
    FarvaleSmc().DumpSMCRAM(0x100, 0);
    EXPECT_TRUE(std::filesystem::exists("smc_ram_dump.log"));
    EXPECT_EQ(ReadFile("smc_ram_dump.log"), "");
}

TEST(FVSmcDumps, CacTableRawAndByField)
{
    ASSERT_NE(SmcBoard(kNambreId).Start(), 0u);
    for (std::uint32_t i = 0; i < 288; ++i) {
        SmcRam().Write(kCacTable + 4 * i, 0x01000000 + i);
    }
    SmcRam().Write(kCacTable + 4 * 264, 0x00332211);
    SmcRam().Write(kCacTable + 4 * 269, 0x44332211);
    FarvaleSmc().DumpCACTable();
    const std::vector<std::string> raw = LinesOf("cactable_dump_raw.log");
    ASSERT_EQ(raw.size(), 288u);
    EXPECT_EQ(raw[0], "0x01000000");
    EXPECT_EQ(raw[287], "0x0100011F");
    const std::vector<std::string> dump = LinesOf("cactable_dump.log");
    ASSERT_EQ(dump.size(), 39u);
    EXPECT_EQ(dump[0], "cac_bif_lut = {0x01000000, 0x01000001, 0x01000002, 0x01000003, }");
    EXPECT_EQ(dump[1],
              "cac_lkge_lut = {  {0x01000004, 0x01000005, 0x01000006, 0x01000007, "
              "0x01000008, 0x01000009, 0x0100000A, 0x0100000B, 0x0100000C, 0x0100000D, "
              "0x0100000E, 0x0100000F, 0x01000010, 0x01000011, 0x01000012, 0x01000013, "
              "}");
    EXPECT_EQ(dump[16].substr(0, 16), "  {0x010000F4, 0");
    EXPECT_EQ(dump[17], "}");
    EXPECT_EQ(dump[18], "pwr_const = 0x01000104");
    EXPECT_EQ(dump[22], "cac_width = 0x11");
    EXPECT_EQ(dump[24], "num_drop_lsb = 0x33");
    EXPECT_EQ(dump[25], "last_power = 0x01000109");
    EXPECT_EQ(dump[29], "enableWinAvg = 0x11");
    EXPECT_EQ(dump[32], "WinIndex = 0x44");
    EXPECT_EQ(dump[33], "dynPwr_TDP = {0x0100010E, 0x0100010F, 0x01000110, 0x01000111, }");
    EXPECT_EQ(dump[35], "power_TDP = {0x01000116, 0x01000117, 0x01000118, 0x01000119, }");
    EXPECT_EQ(dump[38], "avg_power_TDP = 0x0100011C");
}

TEST(FVSmcDumps, ARawDumpThatCannotBeCreatedLeavesEveryFieldZero)
{
    ASSERT_NE(SmcBoard(kNambreId).Start(), 0u);
    SmcRam().Write(kCacTable, 0x12345678);
    std::filesystem::create_directory("cactable_dump_raw.log");
    FarvaleSmc().DumpCACTable();
    const std::vector<std::string> dump = LinesOf("cactable_dump.log");
    ASSERT_EQ(dump.size(), 39u);
    EXPECT_EQ(dump[0], "cac_bif_lut = {0x00000000, 0x00000000, 0x00000000, 0x00000000, }");
    EXPECT_EQ(dump[38], "avg_power_TDP = 0x00000000");
}

}  // namespace
}  // namespace pravik::test
