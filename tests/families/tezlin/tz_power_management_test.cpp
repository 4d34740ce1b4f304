// The Tezlin power-management control through the PM and power-level exports on a simulated
// Tezlin APU: the event counters prepared and compared, the clock-gating reads and switches,
// QVN/QVX gating by SMC message, the BAPM parameters and their fixed-point formats, and the
// levels refused above 100.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/tezlin/tezlin_power_management_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_pm.h"
#include "pravik/frame/pravik_wattmode_levels.h"
#include "pravik/platform/sim/tezlin/tezlin_gating_blocks.h"
#include "pravik/platform/sim/tezlin/tezlin_smc_blocks.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/families/tezlin/tezlin_table.h"
#include "tests/support/pm_block_indexes.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kGfxCoarseCounter = 0xC0200190;
const std::string kClass = "CTezlinPowerManagementControl::";

std::uint32_t PlainSmuWord(std::uint32_t address)
{
    return TezlinBoard::Registers().Smu().Plain().Read(address);
}

bool Bump(std::uint32_t counter)
{
    return TezlinBoard::Registers().Blocks<sim::TezlinGatingBlocks>().Bump(counter);
}

std::uint32_t Mm(std::uint32_t index)
{
    return TezlinBoard::Registers().PeekIndex(index);
}

class TZPowerManagement : public ::testing::Test {
protected:
    void Start(const nlohmann::json& smu = nlohmann::json::object(),
               const nlohmann::json& registers = nlohmann::json::object())
    {
        TezlinBoard board = TezlinApuBoard();
        board.block["smu"] = smu;
        board.registers = registers;
        m_handle = board.Start();
        ASSERT_NE(m_handle, 0u);
    }
    static CTezlinPowerManagementControl& Control()
    {
        return dynamic_cast<CTezlinPowerManagementControl&>(
            *TezlinBoard::Device().GetPowerManagementControl());
    }
    // 0 gated, 1 not, as the export writes it.
    std::uint32_t State(std::uint32_t index)
    {
        std::uint32_t state = 7;
        EXPECT_EQ(PRAVIK_PM_GetPowerGatingState(m_handle, index, &state), PRAVIK_RESULT_OK);
        return state;
    }
    std::uint32_t ClockStatus(std::uint32_t index)
    {
        std::uint32_t status = 7;
        EXPECT_EQ(PRAVIK_PM_GetClockGatingStatus(m_handle, index, &status), PRAVIK_RESULT_OK);
        return status;
    }
    std::vector<std::uint32_t> Messages()
    {
        std::vector<std::uint32_t> sent;
        for (const auto& message :
             TezlinBoard::Registers().Blocks<sim::TezlinSmcBlocks>().Smc().Log()) {
            sent.push_back(message.message);
        }
        return sent;
    }

    DeviceHandle m_handle = 0;
};

TEST_F(TZPowerManagement, TheControlStartsTheCountersAndSeesGatingEventsOnlyAfterTheFirstReading)
{
    Start({{"0xC0200178", 0xFFFFFFFF}, {"0xC0200170", 0xFFF83000}});
    EXPECT_FALSE(Bump(kGfxCoarseCounter));
    EXPECT_EQ(State(kGfxCoarseIndex), 1u);
    EXPECT_EQ(PlainSmuWord(0xC0200124) & (1u << 20), 1u << 20);
    EXPECT_EQ(PlainSmuWord(0xC0200178), 0x1Fu | (2u << 20));
    EXPECT_EQ(PlainSmuWord(0xC0200170), 0xFFFFCFFFu);
    EXPECT_EQ(State(kGfxCoarseIndex), 1u);
    EXPECT_TRUE(Bump(kGfxCoarseCounter));
    EXPECT_EQ(State(kGfxCoarseIndex), 0u);
    // SAMU answers with the same counter and snapshot.
    EXPECT_EQ(State(kSamuIndex), 1u);
    EXPECT_TRUE(Bump(kGfxCoarseCounter));
    EXPECT_EQ(State(kSamuIndex), 0u);
}

