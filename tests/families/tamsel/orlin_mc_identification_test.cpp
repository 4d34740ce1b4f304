// The Orlin memory-controller control's construction on a simulated Orlin board: memory type,
// vendor and DRAM latencies from the sequencer's registers, the geometry and strobe mode read
// under the all-MCD selection, the caller's selection given back, and the catalogue it picks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// One board and the decoding expected from it. The same MR0 bits mean different things for
// different memory types, so the type in misc0 decides which rule applies to the rest of the row.
struct MemoryCase {
    const char* name;
    std::uint32_t misc0;  // type in bits 31:28, vendor in bits 11:8
    // Low half of register 2689; the upper half is MR1.
    std::uint32_t mr0;
    std::uint32_t mr2;
    const char* type;
    const char* vendor;
    std::uint32_t casLatency;
    std::uint32_t writeLatency;
    // A code and not a length: the GDDR5 and GDDR4 rows expect 3 whatever MR0 holds, while GDDR3
    // takes it from MR0 bits 1:0.
    std::uint32_t burstCode;
    // Stays 0 for the other types, which also checks that nothing is left in the field for them.
    std::uint32_t writeRecovery;  // GDDR5 only
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const MemoryCase& test, std::ostream* out)
{
    *out << test.name;
}

class OrlinMemoryIdentification : public testing::TestWithParam<MemoryCase> {};

TEST_P(OrlinMemoryIdentification, TypeVendorAndLatenciesFollowTheModeRegisters)
{
    const MemoryCase& test = GetParam();
    // The fixed 0xABCD in the upper half must come out as MR1 and must not leak into MR0 or the
    // latencies taken from it.
    ASSERT_NE(
        OrlinMcBoard({{"2688", test.misc0}, {"2689", 0xABCD0000 | test.mr0}, {"2690", test.mr2}})
            .Start(),
        0u);
    const COrlinMcControl::MemoryConfiguration& memory = OrlinMc().Memory();
    EXPECT_STREQ(memory.typeName, test.type);
    EXPECT_STREQ(memory.vendorName, test.vendor);
    EXPECT_EQ(memory.dramCasLatency, test.casLatency);
    EXPECT_EQ(memory.dramWriteLatency, test.writeLatency);
    EXPECT_EQ(memory.dramBurstCode, test.burstCode);
    EXPECT_EQ(memory.dramWriteRecovery, test.writeRecovery);
    EXPECT_EQ(memory.mr0, test.mr0);
    EXPECT_EQ(memory.mr1, 0xABCDu);
    EXPECT_EQ(memory.mr2, test.mr2);
}

// Traced through two rows: GDDR5 MR0 0x354 has 10 in bits 6:3, so CAS is 15, 4 in bits 2:0 for the
// write latency, and 3 + 4 = 7 for write recovery. DDR3 MR0 0x25 has bit 2 set and 2 in bits 6:4,
// so CAS is 8 + 2 + 4 = 14, and MR2 0x18 gives 3 + 5 = 8. For GDDR4 and GDDR3 the write latency is
// MR0 bits 11:9, so 0x628 gives 3. The DDR2 row expects one less than its CAS, 4 for 5.
INSTANTIATE_TEST_SUITE_P(
    Types, OrlinMemoryIdentification,
    testing::Values(
        // CAS 6:3 + 5, WL 2:0, WR (MR0 >> 8) + 4.
        MemoryCase{"Gddr5", 0x50000100, 0x0354, 0, "GDDR5", "SAMSUNG", 15, 4, 3, 7},
        // CAS below 6 gains 16.
        MemoryCase{"Gddr4", 0x40000200, 0x0628, 0, "GDDR4", "QIMONDA", 21, 3, 3, 0},
        MemoryCase{"Gddr4Late", 0x40000300, 0x0038, 0, "GDDR4", "ELPIDA", 7, 0, 3, 0},
        // Qimonda: + 8, but 7 stays 7.
        MemoryCase{"Gddr3Qimonda", 0x30000200, 0x0272, 0, "GDDR3", "QIMONDA", 7, 1, 2, 0},
        MemoryCase{"Gddr3QimondaLow", 0x30000200, 0x0021, 0, "GDDR3", "QIMONDA", 10, 0, 1, 0},
        // Others: + 12 with MR0 bit 2, + 8 below 5, else as it is.
        MemoryCase{"Gddr3Bit2", 0x30000600, 0x0034, 0, "GDDR3", "HYNIX", 15, 0, 0, 0},
        MemoryCase{"Gddr3Low", 0x30000600, 0x0040, 0, "GDDR3", "HYNIX", 12, 0, 0, 0},
        MemoryCase{"Gddr3High", 0x30000600, 0x0060, 0, "GDDR3", "HYNIX", 6, 0, 0, 0},
        // CAS bit 2 x 8 + 6:4 + 4, WL MR2 5:3 + 5, burst 2 when MR0 1:0 is not 0.
        MemoryCase{"Ddr3", 0xB0000F00, 0x0025, 0x0018, "DDR3", "MICRON", 14, 8, 2, 0},
        MemoryCase{"Ddr3Burst8", 0xB0000C00, 0x0010, 0, "DDR3", "UNKNOWN", 5, 5, 3, 0},
        MemoryCase{"Ddr2", 0x20000900, 0x0052, 0, "DDR2", "ESMT", 5, 4, 2, 0},
        MemoryCase{"Ddr1", 0x10000800, 0x0031, 0, "DDR1", "WINBOND", 3, 1, 1, 0},
        // Type 0 is "MEM" and takes the last row.
        MemoryCase{"Unknown", 0x00000A00, 0x0042, 0, "MEM", "UNKNOWN", 4, 1, 2, 0}),
    [](const testing::TestParamInfo<MemoryCase>& caseInfo) {
        // GoogleTest builds the test name from this, so case names must be unique within the suite
        // and free of blanks and punctuation.
        return std::string(caseInfo.param.name);
    });

