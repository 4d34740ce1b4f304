// Gorvale mode changes through the WM exports, down the power-state manager's Gorvale back end
// to the simulated SMC: the mode's levels in the SMC's state table, the boot mode back, and an
// SMC image override that the next upload writes; a manager state written back as table records
// and dumped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table.h"
#include "pravik/families/gorvale/gv_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_wattmode.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/powerstate/gorvale_power_board.h"
#include "tests/powerstate/gorvale_power_fixture.h"
#include "tests/support/power_state_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

constexpr std::uint32_t kGorvaleWattmodeModeStateTable = 0x1000;  // the placeholder images' header
constexpr std::uint32_t kGorvaleWattmodeModeDriverState = 640;
constexpr std::uint32_t kGorvaleWattmodeModeLevelSize = 148;
constexpr std::uint32_t kGorvaleWattmodeModeEngineClock =
    4 + 16 + 24;  // in a state: its header, then the level's
constexpr std::uint32_t kImageStart = 0x10000;
constexpr std::uint32_t kLeaveBootMode = 0x5E;

sim::GorvaleSmcBlocks& Smc()
{
    return GorvaleBoard::Registers().Blocks<sim::GorvaleSmcBlocks>();
}

std::uint32_t Ram(std::uint32_t address)
{
    return Smc().Memory().Read(address);
}

std::uint32_t CurrentMode(DeviceHandle handle)
{
    std::uint32_t mode = 0xFF;
    EXPECT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    return mode;
}

class GorvaleModeChange : public testing::TestWithParam<std::uint16_t> {};

// The performance mode's three levels reach the driver state; the SMC is told to switch to it.
// Back in the boot mode the manager is shut down; a mode past the table changes nothing.
TEST_P(GorvaleModeChange, TheModesLevelsReachTheSmcStateTable)
{
    const DeviceHandle handle = GorvalePowerBoard(GetParam()).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(CurrentMode(handle), 1u);
    EXPECT_EQ(Ram(kGorvaleWattmodeModeStateTable + kGorvaleWattmodeModeDriverState), 0x01030000u);
    EXPECT_EQ(Ram(kGorvaleWattmodeModeStateTable + kGorvaleWattmodeModeDriverState +
                  2 * kGorvaleWattmodeModeLevelSize + kGorvaleWattmodeModeEngineClock),
              90000u);
    // The switch to the driver state, Loadtrim on again, then the SMC told the boot mode is left.
    std::vector<std::uint32_t> expected = WithLoadtrimEnabled({GorvaleSmc_SwitchToSwState}, true);
    expected.push_back(kLeaveBootMode);
    EXPECT_EQ(LastMessages(MessageIds(Smc().Smc()), expected.size()), expected);

    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(CurrentMode(handle), 0u);
    EXPECT_NE(PRAVIK_WM_SetWattmodeMode(handle, 9), PRAVIK_RESULT_OK);
    EXPECT_EQ(CurrentMode(handle), 0u);
}

INSTANTIATE_TEST_SUITE_P(Chips, GorvaleModeChange, testing::Values(kBorrakId, kZibenId),
                         [](const auto& test) {
                             return std::string(test.param == kBorrakId ? "Borrak" : "Ziben");
                         });

// A raw image (the chip's own with its last dword changed) is what the next upload writes.
TEST(GorvaleSmcOverrideUpload, TheOverrideReachesSmcMemoryAtTheNextUpload)
{
    const DeviceHandle handle = GorvalePowerBoard(kBorrakId).Start();
    ASSERT_NE(handle, 0u);
    const ZylGorvaleSmcFirmwareSection& own = ZylGorvale_GetSmcFirmware(0)->section;
    std::string image(reinterpret_cast<const char*>(own.bytes), own.byteCount);
    const std::uint32_t last = own.byteCount - 4;
    image.replace(last, 4, "\x12\x34\x56\x78", 4);
    const std::string file = (MakeScratchDir() / "smc.bin").string();
    WriteFile(file, image);
    ASSERT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, file.c_str(), 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Ram(kImageStart + last), 0u) << "nothing is written before the upload";
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Ram(kImageStart + last), 0x12345678u);
    EXPECT_EQ(Ram(kImageStart), 0x04520000u);
}

}  // namespace
}  // namespace pravik::test