TEST_F(TZPowerManagement, EachBlockSelectsItsEventAndKeepsItsOwnSnapshot)
{
    struct Case {
        std::uint32_t block;
        std::uint32_t counter;
        std::uint32_t field;
        std::uint32_t event;
    };
    static constexpr Case kCases[] = {
        {1, 0xC020019C, 29, 1}, {2, 0xC0200180, 8, 2},   {4, 0xC020019C, 29, 2},
        {7, 0xC020017C, 5, 0},  {10, 0xC0200198, 26, 1}, {11, 0xC0200198, 26, 2},
    };
    Start({{"0xC0200178", 0xFFFFFFFF}});
    for (const Case& c : kCases) {
        EXPECT_FALSE(Control().PowerGatingCounterChanged(c.block)) << c.block;
        EXPECT_EQ((PlainSmuWord(0xC0200178) >> c.field) & 7, c.event) << c.block;
        EXPECT_FALSE(Control().PowerGatingCounterChanged(c.block)) << c.block;
        EXPECT_TRUE(Bump(c.counter));
        EXPECT_TRUE(Control().PowerGatingCounterChanged(c.block)) << c.block;
    }
    // Ids 7 and 8 share the medium-grain snapshot.
    EXPECT_TRUE(Bump(0xC020017C));
    EXPECT_TRUE(Control().PowerGatingCounterChanged(8));
    EXPECT_FALSE(Control().PowerGatingCounterChanged(7));
    const std::size_t lines = TraceLines().size();
    EXPECT_FALSE(Control().PowerGatingCounterChanged(9));
    EXPECT_EQ(TraceLines().size(), lines);
}

TEST_F(TZPowerManagement, QvnClockGatingReadsOnlyWhileTheEncoderIsPowerGated)
{
    Start({{"0xC020029C", 0x2}}, {{"0x81E8", 0}, {"0xB00", 0x800000}});
    EXPECT_EQ(ClockStatus(kQvnClockIndex), 0u);
    EXPECT_EQ(ClockStatus(kHdpClockIndex), 0u);
    TezlinBoard::Registers().Smu().Plain().Write(0xC020029C, 0);
    EXPECT_EQ(ClockStatus(kQvnClockIndex), 1u);

    TezlinBoard::Registers().PokeIndex(0x80BF, 0xFFFFFFFF);
    TezlinBoard::Registers().PokeIndex(0x81F0, 0xFFFFFFFF);
    ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, kQvnClockIndex, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Mm(0x81E8), 7u);
    EXPECT_EQ(ClockStatus(kQvnClockIndex), 0u);
    ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, kQvnClockIndex, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Mm(0x81E8), 0u);
    EXPECT_EQ(Mm(0x80BF), 0xFF18FFF9u);
    EXPECT_EQ(Mm(0x81F0), ~0x3FCu);

    ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, kHdpClockIndex, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(ClockStatus(kHdpClockIndex), 1u);
    ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, kMcLightSleepIndex, 1), PRAVIK_RESULT_OK);
    for (const std::uint32_t reg :
         {0x82E, 0x830, 0x82F, 0x91E, 0xCD4, 0x993, 0x992, 0x994, 0x570}) {
        EXPECT_EQ(Mm(reg), 1u << 19) << reg;
    }
}

// The APU has no PCIe indirect registers: enabling reads and writes, disabling only reads.
TEST_F(TZPowerManagement, BifLightSleepReachesThePcieAccessesThatLogTheirErrors)
{
    Start();
    const std::string read = "CGlentGraphicsDevice::ReadPCIEReg32() - support";
    const std::string write = "CGlentGraphicsDevice::WritePCIEReg32() - support";
    ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, kBifLightSleepIndex, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(read).size(), 1u);
    EXPECT_EQ(LogLines(write).size(), 1u);
    ASSERT_EQ(PRAVIK_PM_SetClockGatingControl(m_handle, kBifLightSleepIndex, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(read).size(), 2u);
    EXPECT_EQ(LogLines(write).size(), 1u);
}

TEST_F(TZPowerManagement, VideoGatingGoesBySmcMessageAndGfxDynamicGatingEnablesItsSwitchFirst)
{
    Start();
    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kQvnPowerIndex, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kQvxPowerIndex, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{0x10F, 0x10E}));

    const std::size_t from = TraceLines().size();
    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kGfxDynamicIndex, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x30D9, from), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(RegisterWrites(0x3103, from), (std::vector<std::uint32_t>{4}));
    std::uint32_t status = 0;
    ASSERT_EQ(PRAVIK_PM_GetPowerGatingStatus(m_handle, kGfxDynamicIndex, &status),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 1u);
    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kGfxDynamicIndex, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_PM_SetPowerGatingControl(m_handle, kGfxDynamicIndex, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x30D9, from).size(), 1u);
    EXPECT_EQ(RegisterWrites(0x3103, from), (std::vector<std::uint32_t>{4, 0}));
}