// Registers 2601 and 2607 hold the primary timings, 2716 and 2719 the low-power ones. The two sets
// differ on purpose: reading the wrong one would give CAS 3 in place of 11.
TEST(OrlinMcIdentification, GeometryAndAsicLatenciesComeFromTheControllerUnderAllMcds)
{
    ASSERT_NE(OrlinMcBoard({{"2048", 0x12},
                            {"2088", 0x102},
                            {"2688", kGddr5Misc0},
                            {"2520", 0x6},         // bank bits 4, rank 1
                            {"2049", 0x2000},      // channel code 2
                            {"2598", 0x4000},      // ASIC burst code 2
                            {"2685", 0x10000},     // primary timings
                            {"2601", 0x0B000000},  // CAS 11
                            {"2716", 0x03000000},
                            {"2607", 0x50},  // (5 + 1) / 2
                            {"2719", 0xF0},
                            {"2648", 0x8}})
                  .Start(),  // + 2
              0u);
    const COrlinMcControl::MemoryConfiguration& memory = OrlinMc().Memory();
    EXPECT_EQ(memory.bankBits, 4u);
    EXPECT_EQ(memory.rankBit, 1u);
    EXPECT_EQ(memory.channelCode, 2u);
    EXPECT_EQ(memory.asicBurstCode, 2u);
    EXPECT_EQ(memory.asicCasLatency, 11u);
    // From 2607 comes 5 in bits 7:4, (5 + 1) / 2 = 3, and the bit set in 2648 adds 2.
    EXPECT_EQ(memory.asicWriteLatency, 5u);
    // The MC control's, then the EDC control's: each tile selected and the selection given back.
    EXPECT_EQ(RegisterWrites(kTileSelect),
              (std::vector<std::uint32_t>{0xF, 0x102, 0x001, 0x102, 0x102, 0x102, 0x204, 0x102,
                                          0x308, 0x102}));
    // The select goes to all MCDs once and back to the caller's 0x12. In the tile list above, one
    // pair reads 0x102, 0x102 because the second tile's own select equals the caller's value.
    EXPECT_EQ(RegisterWrites(kMcConfig), (std::vector<std::uint32_t>{0xF, 0x12}));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kMcConfig), 0x12u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTileSelect), 0x102u);
}

// With 2685 at zero the second register of each pair counts: CAS 7 and not 11, and a write latency
// of (3 + 1) / 2 = 2. Nothing is added, since 2648 is not set on this board.
TEST(OrlinMcIdentification, TheLowPowerTimingSetGivesTheLatenciesWhenSelected)
{
    ASSERT_NE(OrlinMcBoard({{"2688", kDdr3Misc0},
                            {"2685", 0},
                            {"2601", 0x0B000000},
                            {"2716", 0x07000000},
                            {"2607", 0x50},
                            {"2719", 0x30}})
                  .Start(),
              0u);
    EXPECT_EQ(OrlinMc().Memory().asicCasLatency, 7u);
    EXPECT_EQ(OrlinMc().Memory().asicWriteLatency, 2u);
    EXPECT_EQ(OrlinMc().Memory().asicBurstCode, 3u);
}

// Bit 21 of mr23 turns the strobe mode on; then the clock code is compared with the threshold to
// choose between the two modes.
struct StrobeCase {
    const char* name;
    // Goes to register 2690, the one the latency cases above read as MR2.
    std::uint32_t mr23;
    std::uint32_t threshold;  // bits 19:16 of 2713
    std::uint32_t clockCode;  // bits 27:24 of 2714
    std::uint32_t mode;
    // Dword index of the register that belongs to the chosen mode, or 0 when there is none.
    std::uint32_t modeRegister;
};

