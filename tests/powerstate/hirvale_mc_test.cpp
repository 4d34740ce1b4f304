// The Hirvale back end's memory side on a manager over a simulated Varrow device: the MC
// sequencer microcode load, the MC register table from table 28 and its 452-byte SMC image, the
// 8 x 6 arbiter table from command 63 and the switch between the arbiter's two register sets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_mc.h"
#include "tests/powerstate/hirvale_dpm_fixture.h"
#include "tests/powerstate/mc_vram_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint8_t kHirvaleMcVramInfoTable = 28;
constexpr const char* kHirvaleMcFailingSource = ".byte 0xFF\n";

// Register r's value in set s is r << 8 | s, 0xA81's 0x12345678 + s.
sim::VramInfo Vram(const std::vector<std::uint16_t>& registers,
                   const std::vector<std::uint32_t>& highestClocks)
{
    return McVram(registers, highestClocks, [&registers](std::uint32_t r, std::uint32_t s) {
        return registers[r] == 0xA81 ? 0x12345678u + s : r << 8 | s;
    });
}

class HirvaleMemory : public HirvaleDpmManager {
protected:
    void SetUp() override
    {
        StartHirvale();
        GiveTables();
        data->memoryIsGddr5 = 1;
    }
    WM_Result BuildTable(const sim::VramInfo& vram)
    {
        Device().InstallImage(
            Image().SetDataTable(kHirvaleMcVramInfoTable, sim::VramInfoTable(vram)).Build());
        return TF_ZylHirvale_InitializeMcRegTable(Manager(), nullptr, nullptr, nullptr, 1);
    }
    void SetMemoryLevels(const std::vector<std::uint32_t>& clocks)
    {
        ZylHirvaleSingleDpmTable& mclk = data->dpm.dpmTable.MclkTable;
        mclk.count = static_cast<std::uint32_t>(clocks.size());
        for (std::size_t i = 0; i < clocks.size(); ++i) {
            mclk.dpmLevels[i].value = clocks[i];
        }
    }
    std::vector<std::uint32_t> Block(std::uint32_t level, std::uint32_t words)
    {
        std::vector<std::uint32_t> values;
        for (std::uint32_t i = 0; i < words; ++i) {
            values.push_back(Ram(kHirvaleMcTable + 68 + 64 * level + 4 * i));
        }
        return values;
    }
};

TEST_F(HirvaleMemory, TheSequencerMicrocodeLoadsOnlyIntoAStoppedSequencerOfTheServedRevisions)
{
    SetReg(0xA3A, 3u << 30);
    struct Case {
        std::uint32_t revision;
        std::uint32_t sequencer;
        std::uint32_t flags;
        WM_Result result;
        std::size_t words;
    };
    const Case cases[] = {
        {20, 1, 0, 1, 0},    {39, 0, ZylHirvale_McDownloadDisabled, 1, 0},
        {30, 0, 0, 1, 8067}, {40, 0, 0, 2, 0},
        {19, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.revision << " " << c.sequencer << " " << c.flags);
        Manager()->hwRevision = c.revision;
        SetReg(0xA32, c.sequencer);
        data->mcFlags = c.flags;
        const std::size_t from = TraceLines().size();
        EXPECT_EQ(TF_ZylHirvale_UploadMCFirmware(Manager(), nullptr, nullptr, nullptr, 1),
                  c.result);
        EXPECT_THAT(RegisterWrites(0xA33, from), SizeIs(c.words));
        if (c.words != 0) {
            EXPECT_THAT(RegisterWrites(0xA32, from), ElementsAre(8, 0x10, 8, 4, 1));
            const std::vector<std::uint32_t> indices = RegisterWrites(0xA91, from);
            const std::vector<std::uint32_t> values = RegisterWrites(0xA92, from);
            ASSERT_THAT(indices, SizeIs(36));
            EXPECT_THAT(std::vector<std::uint32_t>(indices.begin(), indices.begin() + 2),
                        ElementsAre(0x70, 0x71));
            EXPECT_THAT(std::vector<std::uint32_t>(values.begin(), values.begin() + 2),
                        ElementsAre(0x04400000u, 0x80C01803u));
        }
    }
    EXPECT_THAT(LogLines("Invalid ASIC family!"), SizeIs(2));
}

