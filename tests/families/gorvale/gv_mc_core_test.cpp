// The Gorvale memory-controller control's core on simulated boards: the memory it identifies,
// the channel and tile counts it decodes, the active channels, the memory-size probe, the
// internal VREF and the calibration, with the caller's selects given back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/frame/pravik_mc.h"
#include "tests/families/gorvale/gv_mc_fixture.h"

namespace pravik::test {
namespace {

// Starts a simulated board whose registers are preset by dword index, which fixes what the control
// decodes, then checks the answers. Most tests ask the control object directly through GvMc(),
// while the VREF-level and calibration tests go through the PRAVIK_MC_ exports. Effects on the
// hardware side are read back as registers. Start must come before GvMc() or Reg(), since both
// work on the started device.
class GvMcCore : public GvMcTest {};

struct IdentityCase {
    std::uint16_t chip;
    std::uint32_t misc0;
    std::uint32_t mr0;
    const char* chipName;
    const char* type;
    const char* vendor;
    std::uint32_t casLatency;
    std::uint8_t mcds;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of IdentityCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const IdentityCase& test, std::ostream* out)
{
    *out << test.chipName << " " << test.type;
}

class GvMcIdentity : public GvMcCore, public testing::WithParamInterface<IdentityCase> {};

TEST_P(GvMcIdentity, NamesTheChipAndTheMemory)
{
    const IdentityCase& c = GetParam();
    // 0x800 starts at 0x25 instead of GvMcBoard's 0xF, so a constant written back in place of the
    // saved value would show. 0x828 keeps the fixture's 0x3F.
    Start(GvMcBoard(c.chip, {{"0xA80", c.misc0}, {"0xA81", c.mr0}, {"0x800", 0x25}}));
    const CGVMcControl::MemoryIdentity& memory = GvMc().Memory();
    char chip[16] = {};
    ASSERT_TRUE(GvMc().GetChipName(chip));
    EXPECT_STREQ(chip, c.chipName);
    EXPECT_STREQ(memory.memoryType, c.type);
    EXPECT_STREQ(memory.vendorName, c.vendor);
    EXPECT_EQ(memory.dramCasLatency, c.casLatency);
    EXPECT_EQ(GvMc().GetMcdCount(), c.mcds);
    // The construction gives the caller's selects back.
    EXPECT_EQ(Reg(kGvMccSelect), 0x25u);
    EXPECT_EQ(Reg(kGvMcdSelect), 0x3Fu);
}

// The type follows the top digit of misc0 and the vendor bits 11:8: 0x50000300 is GDDR5 with
// vendor 3. Both GDDR5 latencies equal (mr0 >> 3) + 5, so 0x38 gives 7 + 5 = 12 and 0x08 gives 1 +
// 5 = 6. The last row holds the fallback names MEM and UNKNOWN.
INSTANTIATE_TEST_SUITE_P(
    Boards, GvMcIdentity,
    testing::Values(IdentityCase{kBorrakId, 0x50000300, 0x38, "Borrak", "GDDR5", "ELPIDA", 12, 6},
                    IdentityCase{kLumetId, 0x50000100, 0x08, "Lumet", "GDDR5", "SAMSUNG", 6, 4},
                    IdentityCase{kOstrelId, 0xB0000600, 0x54, "Ostrel", "DDR3", "HYNIX", 17, 2},
                    IdentityCase{kQuarnId, 0x30000F00, 0x20, "Quarn", "GDDR3", "MICRON", 10, 6},
                    IdentityCase{kZibenId, 0x60000A00, 0x70, "Ziben", "MEM", "UNKNOWN", 7, 1}));

struct CountCase {
    std::uint32_t code;
    std::uint32_t channels;
    std::uint8_t otherTiles;
};

class GvMcCounts : public GvMcCore, public testing::WithParamInterface<CountCase> {};

// Codes above the tables' twelve channels give twelve, and never more than six tiles.
TEST_P(GvMcCounts, ChannelAndTileCountsOfACode)
{
    const CountCase& c = GetParam();
    // The code sits in bits 15:12 of 0x801, so code 7 is written as 0x7000.
    Start(GvMcBoard(kQuarnId, {{"0xA80", kGvGddr3Misc0}, {"0x801", c.code << 12}}));
    EXPECT_EQ(GvMc().GetChannelCount(), c.channels);
    EXPECT_EQ(GvMc().GetTileCount(c.channels), c.otherTiles);
    EXPECT_LE(GvMc().GetMcdCount(), CGVMcControl::kMaximumTiles);
    // The division rounds down: one channel gives no tile and three channels give one.
    EXPECT_EQ(GvMc().GetMcdCount(), c.channels / 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, GvMcCounts,
                         testing::Values(CountCase{0, 1, 0}, CountCase{4, 3, 1},
                                         CountCase{6, 10, 5}, CountCase{7, 12, 6},
                                         CountCase{8, 12, 6}, CountCase{15, 12, 6}));

// Covers the static conversions, which need no started board.
TEST_F(GvMcCore, ChannelCodesOfACount)
{
    EXPECT_EQ(CGVMcControl::ChannelCountToCode(12), 7u);
    EXPECT_EQ(CGVMcControl::ChannelCountToCode(6), 5u);
    // 99 is the answer for a count without a code. Ten is among them although code 6 decodes to
    // ten channels above, so the two directions are not full inverses.
    for (const std::uint32_t count : {5u, 10u, 16u}) {
        EXPECT_EQ(CGVMcControl::ChannelCountToCode(count), 99u) << count;
    }
    // True encodes and false decodes: 10 ^ (10 >> 1) is 15, and 15 decodes to 10 again. Inputs
    // outside 0 to 15 give 16, which no four-bit code can equal.
    EXPECT_EQ(CGVMcControl::GrayCode(true, 10), 15);
    EXPECT_EQ(CGVMcControl::GrayCode(false, 15), 10);
    EXPECT_EQ(CGVMcControl::GrayCode(false, 16), 16);
    EXPECT_EQ(CGVMcControl::GrayCode(false, -1), 16);
}

TEST_F(GvMcCore, BorrakTileCountsAndOneChannelList)
{
    Start(GvMcBoard(kBorrakId, {{"0xA80", kGvGddr5Misc0}, {"0x801", 0}, {"0x802", 0x688}}));
    // The rule differs from the Quarn cases, where three channels already make one tile; here five
    // make none and six make two.
    EXPECT_EQ(GvMc().GetTileCount(5), 0u);
    EXPECT_EQ(GvMc().GetTileCount(6), 2u);
    EXPECT_EQ(GvMc().GetActiveChannelList().size(), 1u);
}

// An address whose channel index lies beyond the active list has no channel.
TEST_F(GvMcCore, AddressBeyondTheActiveListHasNoChannel)
{
    Start(GvMcBoard(kBorrakId, {{"0xA80", kGvGddr5Misc0}, {"0x801", 0}, {"0x802", 0x688}}));
    // The odd start value shows that the zero expected below was really written by the call.
    std::uint32_t channel = 0xAA;
    EXPECT_TRUE(GvMc().AddressToChannel(0, &channel));
    EXPECT_EQ(channel, 0u);
    EXPECT_FALSE(GvMc().AddressToChannel(0x600, &channel));
}

// Every megabyte the geometry claims, up to the probe's bound, is marked; the answer is the
// installed memory, and every marked dword is given back.
TEST_F(GvMcCore, MemorySizeProbeIsBounded)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}, {"0x9D8", 0xFFF}, {"0x801", 0x7000}},
                    {{"mc", {{"vram_mb", 512}}}}));
    // The dword lies 0x100 below the 2 MB boundary and is filled before the probe, so a mark left
    // behind or a wrong restore would change it.
    GvMc().WriteIndirectReg(0x1FFF00, 0, 0x12345678);
    EXPECT_EQ(GvMc().ProbeMemorySize(), 512u);
    EXPECT_EQ(GvMc().ReadIndirectReg(0x1FFF00, 0), 0x12345678u);
}