class OrlinStrobeMode : public testing::TestWithParam<StrobeCase> {};

TEST_P(OrlinStrobeMode, BitTwentyOneAndTheClockThresholdChooseIt)
{
    const StrobeCase& test = GetParam();
    ASSERT_NE(OrlinMcBoard({{"2688", kGddr5Misc0},
                            {"2690", test.mr23},
                            {"2713", test.threshold << 16},
                            {"2714", test.clockCode << 24}})
                  .Start(),
              0u);
    EXPECT_EQ(OrlinMc().Memory().strobeMode, test.mode);
    EXPECT_EQ(OrlinMc().Memory().strobeModeRegister, test.modeRegister);
}

// A clock code equal to the threshold already counts as high: 5 against 5 gives mode 2 and
// register 2709, while 4 against 5 gives mode 1 and 2710. The Off case has a code above the
// threshold, 9 against 5, to show that the clock does not matter while bit 21 is clear.
INSTANTIATE_TEST_SUITE_P(Modes, OrlinStrobeMode,
                         testing::Values(StrobeCase{"Off", 0x0, 5, 9, 0, 0},
                                         StrobeCase{"High", 0x200000, 5, 5, 2, 2709},
                                         StrobeCase{"Low", 0x200000, 5, 4, 1, 2710}),
                         [](const testing::TestParamInfo<StrobeCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// The row counts are those of the whole table and of its visible part, so a row added to or hidden
// in a catalogue has to be matched here.
struct CatalogueCase {
    const char* name;
    std::uint32_t misc0;
    std::uint32_t rows;
    std::uint32_t visibleRows;
};

class OrlinCatalogueChoice : public testing::TestWithParam<CatalogueCase> {};

TEST_P(OrlinCatalogueChoice, GddrFiveTakesTheLargerTable)
{
    const CatalogueCase& test = GetParam();
    ASSERT_NE(OrlinMcBoard({{"2688", test.misc0}}).Start(), 0u);
    // Room for the larger table, which has 170 rows.
    std::vector<std::uint32_t> offsets(200);
    std::vector<std::uint32_t> selects(200);
    std::uint32_t count = 200;
    // The third argument selects the listing: 1 returns all rows, 0 the visible ones.
    ASSERT_TRUE(OrlinMc().GetRegList(offsets.data(), selects.data(), 1, &count));
    EXPECT_EQ(count, test.rows);
    // The call before left its row count here, so it is set back to the size of the vectors.
    count = 200;
    ASSERT_TRUE(OrlinMc().GetRegList(offsets.data(), selects.data(), 0, &count));
    EXPECT_EQ(count, test.visibleRows);
}

INSTANTIATE_TEST_SUITE_P(Tables, OrlinCatalogueChoice,
                         testing::Values(CatalogueCase{"Gddr5", kGddr5Misc0, 170, 113},
                                         CatalogueCase{"Ddr3", kDdr3Misc0, 130, 95}),
                         [](const testing::TestParamInfo<CatalogueCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST(OrlinMcIdentification, CloneKeepsTheDeviceAndWhatTheConstructionRead)
{
    ASSERT_NE(OrlinMcBoard({{"2688", kGddr5Misc0}}).Start(), 0u);
    // Construction selects tiles, so a copy that ran the identification again would add writes to
    // this register.
    const std::size_t writes = RegisterWrites(kTileSelect).size();
    std::unique_ptr<CMcControl> copy = OrlinMc().Clone();
    // Points into the copy and is valid only as long as that lives.
    auto* orlin = dynamic_cast<COrlinMcControl*>(copy.get());
    ASSERT_NE(orlin, nullptr);
    EXPECT_STREQ(orlin->MemoryType(), "GDDR5");
    EXPECT_STREQ(orlin->MemoryVendor(), "SAMSUNG");
    EXPECT_EQ(RegisterWrites(kTileSelect).size(), writes) << "a copy reads nothing again";
    std::uint32_t value = 0;
    // ReadReg takes a byte address: 0x2A00 / 4 = 2688, the register the board was given. The copy
    // therefore still reaches the device.
    EXPECT_TRUE(orlin->ReadReg(0x2A00, &value));
    EXPECT_EQ(value, kGddr5Misc0);
}

// A different chip id and no registers set: the same control class is built even when the board
// describes no memory.
TEST(OrlinMcIdentification, EveryTamselChipBuildsTheControl)
{
    ASSERT_NE(TamselBoard(kKettarId).Start(), 0u);
    EXPECT_NE(dynamic_cast<COrlinMcControl*>(TamselBoard::Device().GetMCControl()), nullptr);
    EXPECT_FALSE(LogLines("== MC control ==").empty());
}

}  // namespace
}  // namespace pravik::test