namespace pravik::test {
namespace {

// The control with its power-state manager in reach.
class GorvaleControlWithManager : public CGVWattmodeControl {
public:
    using CGVWattmodeControl::CGVWattmodeControl;
    using CGVWattmodeControl::GetManagerInstance;
};

// The manager up on a Borrak, its performance state (three levels, leakage VDDCs resolved) read.
class GorvaleManagerState : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(GorvalePowerBoard(kBorrakId).Start(), 0u);
        m_control.emplace(&GorvaleBoard::Device());
        ASSERT_TRUE(m_control->InitializeHardwareManager());
        ZYM_HwMgr* manager = m_control->GetManagerInstance()->hwMgr;
        ASSERT_EQ(ZYM_GetWattmodeTableEntry(manager, 1, State()), 1u);
    }
    ZYM_PowerState* State()
    {
        return static_cast<ZYM_PowerState*>(static_cast<void*>(m_state.data()));
    }

    std::optional<GorvaleControlWithManager> m_control;
    std::vector<std::uint8_t> m_state =
        std::vector<std::uint8_t>(sizeof(ZYM_PowerState) + ZylGorvale_PowerStateSize, 0);
};

// The state comes back as table records of the Gorvale layout, which the table takes as a new
// state.
TEST_F(GorvaleManagerState, IsWrittenBackInTheTablesLayout)
{
    std::array<std::uint8_t, 24> nonClock{};
    std::array<std::uint8_t, 5 * 16> clockInfos{};
    ASSERT_EQ(m_control->ConvertHwStateToTableState(State(), nonClock.data(), clockInfos.data()),
              3u);
    EXPECT_EQ(nonClock[0] & 0x7, 5);
    CWattmodeTable& table = *GorvaleBoard::Device().GetWattmodeTable();
    const std::uint32_t mode = table.GetNumWMModes();
    ASSERT_TRUE(table.AppendState(nonClock.data(), clockInfos.data(), 3));
    const std::vector<std::array<std::uint32_t, 3>> expected = {
        {50000, 60000, 900}, {70000, 90000, 1000}, {90000, 120000, 1150}};
    for (std::uint32_t level = 0; level < expected.size(); ++level) {
        EXPECT_EQ(table.GetEngineClock(mode, level), expected[level][0]) << level;
        EXPECT_EQ(table.GetMemoryClock(mode, level), expected[level][1]) << level;
        EXPECT_EQ(table.GetVDDC(mode, level), expected[level][2]) << level;
        EXPECT_EQ(table.GetVDDCI(mode, level), 950u) << level;
    }
}

// Its Gorvale part, field by field.
TEST_F(GorvaleManagerState, IsDumpedFieldByField)
{
    m_control->Dump_WM_PowerState(State());
    const std::vector<std::string> lines = LogLines("Dump_WM_PowerState() - ");
    ASSERT_THAT(lines, SizeIs(2 + 3 * 5 + 5));
    EXPECT_THAT(lines[0], testing::StartsWith("(Debug) Dump_WM_PowerState() - magic = "));
    const std::vector<std::string> expected = {"performanceLevelCount = 3",
                                               "level [0].engineClock = 50000",
                                               "level [0].memoryClock = 60000",
                                               "level [0].vddc        = 900",
                                               "level [0].vddci       = 950",
                                               "level [0].pcieGen     = 0",
                                               "level [2].engineClock = 90000",
                                               "level [2].vddc        = 1150",
                                               "qvxClocks.DCLK = 0",
                                               "qvxClocks.VCLK = 0"};
    for (const std::string& text : expected) {
        EXPECT_THAT(LogLines("Dump_WM_PowerState() - " + text), SizeIs(1)) << text;
    }
    EXPECT_THAT(lines.back(),
                testing::StartsWith("(Debug) Dump_WM_PowerState() - qvnClocks.ECCLK"));
}

// A current mode past the manager's states (from the scratch register) is refused before any
// state is patched.
TEST(GorvaleAdjustRules, ACurrentModePastThePrimaryStatesIsRefused)
{
    const DeviceHandle handle = GorvalePowerBoard(kZibenId).Start();
    ASSERT_NE(handle, 0u);
    const std::uint32_t scratch = GorvaleBoard::Device().GetStatusScratchRegister();
    ASSERT_NE(scratch, 0u);
    GorvaleBoard::Registers().PokeIndex(scratch, 0x80000007u);
    CWattmodeTable& table = *GorvaleBoard::Device().GetWattmodeTable();
    const std::uint32_t modes = table.GetNumWMModes();
    EXPECT_NE(PRAVIK_WM_ApplyStateAdjustRules(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(table.GetNumWMModes(), modes);
    EXPECT_EQ(LogLines("CGVWattmodeControl::ApplyStateAdjustRules - the current mode 7 has no "
                       "primary state.")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("failure in ZYM_ApplyStateAdjustRules").empty());
}

}  // namespace
}  // namespace pravik::test