TEST_F(GvMcCore, VrefLevelsAndOffsets)
{
    Start(GvMcBoard(kOstrelId, {{"0xA80", kGvDdr3Misc0}}));
    std::uint32_t dqPercent = 60;
    std::int32_t dqOffset = 20;
    std::uint32_t qsPercent = 70;
    std::int32_t qsOffset = 3;
    ASSERT_EQ(PRAVIK_MC_SetVref(handle, 0, &dqPercent, &dqOffset, &qsPercent, &qsOffset), 0u);
    // The setter writes back through the pointer: 20 becomes 4, its low four bits (20 & 0xF),
    // while the getter still reports the full 0x14. The strobe offset 3 fits in four bits and
    // stays as it is.
    EXPECT_EQ(dqOffset, 4);
    std::uint32_t values[4] = {};
    ASSERT_EQ(PRAVIK_MC_GetVrefInt(handle, &values[0], &values[1], &values[2], &values[3]), 0u);
    EXPECT_EQ(values[0], 60u);
    EXPECT_EQ(values[1], 0x14u);
    EXPECT_EQ(values[2], 70u);
    EXPECT_EQ(values[3], 3u);
    dqPercent = 55;
    // dqOffset holds 4 by now, and the percentage changes from the accepted 60 to 55.
    EXPECT_NE(PRAVIK_MC_SetVref(handle, 0, &dqPercent, &dqOffset, nullptr, nullptr), 0u);
    // With 1 as the second argument no values are needed, and GetVrefInt fails from then on, so
    // this step has to follow the readback.
    ASSERT_EQ(PRAVIK_MC_SetVref(handle, 1, nullptr, nullptr, nullptr, nullptr), 0u);
    EXPECT_NE(PRAVIK_MC_GetVrefInt(handle, &values[0], &values[1], &values[2], &values[3]), 0u);
}

