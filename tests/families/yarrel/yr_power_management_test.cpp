// The Yarrel power-management control through the PM exports on a simulated Yarrel APU: the
// clock-gating table with the SDMA engines' gating and without BIF light sleep, QVN and QVX
// gating by their own registers, QVX power gating and its bounded status waits, the QVX event
// counter and the BAPM parameters in units of 1/4000.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "pravik/families/yarrel/yarrel_power_management_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_pm.h"
#include "pravik/frame/pravik_wattmode_levels.h"
#include "pravik/platform/sim/yarrel/yarrel_power_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/pm_block_indexes.h"
#include "tests/support/sim_machine.h"
#include "tests/support/tcc_window_words.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kQvxCounter = 0xC0200180;
const std::string kClass = "CYarrelPowerManagementControl::";

std::uint32_t Mm(std::uint32_t index)
{
    return YarrelBoard::Registers().PeekIndex(index);
}

// The dword indices among these that the trace shows accessed (kind " READ " or " WRITE ")
// from the line on, in order.
std::vector<std::uint32_t> IndicesAccessed(const char* kind,
                                           std::initializer_list<std::uint32_t> indices,
                                           std::size_t from)
{
    std::vector<std::uint32_t> accessed;
    const std::vector<std::string> trace = TraceLines();
    for (std::size_t i = from; i < trace.size(); ++i) {
        for (const std::uint32_t index : indices) {
            char offset[40];
            std::snprintf(offset, sizeof offset, " offset=0x%X value=", index * 4);
            if (trace[i].find(kind) != std::string::npos &&
                trace[i].find(offset) != std::string::npos) {
                accessed.push_back(index);
            }
        }
    }
    return accessed;
}

// What a test's board holds at start besides the defaults.
struct BoardSetup {
    nlohmann::json smu = nlohmann::json::object();
    nlohmann::json registers = nlohmann::json::object();
    bool qvxGatingFollows = true;
};

CYarrelPowerManagementControl& PowerManagementControl()
{
    return dynamic_cast<CYarrelPowerManagementControl&>(
        *YarrelBoard::Device().GetPowerManagementControl());
}

class YRPowerManagement : public ::testing::Test {
protected:
    void Start(const BoardSetup& setup = {})
    {
        YarrelBoard board = YarrelApuBoard();
        board.block["smu"] = setup.smu;
        board.block["qvx_gating_follows"] = setup.qvxGatingFollows;
        board.registers = setup.registers;
        m_handle = board.Start();
        ASSERT_NE(m_handle, 0u);
    }
    // 1 gating, 0 not, as the export writes it.
    std::uint32_t ClockStatus(std::uint32_t index) const
    {
        std::uint32_t status = 7;
        EXPECT_EQ(PRAVIK_PM_GetClockGatingStatus(m_handle, index, &status), PRAVIK_RESULT_OK);
        return status;
    }
    void SetClockGating(std::uint32_t index, std::uint32_t enable) const
    {
        ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, index, enable), PRAVIK_RESULT_OK);
    }
    void SetPowerGating(std::uint32_t enable) const
    {
        ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kQvxPowerIndex, enable),
                  PRAVIK_RESULT_OK);
    }

    DeviceHandle m_handle = 0;
};

class YRPowerManagementBoards : public YarrelBoards {};

