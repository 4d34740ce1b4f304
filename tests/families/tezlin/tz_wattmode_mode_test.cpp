// The Tezlin Wattmode control's mode changes through the exports on a simulated Tezlin APU whose
// power-state manager runs the Mx back end: the mode recorded in 0x184B, the boot mode stopping
// the manager, a scratch mode past the table, and the restart of the library on the same
// machine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/device/wattmode_table.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/families/tezlin/tezlin_table.h"
#include "tests/support/apu_wattmode_exports.h"
#include "tests/support/power_state_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

constexpr std::uint32_t kModeScratch = 0x184B;
constexpr std::uint32_t kModeValid = 1u << 31;
constexpr std::uint32_t kBoot = 0;
constexpr std::uint32_t kPerformance = 1;

sim::MxSystemInfo SystemInfo()
{
    sim::MxSystemInfo info;
    info.common.memoryClock = 53300;
    info.common.bootEngineClock = 20000;
    info.common.dentistVcoFrequency = 360000;
    info.common.engineClocks = {{{20000, 0, 0x40}, {40000, 1, 0x30}, {60000, 2, 0x20}}};
    info.nbPStateMemoryClocks = {{53300, 40000, 33300, 26600}};
    info.bootNbVoltageIndex = 1;
    return info;
}

// The Tezlin table (mode 0 boot, 1 performance, 2 video, 3 ULV) with the Mx system info; the
// SMC running, its DPM table and soft registers in SMU RAM; the engine clock's DID in force.
TezlinBoard ModeBoard()
{
    TezlinBoard board = TezlinApuBoard();
    GiveApuPowerTables(*board.image, TezlinTableBytes(),
                       sim::IntegratedSystemInfoTable(SystemInfo()));
    board.block["smu"] = {{"0x20014", "0x00020105"},
                          {"0x80000370", "0x20101"},
                          {"0x20034", "0x10000"},
                          {"0x20030", "0x11000"},
                          {"0xC05000B4", (16u << 8) | 24u}};
    return board;
}

class TZWattmodeMode : public testing::Test, protected ApuWattmodeExports {
protected:
    void SetUp() override
    {
        handle = ModeBoard().Start();
        ASSERT_NE(handle, 0u);
    }
    // The library taken down with its devices and started again on the same machine.
    void Restart()
    {
        PRAVIK_Configure(0x20);
        ASSERT_EQ(PRAVIK_DeInitialize(), 0u);
        handle = InitializeToFirstDevice();
        ASSERT_NE(handle, 0u);
    }
    static std::filesystem::path SaveFile()
    {
        return CStaticMemoryPoolManager::Instance(1, 0)->FileName();
    }
};

TEST_F(TZWattmodeMode, AModeIsRecordedWithTheValidBitAndTheBootModeStopsTheManager)
{
    Write(kModeScratch, 0x00ABCD00);
    ASSERT_EQ(Mode(), kBoot);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0x10000 | kPerformance), 0u)
        << "the low 16 bits count";
    EXPECT_EQ(Read(kModeScratch), kModeValid | 0x00ABCD00 | kPerformance);
    EXPECT_EQ(Mode(), kPerformance);
    EXPECT_THAT(LogLines("CTezlinWattmodeControl::SetWMMode() WM mode = 1 is valid !!"), SizeIs(1));
    EXPECT_THAT(LogLines("ZYM_SetPowerState : from = 0, to = 1"), SizeIs(1));
    EXPECT_THAT(LogLines("ZYM_SetPowerState : result = 1"), SizeIs(1));

    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kBoot), 0u);
    EXPECT_EQ(Mode(), kBoot);
    EXPECT_THAT(LogLines("target WM mode is BOOT, deinitializing hardware manager."), SizeIs(1));
    EXPECT_THAT(LogLines("failed to deinitialize"), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 4), 1u) << "beyond the table";
    EXPECT_EQ(Mode(), kBoot);
}