struct StepCase {
    std::uint16_t chip;
    std::uint32_t code;
};

class GvMcVrefSteps : public GvMcCore, public testing::WithParamInterface<StepCase> {};

// Ostrel codes the step as 15 - step, Borrak as step + 16.
TEST_P(GvMcVrefSteps, InternalVrefStepCodes)
{
    const std::uint32_t code = GetParam().code;
    Start(GvMcBoard(GetParam().chip, {{"0xA80", kGvDdr3Misc0}}));
    // Step -3 gives 15 + 3 = 18 on Ostrel and -3 + 16 = 13 on Borrak.
    ASSERT_TRUE(GvMc().SetVrefInternal(0, 60, -3));
    // This field holds only four bits, so 18 leaves 2 here. 0xADF takes all five bits in 12:8 and
    // repeats the fifth in bit 0, which is 1 for 18 and 0 for 13.
    EXPECT_EQ((Reg(0xA4C) >> 8) & 0xF, code & 0xF);
    EXPECT_EQ((Reg(0xADF) >> 8) & 0x1F, code);
    EXPECT_EQ(Reg(0xADF) & 1, code >> 4);
    // The mask leaves out the code bits checked above. Of the others, bits 14 and 2 must be set
    // and bits 15, 13, 3 and 1 clear.
    EXPECT_EQ(Reg(0xADF) & 0xE00E, 0x4004u);
}

INSTANTIATE_TEST_SUITE_P(Chips, GvMcVrefSteps,
                         testing::Values(StepCase{kOstrelId, 18}, StepCase{kBorrakId, 13}));

// Without a data value the data-PHY flags are not touched.
TEST_F(GvMcCore, CalibrationWithoutADataValueLeavesTheFlags)
{
    Start(GvMcBoard(kLumetId, {{"0xA80", kGvGddr5Misc0}, {"0xA4E", 0x11000000}}));
    // Taken after Start, so writes made while the board starts are not counted.
    const std::size_t mark = Mark();
    ASSERT_EQ(PRAVIK_MC_SetAutocal(handle, 1, 1, 1, nullptr, nullptr), 0u);
    EXPECT_TRUE(RegisterWrites(0xA4E, mark).empty());
    EXPECT_EQ(Reg(0xA36) >> 29, 0u);
    std::uint32_t dq = 1;
    ASSERT_EQ(PRAVIK_MC_SetAutocal(handle, 0, 0, 0, &dq, nullptr), 0u);
    // The top three bits work inversely to the first three arguments: ones leave them clear, zeros
    // leave them set (7 is binary 111).
    EXPECT_EQ(Reg(0xA36) >> 29, 7u);
}

}  // namespace
}  // namespace pravik::test