TEST_F(HirvaleMemory, ModeRegistersGrowTheTableByTheMemoryType)
{
    struct Case {
        std::uint32_t gddr5;
        std::vector<std::uint16_t> registers;
        std::vector<std::uint16_t> lowPower;
    };
    const Case cases[] = {
        {1, {0xA28, 0xA81, 0xD81, 0xA50, 0xA83, 0xAAB}, {0xA9B, 0xA81, 0xD82, 0xA50, 0xAA1, 0xAA2}},
        {0,
         {0xA28, 0xA81, 0xD81, 0xA50, 0xA83, 0xAAB, 0xA34},
         {0xA9B, 0xA81, 0xD82, 0xA50, 0xAA1, 0xAA2, 0xA34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gddr5);
        data->memoryIsGddr5 = c.gddr5;
        ASSERT_EQ(BuildTable(Vram({0xA28, 0xA81, 0xD81, 0xA50}, {20000, 40000})), 1u);
        const ZYM_McRegisterTable& table = data->mc.mcRegTable;
        std::vector<std::uint16_t> registers;
        std::vector<std::uint16_t> lowPower;
        for (std::uint32_t i = 0; i < table.last; ++i) {
            registers.push_back(table.mc_reg_address[i].s1);
            lowPower.push_back(table.mc_reg_address[i].s0);
        }
        EXPECT_EQ(registers, c.registers);
        EXPECT_EQ(lowPower, c.lowPower);
        // The derived 0xAAB takes the low half of 0xA81, bit 8 without GDDR5.
        EXPECT_EQ(table.mc_reg_table_entry[1].mc_data[5] & 0xFFFFu,
                  0x5679u | (c.gddr5 ? 0u : 0x100u));
    }
}

TEST_F(HirvaleMemory, TheSmcTableHoldsTheChangingRegistersOfEachMemoryLevel)
{
    // 0xA50 (register 2) keeps its value in every set: left out.
    const sim::VramInfo vram =
        McVram({0xA28, 0xA29, 0xA50}, {20000, 40000, 60000},
               [](std::uint32_t r, std::uint32_t s) { return r == 2 ? 0x77u : (r + 1) << 8 | s; });
    ASSERT_EQ(BuildTable(vram), 1u);
    SetMemoryLevels({15000, 40000, 90000});
    ASSERT_EQ(TF_ZylHirvale_PopulateMCRegTable(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Ram(kHirvaleMcTable), 2u << 24);
    EXPECT_THAT(std::vector<std::uint32_t>({Ram(kHirvaleMcTable + 4), Ram(kHirvaleMcTable + 8),
                                            Ram(kHirvaleMcTable + 12)}),
                ElementsAre(0x0A9B0A28u, 0x0A9C0A29u, 0u));
    EXPECT_THAT(Block(0, 3), ElementsAre(0x100u, 0x200u, 0u));
    EXPECT_THAT(Block(1, 3), ElementsAre(0x101u, 0x201u, 0u));
    EXPECT_THAT(Block(2, 3), ElementsAre(0x102u, 0x202u, 0u));  // above every entry: the last
    EXPECT_THAT(Block(3, 1), ElementsAre(0u));

    // The state change uploads the level blocks only, and only when the tables are rebuilt.
    smc->Memory().Write(kHirvaleMcTable, 0xDEAD);
    SetMemoryLevels({60000});
    ASSERT_EQ(TF_ZylHirvale_UpdateMcRegTable(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(Block(0, 1), ElementsAre(0x100u));
    data->needUpdateDpmTables = 1;
    ASSERT_EQ(TF_ZylHirvale_UpdateMcRegTable(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Ram(kHirvaleMcTable), 0xDEADu);
    EXPECT_THAT(Block(0, 2), ElementsAre(0x102u, 0x202u));
    EXPECT_THAT(Block(1, 1), ElementsAre(0x101u));  // beyond the uploaded count: as it was
}

TEST_F(HirvaleMemory, AnOversizedVideoBiosTableIsRefused)
{
    struct Case {
        std::vector<std::uint16_t> registers;
        std::uint32_t sets;
    };
    const Case cases[] = {{PlainMcRegisters(17), 2}, {PlainMcRegisters(2), 17}};
    std::size_t failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registers.size());
        std::vector<std::uint32_t> clocks;
        for (std::uint32_t s = 0; s < c.sets; ++s) {
            clocks.push_back(10000 * (s + 1));
        }
        EXPECT_EQ(BuildTable(Vram(c.registers, clocks)), 2u);
        EXPECT_THAT(LogLines("Invalid VramInfo table."), SizeIs(++failures));
    }
    // Fifteen registers and 0xA81's two derived ones do not fit.
    std::vector<std::uint16_t> full = PlainMcRegisters(14);
    full.push_back(0xA81);
    EXPECT_EQ(BuildTable(Vram(full, {20000, 40000})), 2u);
    EXPECT_THAT(LogLines("Invalid VramInfo table."), SizeIs(++failures));
}

TEST_F(HirvaleMemory, TheArbiterTableHoldsARecordPerLevelPair)
{
    ASSERT_EQ(ZylHirvale_SetupDefaultDPMTables(Manager()), 1u);
    SetReg(0xA02, 0x3E7);
    ASSERT_EQ(ZylHirvale_ProgramMemoryTimingParameters(Manager()), 1u);
    // Record [i][j] at 72 i + 12 j: the request's words, the burst time of set F0.
    for (std::uint32_t i = 0; i < 2; ++i) {
        for (std::uint32_t j = 0; j < 2; ++j) {
            SCOPED_TRACE(testing::Message() << i << j);
            const std::uint32_t at = kHirvaleArbTable + 72 * i + 12 * j;
            EXPECT_EQ(Ram(at) & 0xFFFFFFu, 30000u * (i + 1));
            EXPECT_EQ(Ram(at + 4), j == 0 ? 15000u : 45000u);
            EXPECT_EQ(Ram(at + 8), 7u << 24);
        }
    }
    EXPECT_EQ(Ram(kHirvaleArbTable + 72 * 2), 0u);

    // The first failure is passed up and nothing is uploaded.
    Device().InstallImage(Image().SetCommandTableSource(63, kHirvaleMcFailingSource).Build());
    smc->Memory().Write(kHirvaleArbTable, 0x0B000000u);
    data->needUpdateDpmTables = 1;
    EXPECT_EQ(TF_ZylHirvale_UpdateArbTable(Manager(), nullptr, nullptr, nullptr, 1), 2u);
    EXPECT_EQ(Ram(kHirvaleArbTable), 0x0B000000u);
    EXPECT_THAT(LogLines("Error calling VBIOS to set DRAM_TIMING."), SizeIs(1));
}

TEST_F(HirvaleMemory, ArbiterSetsMoveBetweenF0AndF1)
{
    struct Case {
        std::uint32_t from;
        std::uint32_t to;
        std::uint32_t timing;
        std::uint32_t timing2;
        std::uint32_t burstShift;
    };
    const Case cases[] = {{0x0A, 0x0B, 0x9FC, 0x9FF, 5}, {0x0B, 0x0A, 0x9DD, 0x9DE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        SetReg(0x9DD, 0x100);
        SetReg(0x9DE, 0x200);
        SetReg(0x9FC, 0x101);
        SetReg(0x9FF, 0x201);
        SetReg(0xA02, 0x15u | 0x0Au << 5 | 1u << 12);
        const std::uint32_t burst = c.from == 0x0A ? 0x15 : 0x0A;
        const std::uint32_t timing = c.from == 0x0A ? 0x100 : 0x101;
        ASSERT_EQ(ZylHirvale_TransferArbSet(Manager(), c.from, c.to), 1u);
        EXPECT_EQ(Reg(c.timing), timing);
        EXPECT_EQ(Reg(c.timing2), timing + 0x100);
        EXPECT_EQ((Reg(0xA02) >> c.burstShift) & 0x1F, burst);
        EXPECT_EQ(Reg(0xA02) & (1u << 12), 1u << 12);
        EXPECT_EQ(Reg(0x96F) & 0xF, 0xFu);
        EXPECT_EQ(Reg(0x9FA) & 0xFF, c.to);
    }
    EXPECT_EQ(ZylHirvale_TransferArbSet(Manager(), 0x0C, 0x0A), 2u);
    EXPECT_EQ(ZylHirvale_TransferArbSet(Manager(), 0x0A, 0x09), 2u);

    // The disable list's reset: from the set in SMC 0x80000424 bits 8-15 back to F0.
    SetReg(0x9FC, 0x333);
    smc->Memory().Write(0x80000424, 0x0B00);
    ASSERT_EQ(TF_ZylHirvale_ResetToDefaultArbSet(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Reg(0x9DD), 0x333u);
    SetReg(0x9FC, 0x444);
    smc->Memory().Write(0x80000424, 0x0A00);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(TF_ZylHirvale_ResetToDefaultArbSet(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(RegisterWrites(0x9DD, from), IsEmpty());
}

}  // namespace
