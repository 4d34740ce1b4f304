// The Tezlin power-state table over a built video BIOS image: the import and its refusals, the
// per-level reads through the VDDC index, the edits with the dependency records that follow
// them, the ULV rebuild and the boot patch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/wattmode_table_layout.h"
#include "pravik/families/tezlin/tezlin_wattmode_table.h"
#include "tests/families/tezlin/tezlin_table.h"
#include "tests/support/log_file.h"

namespace pravik::test {
namespace {

using wattmode::Clock;
using wattmode::Word;

TEST(TezlinWattmodeTable, ImportsTheLayout)
{
    TezlinTable table;
    EXPECT_STREQ(table->GetClassName(), "CTezlinWattmodeTable");
    EXPECT_EQ(table->GetNumWMModes(), 4u);
    EXPECT_EQ(table->GetBootWMMode(), 0u);
    EXPECT_EQ(table->GetClockInfoEngineClock(), 20000u);
    EXPECT_EQ(table->GetClockInfoVDDC(), 40u);
    EXPECT_EQ(table->GetClockInfoMemoryClock(), 0u);
    std::uint16_t levels = 0;
    EXPECT_TRUE(table->GetNumDPMStates(1, &levels));
    EXPECT_EQ(levels, 3u);
    EXPECT_FALSE(table->GetNumDPMStates(4, &levels));
}

struct Refusal {
    const char* name;
    std::size_t offset;  // from the field's anchor
    std::uint8_t value;
    enum Anchor { kStates, kClocks, kNonClocks, kQvn } anchor;
};

class TezlinRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(TezlinRefusal, RefusesTheImport)
{
    std::vector<std::uint8_t> bytes = TezlinTableBytes();
    const Refusal& refusal = GetParam();
    const std::size_t extended = Word(&bytes[44]);
    const std::size_t anchors[] = {Word(&bytes[9]), Word(&bytes[11]), Word(&bytes[13]),
                                   Word(&bytes[extended + 10])};
    bytes[anchors[refusal.anchor] + refusal.offset] = refusal.value;
    std::vector<std::uint8_t> image = ImageWithTable(bytes, TezlinFirmware());
    CTezlinWattmodeTable table(image.data());
    EXPECT_FALSE(table.Initialize());
    EXPECT_EQ(table.GetTableData(), nullptr);
    EXPECT_TRUE(LogContains("CTezlinWattmodeTable::ImportWattmodeTable() - table refused: "));
}

// The state array: count, then mode 0 {1 level, non-clock 0, record 0}, mode 1 {3, 1, 1 2 3}.
INSTANTIATE_TEST_SUITE_P(
    Tables, TezlinRefusal,
    ::testing::Values(Refusal{"ClockIndexPastTheArray", 8, 5, Refusal::kStates},
                      Refusal{"NonClockIndexPastTheArray", 5, 4, Refusal::kStates},
                      Refusal{"ShortClockInfoRecords", 1, 5, Refusal::kClocks},
                      Refusal{"ClockArrayPastTheTable", 0, 200, Refusal::kClocks},
                      Refusal{"QvnBlockPastTheTable", 1, 200, Refusal::kQvn}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TezlinWattmodeTable, ReadsEachLevelThroughItsVddcIndex)
{
    GnbVoltageControl voltages;
    TezlinTable table(&voltages);
    struct Case {
        std::uint32_t mode, level, engine, vddc, eclk, vclk, dclk, samu, acp;
    };
    for (const Case& c : {Case{1, 0, 30000, 36, 10000, 0, 0, 20000, 0},
                          Case{1, 1, 40000, 32, 20000, 40000, 30000, 30000, 40000},
                          Case{1, 2, 50000, 28, 0, 53300, 40000, 0, 30000},
                          Case{2, 1, 40000, 32, 20000, 40000, 30000, 30000, 40000},
                          Case{1, 3, 0, 0, 0, 0, 0, 0, 0}, Case{4, 0, 0, 0, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.level));
        EXPECT_EQ(table->GetEngineClock(c.mode, c.level), c.engine);
        EXPECT_EQ(table->GetVDDC(c.mode, c.level), c.vddc);
        EXPECT_EQ(table->GetEVCLK(c.mode, c.level), c.eclk);
        EXPECT_EQ(table->GetVCLK(c.mode, c.level), c.vclk);
        EXPECT_EQ(table->GetDCLK(c.mode, c.level), c.dclk);
        EXPECT_EQ(table->GetSAMUCLK(c.mode, c.level), c.samu);
        EXPECT_EQ(table->GetACPCLK(c.mode, c.level), c.acp);
        EXPECT_DOUBLE_EQ(table->GetVDDNB(c.mode, c.level), 1.55 - c.vddc * 0.00625);
        EXPECT_EQ(table->GetMemoryClock(c.mode, c.level), 0u);
        EXPECT_EQ(table->GetVDDCI(c.mode, c.level), 0u);
    }
    EXPECT_TRUE(
        LogContains("CTezlinWattmodeTable::GetEngineClock() mode = 1, state = 3, value = 0"));
    TezlinTable plain;
    EXPECT_EQ(plain->GetVDDNB(1, 0), 0.0);
}

TEST(TezlinWattmodeTable, ListsTheVddcIndexesAndTheHighestVoltage)
{
    TezlinTable table;
    std::vector<std::uint32_t> list;
    EXPECT_EQ(table->GetVDDCList(list), 3u);
    EXPECT_EQ(list, (std::vector<std::uint32_t>{36, 32, 28}));
    EXPECT_EQ(table->GetVDDCList(list), 3u);
    std::vector<std::uint32_t> all;
    EXPECT_EQ(table->GetVDDCListAll(all), 4u);
    EXPECT_EQ(all, (std::vector<std::uint32_t>{40, 36, 32, 28}));
    EXPECT_EQ(table->GetMaxVDDC(false), 28u);
    EXPECT_TRUE(LogContains("CTezlinWattmodeTable::GetMaxVDDC() max_vddnb = 28"));
    EXPECT_TRUE(table->SetVDDCAll(50));
    EXPECT_EQ(table->GetMaxVDDC(true), 36u);  // the ULV level
    TezlinTable bootOnly(nullptr, TezlinTableBytes(BootOnlyTezlinTable()));
    EXPECT_EQ(bootOnly->GetMaxVDDC(false), 0xFFFFFFFFu);
}

TEST(TezlinWattmodeTable, AnsweredOperationsChangeNothing)
{
    TezlinTable table;
    const std::vector<std::uint8_t> before = Bytes(*table);
    std::uint8_t gen = 7;
    bool found = false;
    EXPECT_TRUE(table->SetMemoryClock(1, 0, 90000));
    EXPECT_TRUE(table->SetVDDCI(1, 0, 900));
    EXPECT_TRUE(table->SetMemoryClockAll(90000));
    EXPECT_TRUE(table->SetVDDCIAll(900));
    EXPECT_TRUE(table->SetPCIEGen(1, 2));
    EXPECT_TRUE(table->SetPCIELaneAll(16));
    EXPECT_TRUE(table->GetMaxPCIEGen(1, &gen));
    EXPECT_EQ(gen, 7);
    EXPECT_FALSE(table->AppendState(before.data(), before.data(), 1));
    EXPECT_FALSE(table->SetFlagInAllClockInfo(1, true));
    EXPECT_FALSE(table->GetFlagSetInAnyClockInfo(1, &found));
    EXPECT_TRUE(LogContains("CTezlinWattmodeTable::GetFlagSetInAnyClockInfo() not supported."));
    EXPECT_EQ(Bytes(*table), before);
}

TEST(TezlinWattmodeTable, SetEngineClockMovesTheFirstDependencyRecordOfTheOldClock)
{
    TezlinTable table;
    EXPECT_TRUE(table->SetEngineClock(1, 1, 0x1000000 | 45000));
    EXPECT_EQ(table->GetEngineClock(1, 1), 45000u);
    EXPECT_EQ(table->GetEngineClock(2, 1), 45000u);  // the same record
    EXPECT_EQ(SclkRecords(*table), (std::vector<std::uint32_t>{30000, 45000, 50000, 40000}));
    EXPECT_FALSE(table->SetEngineClock(1, 3, 1));
    EXPECT_TRUE(LogContains(
        "CTezlinWattmodeTable::SetEngineClock() mode = 1, state = 3, clock info not found."));
}

TEST(TezlinWattmodeTable, SetVddcMovesTheFirstRecordsOfTheOldIndex)
{
    TezlinTable table;
    EXPECT_TRUE(table->SetVDDC(1, 1, 30));
    EXPECT_EQ(table->GetVDDC(1, 1), 30u);
    EXPECT_EQ(SclkVoltages(*table), (std::vector<std::uint32_t>{36, 30, 28, 32}));
    EXPECT_EQ(table->GetSAMUCLK(1, 1), 30000u);
    EXPECT_EQ(table->GetACPCLK(1, 1), 40000u);
    EXPECT_EQ(table->GetEVCLK(1, 1), 20000u);
    EXPECT_EQ(table->GetVCLK(1, 1), 40000u);
    EXPECT_FALSE(table->SetVDDC(3, 1, 30));
}

TEST(TezlinWattmodeTable, TableWideEditsRebuildASharedUlvStateAndKeepItsValues)
{
    TezlinTable table;
    const std::vector<std::uint8_t> before = Bytes(*table);
    EXPECT_TRUE(table->SetEngineClockAll(70000));
    EXPECT_TRUE(table->SetVDDCAll(20));
    const std::vector<std::uint8_t> after = Bytes(*table);
    EXPECT_EQ(after.size(), before.size() + 8u);
    EXPECT_EQ(Word(after.data()), after.size());
    EXPECT_EQ(after[Word(&after[11])], 5u);  // four records and the ULV copy
    EXPECT_EQ(after[Word(&after[13])], 4u);  // the non-clock count stays true
    EXPECT_EQ(table->GetEngineClock(3, 0), 30000u);
    EXPECT_EQ(table->GetVDDC(3, 0), 36u);
    EXPECT_EQ(table->GetEngineClock(0, 0), 20000u);
    EXPECT_EQ(table->GetVDDC(0, 0), 40u);
    for (const std::uint32_t mode : {1u, 2u}) {
        EXPECT_EQ(table->GetEngineClock(mode, 0), 70000u);
        EXPECT_EQ(table->GetVDDC(mode, 1), 20u);
    }
    // The blocks came along with the rebuild and took the voltage.
    EXPECT_EQ(SclkRecords(*table), (std::vector<std::uint32_t>{70000, 70000, 70000, 70000}));
    EXPECT_EQ(table->GetSAMUCLK(1, 0), 20000u);
    EXPECT_EQ(table->GetEVCLK(1, 0), 10000u);
    EXPECT_EQ(table->GetVCLK(1, 0), 40000u);
    EXPECT_EQ(table->GetACPCLK(1, 0), 30000u);
}

TEST(TezlinWattmodeTable, PatchBootStateChangesOnlyTheBootLevels)
{
    sim::VbiosFirmwareInfo firmware = TezlinFirmware();
    firmware.formatRevision = 2;
    firmware.contentRevision = 2;
    firmware.defaultEngineClock = 35000;
    firmware.bootUpVddc = 44;
    TezlinTable table(nullptr, TezlinTableBytes(), firmware);
    EXPECT_TRUE(table->PatchBootState());
    EXPECT_EQ(table->GetEngineClock(0, 0), 35000u);
    EXPECT_EQ(table->GetVDDC(0, 0), 44u);
    EXPECT_EQ(table->GetEngineClock(1, 0), 30000u);
    TezlinTable old;
    const std::vector<std::uint8_t> before = Bytes(*old);
    EXPECT_FALSE(old->PatchBootState());
    EXPECT_TRUE(
        LogContains("CTezlinWattmodeTable::PatchBootState() - Invalid "
                    "TableFormatRevision or TableContentRevision"));
    EXPECT_EQ(Bytes(*old), before);
}

TEST(TezlinWattmodeTable, ACloneHasNoRecordViewsUntilImported)
{
    TezlinTable table;
    std::unique_ptr<CWattmodeTable> clone = table->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetClassName(), "CTezlinWattmodeTable");
    EXPECT_TRUE(clone->SetEngineClock(1, 1, 45000));
    EXPECT_EQ(clone->GetEngineClock(1, 1), 45000u);
    EXPECT_EQ(clone->GetSAMUCLK(1, 1), 0u);
    EXPECT_EQ(SclkRecords(*table), (std::vector<std::uint32_t>{30000, 40000, 50000, 40000}));
    EXPECT_EQ(table->GetEngineClock(1, 1), 40000u);
}

}  // namespace
}  // namespace pravik::test