// Capability bits per export index: 1 readable, 2 switchable. SDMA medium grain (21) is
// switched here, BIF light sleep (11) is not; QVX is the one power-gated block. No power levels.
TEST_P(YRPowerManagementBoards, TheExportsSeeTheYarrelGatingTables)
{
    const DeviceHandle handle = Board().Start();
    ASSERT_NE(handle, 0u);
    constexpr std::uint32_t kClockBits[16] = {1, 1, 1, 2, 2, 2, 0, 0, 3, 3, 0, 0, 0, 3, 3, 0};
    for (std::uint32_t index = 0; index < 16; ++index) {
        std::uint32_t bits = 9;
        ASSERT_EQ(PRAVIK_PM_QueryClockGating(handle, index, &bits), PRAVIK_RESULT_OK);
        EXPECT_EQ(bits, kClockBits[index]) << index;
        ASSERT_EQ(PRAVIK_PM_QueryPowerGating(handle, index, &bits), PRAVIK_RESULT_OK);
        EXPECT_EQ(bits, index == kQvxPowerIndex ? 7u : 0u) << index;
    }
    std::uint32_t count = 5;
    EXPECT_EQ(PRAVIK_PM_GetPowerGatingCount(handle, kQvxPowerIndex, &count),
              PRAVIK_RESULT_NOT_SUPPORTED);
    std::uint32_t level = 0xDEAD;
    EXPECT_NE(PRAVIK_WM_SetPowerLevel(handle, 50), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_WM_GetPowerLevel(handle, &level, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(level, 0xDEADu);
}

INSTANTIATE_TEST_SUITE_P(Boards, YRPowerManagementBoards, kYarrelBoards, YarrelBoardName);

TEST_F(YRPowerManagement, BifLightSleepDoesNothingAndSdmaGatingIsSwitched)
{
    Start({.registers = {{"0x3403", 0x00FF0000}, {"0x3603", 0x12}}});
    CYarrelPowerManagementControl& control = PowerManagementControl();
    std::size_t from = TraceLines().size();
    control.SetClockGatingControl(11, 1);
    EXPECT_EQ(TraceLines().size(), from);
    SetClockGating(kBifLightSleepIndex, 1);
    EXPECT_TRUE(LogLines("PCIEReg32").empty());

    from = TraceLines().size();
    SetClockGating(kSdmaClockIndex, 0);
    SetClockGating(kSdmaClockIndex, 0);
    EXPECT_EQ(RegisterWrites(0x3403, from), (std::vector<std::uint32_t>{0xFFFF0000}));
    EXPECT_EQ(RegisterWrites(0x3603, from), (std::vector<std::uint32_t>{0xFF000012}));
    from = TraceLines().size();
    SetClockGating(kSdmaClockIndex, 1);
    EXPECT_EQ(RegisterWrites(0x3403, from), (std::vector<std::uint32_t>{0x100}));
    EXPECT_EQ(RegisterWrites(0x3603, from), (std::vector<std::uint32_t>{0x100}));
    EXPECT_EQ(IndicesAccessed(" WRITE ", {0x3403, 0x3603}, from),
              (std::vector<std::uint32_t>{0x3403, 0x3603}));
}

// QVN and QVX clock gating read their own bits whatever the power-gating state says.
TEST_F(YRPowerManagement, VideoClockGatingSequences)
{
    Start({.smu = {{"0xC020029C", 0x6}},
           .registers = {
               {"0x81EF", 0x0007E000}, {"0x81F0", 0x1}, {"0x3D28", 0x55}, {"0x3D29", 0x8000}}});
    SetClockGating(kQvnClockIndex, 1);
    EXPECT_EQ(Mm(0x80BE), 1u << 16);
    EXPECT_EQ(Mm(0x81EF), 0x3F000000u);
    EXPECT_EQ(Mm(0x81F0), 0x1u);
    EXPECT_EQ(ClockStatus(kQvnClockIndex), 1u);
    SetClockGating(kQvnClockIndex, 0);
    EXPECT_EQ(Mm(0x80BE), 0u);
    EXPECT_EQ(Mm(0x81EF), 0x0007E000u);
    EXPECT_EQ(Mm(0x81F0), 0xFFu);
    EXPECT_EQ(ClockStatus(kQvnClockIndex), 0u);

    const std::size_t from = TraceLines().size();
    SetClockGating(kQvxClockIndex, 1);
    EXPECT_EQ(RegisterWrites(0x3D28, from), (std::vector<std::uint32_t>{0xC0, 0x55}));
    EXPECT_EQ(RegisterWrites(0x3D29, from), (std::vector<std::uint32_t>{0xBFFF}));
    EXPECT_EQ(Mm(0x3D2C), 1u);
    EXPECT_EQ(ClockStatus(kQvxClockIndex), 1u);
    EXPECT_TRUE(RegisterWrites(0x81, from).empty()) << "no SMC register write";
    SetClockGating(kQvxClockIndex, 0);
    EXPECT_EQ(ClockStatus(kQvxClockIndex), 0u);
}

// MC gating writes all nine registers every time; HDP gating only when its bit changes.
TEST_F(YRPowerManagement, McRegistersAlwaysAndHdpOnlyWhenChanged)
{
    Start({.registers = {{"0xB00", 0x800000}}});
    const std::size_t from = TraceLines().size();
    SetClockGating(kMcLightSleepIndex, 1);
    SetClockGating(kMcLightSleepIndex, 1);
    SetClockGating(kMcClockIndex, 1);
    for (const std::uint32_t reg :
         {0x82E, 0x830, 0x82F, 0x91E, 0xCD4, 0x993, 0x992, 0x994, 0x570}) {
        EXPECT_EQ(RegisterWrites(reg, from),
                  (std::vector<std::uint32_t>{1u << 19, 1u << 19, 3u << 18}))
            << reg;
    }
    EXPECT_EQ(ClockStatus(kHdpClockIndex), 0u);
    SetClockGating(kHdpClockIndex, 1);
    SetClockGating(kHdpClockIndex, 1);
    SetClockGating(kHdpLightSleepIndex, 0);
    EXPECT_EQ(RegisterWrites(0xB00, from), (std::vector<std::uint32_t>{0}));
    EXPECT_TRUE(RegisterWrites(0xBD4, from).empty());
    EXPECT_EQ(ClockStatus(kHdpClockIndex), 1u);
}

TEST_F(YRPowerManagement, QvxPowerGatingWaitsForBothStatusWords)
{
    Start({.smu = {{"0xC020029C", 0x4}}});
    std::size_t from = TraceLines().size();
    SetPowerGating(1);
    EXPECT_EQ(RegisterWrites(0x38FC, from), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(RegisterWrites(0x38F8, from), (std::vector<std::uint32_t>{0x5FF}));
    EXPECT_EQ(YarrelBoard::Device().MMRegRead32(0x38FA) & 3, 2u);
    EXPECT_EQ(YarrelBoard::Device().MMRegRead32(0x38FB) & 3, 2u);
    from = TraceLines().size();
    SetPowerGating(0);
    EXPECT_EQ(RegisterWrites(0x38F8, from), (std::vector<std::uint32_t>{0x6FF}));
    EXPECT_EQ(RegisterWrites(0x38FC, from), (std::vector<std::uint32_t>{0}));
    EXPECT_TRUE(LogLines(kClass + "WaitFor() : Timed out.").empty());

    std::uint32_t state = 7;
    ASSERT_EQ(PRAVIK_PM_GetPowerGatingState(m_handle, kQvxPowerIndex, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, 1u) << "bit 2 of 0xC020029C set: powered";
    YarrelBoard::Registers().Smu().Plain().Write(0xC020029C, 0);
    ASSERT_EQ(PRAVIK_PM_GetPowerGatingState(m_handle, kQvxPowerIndex, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, 0u);
    std::uint32_t status = 7;
    ASSERT_EQ(PRAVIK_PM_GetPowerGatingStatus(m_handle, kQvxPowerIndex, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
}

// Status words that never follow: 100 reads each, two timeout lines, and the writes go on.
TEST_F(YRPowerManagement, QvxPowerGatingTimeoutsAreLoggedAndTheSequenceCompletes)
{
    Start({.qvxGatingFollows = false});
    const std::size_t from = TraceLines().size();
    SetPowerGating(1);
    std::vector<std::uint32_t> reads(100, 0x38FA);
    reads.insert(reads.end(), 100, 0x38FB);
    EXPECT_EQ(IndicesAccessed(" READ ", {0x38FA, 0x38FB}, from), reads);
    EXPECT_EQ(LogLines(kClass + "WaitFor() : Timed out.").size(), 2u);
    EXPECT_EQ(RegisterWrites(0x38F8, from), (std::vector<std::uint32_t>{0x5FF}));
    EXPECT_TRUE(PowerManagementControl().WaitFor(0x38FA, 3, 0));
}

TEST_F(YRPowerManagement, OnlyTheQvxCounterIsWatched)
{
    Start({.smu = {{"0xC0200178", 0xFFFFFFFF}}});
    EXPECT_FALSE(PowerManagementControl().PowerGatingCounterChanged(2));
    EXPECT_EQ((YarrelBoard::Registers().Smu().Plain().Read(0xC0200178) >> 8) & 7, 2u);
    EXPECT_FALSE(PowerManagementControl().PowerGatingCounterChanged(2));
    EXPECT_TRUE(YarrelBoard::Registers().Blocks<sim::YarrelPowerBlocks>().Bump(kQvxCounter));
    EXPECT_TRUE(PowerManagementControl().PowerGatingCounterChanged(2));
    const std::size_t lines = TraceLines().size();
    for (const std::uint32_t block : {0u, 1u, 4u, 6u, 11u}) {
        EXPECT_FALSE(PowerManagementControl().PowerGatingCounterChanged(block)) << block;
    }
    EXPECT_EQ(TraceLines().size(), lines);
}

TEST_F(YRPowerManagement, BapmParametersReadTheOtherBankInUnitsOf4000)
{
    struct Case {
        std::uint32_t parameter;
        std::uint32_t entity;
        std::uint32_t address;
        std::uint32_t raw;
        double value;
    };
    static constexpr Case kCases[] = {
        {0, 1, 0x3FE8C, 4000, 1.0}, {3, 1, 0x3FE98, 6000, 1.5},  {5, 1, 0x3FEA0, 2000, 0.5},
        {0, 2, 0x3FEB0, 8000, 2.0}, {8, 2, 0x3FED0, 1000, 0.25}, {4, 2, 0x3FEC0, 0, 0.0},
    };
    nlohmann::json smu = nlohmann::json::object();
    for (const Case& c : kCases) {
        smu[HexKey(c.address)] = c.raw;
    }
    Start({.smu = smu});
    for (const Case& c : kCases) {
        double value = -1.0;
        ASSERT_EQ(PRAVIK_PM_GetBAPMParameter(m_handle, c.parameter, c.entity, &value),
                  PRAVIK_RESULT_OK);
        EXPECT_DOUBLE_EQ(value, c.value) << c.parameter << ", entity " << c.entity;
    }
    double value = -1.0;
    ASSERT_EQ(PRAVIK_PM_GetBAPMParameter(m_handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(value, 0.0);
    EXPECT_EQ(
        LogLines(kClass + "GetVoltBAPMParameter() : Entity not supported for the hardware.").size(),
        1u);
    EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(m_handle, 9, 1, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    for (const std::uint32_t type : {1u, 2u, 3u}) {
        EXPECT_DOUBLE_EQ(PowerManagementControl().ConvertSMUReg(4000, type), 1.0) << type;
    }
    EXPECT_DOUBLE_EQ(PowerManagementControl().ConvertSMUReg(4000, 0), 4000.0);
    EXPECT_DOUBLE_EQ(PowerManagementControl().ConvertSMUReg(4000, 4), 0.0);
    EXPECT_EQ(LogLines(kClass + "ConvertSMUReg() : Unsupported conversion type requested.").size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