TEST_F(TZPowerManagement, BapmParametersOfEntitiesOneAndTwoInTheirFixedPointFormats)
{
    Start({{"0x3FEBC", 0x8000}, {"0x3FE8C", 0x180}, {"0x3FEC4", 0x200}});
    const auto parameter = [this](std::uint32_t id, std::uint32_t entity) {
        double value = -1.0;
        EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(m_handle, id, entity, &value), PRAVIK_RESULT_OK);
        return value;
    };
    EXPECT_DOUBLE_EQ(parameter(3, 1), 1.0);
    EXPECT_DOUBLE_EQ(parameter(0, 2), 1.5);
    EXPECT_DOUBLE_EQ(parameter(5, 1), 2.0);
    EXPECT_DOUBLE_EQ(parameter(0, 0), 0.0);
    EXPECT_EQ(
        LogLines(kClass + "GetVoltBAPMParameter() : Entity not supported for the hardware.").size(),
        1u);
    double value = -1.0;
    EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(m_handle, 1, 3, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_PM_GetBAPMParameter(m_handle, 9, 1, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_DOUBLE_EQ(Control().GetVoltBAPMParameter(1, 9), 0.0);
    EXPECT_DOUBLE_EQ(Control().ConvertSMUReg(0x180, 4), 0.0);
    EXPECT_EQ(LogLines(kClass + "ConvertSMUReg() : Unsupported conversion type requested.").size(),
              1u);
}

TEST_F(TZPowerManagement, LevelsAbove100AreRefusedAndNoLevelIsReportedBeforeOneIsSet)
{
    Start();
    std::uint32_t level = 0xDEAD;
    EXPECT_NE(PRAVIK_WM_GetPowerLevel(m_handle, &level, 0), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_WM_GetPowerLevel(m_handle, &level, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(level, 0xDEADu);
    const std::size_t from = TraceLines().size();
    EXPECT_NE(PRAVIK_WM_SetPowerLevel(m_handle, 101), PRAVIK_RESULT_OK);
    EXPECT_TRUE(RegisterWrites(0x81, from).empty());
}

// The list holds the operational modes' points, one per VDDNB; a clock the board does not take
// (its SCLK divider never settles) fails the level, which is then not reported.
TEST_F(TZPowerManagement, TheLevelListComesFromTheTableAndAFailedClockFailsTheLevel)
{
    TezlinBoard board = TezlinApuBoard();
    (*board.image)["dataTables"] = {{"15", TezlinTableBytes()}};
    board.block["dividers_unsettled"] = true;
    m_handle = board.Start();
    ASSERT_NE(m_handle, 0u);
    EXPECT_NE(PRAVIK_WM_SetPowerLevel(m_handle, 0), PRAVIK_RESULT_OK);
    const std::string entry = kClass + "BuildPowerLevelList() - Entry ";
    EXPECT_EQ(
        LogLines(entry),
        (std::vector<std::string>{"(Debug) " + entry + "0, VDDNB = 1100, SCLK = 30000, VID = 36",
                                  "(Debug) " + entry + "1, VDDNB = 1150, SCLK = 40000, VID = 32",
                                  "(Debug) " + entry + "2, VDDNB = 1200, SCLK = 50000, VID = 28"}));
    EXPECT_EQ(LogLines(kClass + "BuildPowerLevelList() : wmmode = 0 is not an operational Wattmode "
                                "mode")
                  .size(),
              1u);
    EXPECT_EQ(
        LogLines(kClass + "GetPowerLevelEntry() - level = 0, VDDNB = 1100, SCLK = 30000").size(),
        1u);
    EXPECT_EQ(LogLines(kClass + "SetPowerLevel() : Failed to apply new clock and voltage settings.")
                  .size(),
              1u);
    std::uint32_t level = 0xDEAD;
    EXPECT_NE(PRAVIK_WM_GetPowerLevel(m_handle, &level, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(level, 0xDEADu);
}

}  // namespace
}  // namespace pravik::test