TEST_F(TZWattmodeMode, AtTheBootModeNoActionIsTaken)
{
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kBoot), 0u);
    EXPECT_THAT(LogLines("is boot state and current Wattmode mode is also boot state. No action "
                         "taken."),
                SizeIs(1));
    EXPECT_THAT(LogLines("ZYM_SetPowerState"), IsEmpty());
}

// The scratch register is shared with other tools: a mode past the table is taken as the boot
// mode rather than indexing past the manager's entries.
TEST_F(TZWattmodeMode, AScratchModePastTheTableIsTheBootMode)
{
    Write(kModeScratch, kModeValid | 0x7F);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kPerformance), 0u);
    EXPECT_THAT(LogLines("current mode 127 names none of the 4 table entries: taken as the boot "
                         "mode 0."),
                SizeIs(1));
    EXPECT_THAT(LogLines("ZYM_SetPowerState : from = 0, to = 1"), SizeIs(1));
    EXPECT_EQ(Read(kModeScratch), kModeValid | kPerformance);
}

// 0x184B outlives the library; the pool's save file is written at a mode other than the boot
// mode and deleted at the boot mode.
TEST_F(TZWattmodeMode, ARestartFindsTheModeAndTheBootModeDeletesTheSaveFile)
{
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kPerformance), 0u);
    Restart();
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(Read(kModeScratch) & (kModeValid | 0xFF), kModeValid | kPerformance);
    EXPECT_EQ(Mode(), kPerformance);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kBoot), 0u);
    EXPECT_THAT(LogLines("restore failed"), IsEmpty()) << "the manager taken back";
    EXPECT_THAT(LogLines("ZYM_DisableDynamicStateManagement : "), IsEmpty());
    EXPECT_EQ(Mode(), kBoot);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    Restart();
    EXPECT_EQ(Mode(), kBoot);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

// Started afresh while the hardware is in another mode (its save file gone), the manager is
// first brought to that mode.
TEST_F(TZWattmodeMode, ARestartWithoutTheSaveFileStartsAfreshAndResynchronises)
{
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kPerformance), 0u);
    const std::filesystem::path saved = SaveFile();
    PRAVIK_Configure(0x20);
    ASSERT_EQ(PRAVIK_DeInitialize(), 0u);
    ASSERT_TRUE(std::filesystem::remove(saved));
    handle = InitializeToFirstDevice();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kBoot), 0u);
    EXPECT_THAT(LogLines("presistent storage restore failed!!, reverting to reinitialize."),
                SizeIs(1));
    EXPECT_THAT(LogLines("ZYM_DisableDynamicStateManagement : 1"), SizeIs(1));
    EXPECT_THAT(LogLines("ZYM_SetPowerState : from = 1, to = 0"), SizeIs(1));
    EXPECT_EQ(Mode(), kBoot);
}

// The table path of the clock change: out of the mode to the boot mode, the table's records
// given the engine clock, then back.
TEST_F(TZWattmodeMode, TheTablePathLeavesTheModeEditsTheTableAndComesBack)
{
    TezlinBoard::Registers().Smu().Plain().Write(0x3F818, 0x1);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kPerformance), 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    double vddc = 0;
    double vddci = 0;
    const ExportResult result = PRAVIK_WM_SetClocksVoltages(handle, 45000, &engine, 0, &memory, 0,
                                                            &vddc, 0, &vddci, 0, 0, 0);
    EXPECT_THAT(LogLines("ZYM_SetPowerState : from = 1, to = 0"), SizeIs(1));
    EXPECT_THAT(LogLines("ZYM_SetPowerState : from = 0, to = 1"), SizeIs(2));
    EXPECT_EQ(Mode(), kPerformance);
    EXPECT_EQ(TezlinBoard::Device().GetWattmodeTable()->GetEngineClock(kPerformance, 0), 45000u);
    EXPECT_EQ(result, PRAVIK_RESULT_OK);
}

}  // namespace
}  // namespace pravik::test
