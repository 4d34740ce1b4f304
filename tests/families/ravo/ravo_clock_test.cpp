// The Halvo clock control on a simulated Halvo board whose DPM runs: clocks decoded from the
// current profile's step and level, a clock change bracketed by DPM off, the step update and
// the restart with its PLL re-latch, the refusals, and the DPM register dump.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pravik/families/ravo/ravo_clock_control.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// DPM on, the low profile (450) current and valid with step 2 and level 1; the memory level
// gives 810 MHz from the 27 MHz crystal, step 2 an engine clock of 2 x 27 MHz.
RavoBoard RavoClockDpmBoard()
{
    RavoBoard board;
    board.registers = {
        {"390", "0x1"},        {"450", std::to_string(kProfileValid | 2u << 4 | 1u << 2)},
        {"406", "0x0"},        {"407", std::to_string(kStepInUse)},
        {"443", "0x17600"},    {"6477", "0x1000"},
        {"384", "0x20A34C08"}, {"385", "0x80000123"},
        {"388", "0x01560A10"}};
    return board;
}

CRavoClockControl& RavoClock()
{
    return dynamic_cast<CRavoClockControl&>(*RavoBoard::Device().GetClockControl());
}

TEST(RavoClock, TheDpmClocksAreThoseOfTheCurrentProfile)
{
    ASSERT_NE(RavoClockDpmBoard().Start(), 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_TRUE(RavoClock().GetClocks(&engine, &memory, ClockGetFlags{1}));
    EXPECT_EQ(engine, 5400u);
    EXPECT_EQ(memory, 81000u);
    EXPECT_EQ(LogLines("CRavoClockControl::GetClocks - EngClock = 5400").size(), 1u);

    // Code 3 names profile register 447, which is not valid: no engine clock.
    RavoBoard::Registers().PokeIndex(451, 0xC);
    engine = 7;
    EXPECT_FALSE(RavoClock().GetClocks(&engine, &memory, ClockGetFlags{1}));
    EXPECT_EQ(engine, 7u);
}

TEST(RavoClock, AChangeWhileDpmRunsUpdatesTheStepAndRelatchesThePll)
{
    ASSERT_NE(RavoClockDpmBoard().Start(), 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    RavoClock().SetClocks(50000, &engine, 40000, &memory, ClockFlags{});
    EXPECT_EQ(RavoClock().GetDPMIndexRegister(), 450u);
    // DPM off, then on again.
    EXPECT_EQ(RegisterWrites(390), (std::vector<std::uint32_t>{0x0, 0x1}));
    // Step 2 and level 1 from the PLL registers' fields.
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(406), (2u << 16) | (0x60u << 8) | 0xA3u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(407), kStepInUse | (1u << 30) | 0x123u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(443),
              (1u << 19) | (4u << 16) | (0x50u << 8) | 0x56u);
    // Bit 25 pulsed three times, then left clear.
    const std::vector<std::uint32_t> spll = RegisterWrites(384);
    ASSERT_GE(spll.size(), 4u);
    const std::vector<std::uint32_t> relatch(spll.end() - 4, spll.end());
    EXPECT_EQ(relatch, (std::vector<std::uint32_t>{0x22A34C08, 0x20A34C08, 0x22A34C08,
                                                   0x20A34C08}));
    EXPECT_EQ(RegisterWrites(392), (std::vector<std::uint32_t>{0x1, 0x0}));
}

TEST(RavoClock, NoValidProfileOrAStepNotInUseRefusesTheChange)
{
    RavoBoard board = RavoClockDpmBoard();
    board.registers["407"] = "0x0";
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_FALSE(RavoClock().SetClocks(50000, &engine, 40000, &memory, ClockFlags{}));
    RavoBoard::Registers().PokeIndex(450, 0);
    EXPECT_FALSE(RavoClock().SetClocks(50000, &engine, 40000, &memory, ClockFlags{}));
    EXPECT_TRUE(RegisterWrites(390).empty()) << "DPM stays on";
    EXPECT_TRUE(RegisterWrites(406).empty());
}

TEST(RavoClock, AStepIndexPastTheLastStepIsRefused)
{
    RavoBoard board = RavoClockDpmBoard();
    board.registers["450"] = std::to_string(kProfileValid | 25u << 4);
    ASSERT_NE(board.Start(), 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_FALSE(RavoClock().SetClocks(50000, &engine, 40000, &memory, ClockFlags{}));
    EXPECT_TRUE(RegisterWrites(443).empty());
    EXPECT_FALSE(RavoClock().GetDPMEngineClock(&engine));
}

TEST(RavoClock, TheLastValidProfileRegisterBecomesTheIndexRegister)
{
    RavoBoard board = RavoClockDpmBoard();
    board.registers["448"] = std::to_string(kProfileValid);
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(RavoClock().FindDPMIndexRegister(), 2u);
    EXPECT_EQ(RavoClock().GetDPMIndexRegister(), 450u);
}

TEST(RavoClock, TheDpmRegisterDump)
{
    RavoBoard board = RavoClockDpmBoard();
    board.registers["441"] = "0xABCD";
    ASSERT_NE(board.Start(), 0u);
    RavoClock().DumpDPMRegisters("dpm.txt");
    std::ifstream file("dpm.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u + 16u + 40u + 4u);
    EXPECT_EQ(lines[0], "DPM_INDEX_REG = 0x000001C1");
    EXPECT_EQ(lines[1], "mmGENERAL_PWRMGT        = 0x00000001");
    EXPECT_EQ(lines[13], "mmTARGET_AND_CURRENT_PROFILE_INDEX  = 0x00000000");
    EXPECT_EQ(lines[14], "mmLOW_PROFILE_INDEX     = 0x00000424");
    EXPECT_EQ(lines[56], "mmSCLK_FREQ_SETTING_STEP_19_PART2 = 0x0000ABCD");
    EXPECT_EQ(lines[58], "mmMPLL_FREQ_LEVEL1 = 0x00017600");
}

TEST(RavoVipClock, TheVipClockDividerComesFromTheDpmMemoryClock)
{
    const DeviceHandle handle = RavoClockDpmBoard().Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VIP_Init(handle), PRAVIK_RESULT_OK);
    // 810 MHz: dividers 4 to 26 too fast, 28 gives 28 MHz.
    EXPECT_EQ(LogLines("CVIPControlRavo::Init() - clkdiv = ").size(), 12u);
    EXPECT_EQ(LogLines("CVIPControlRavo::Init() - clkdiv = 26, VIP clk = 31").size(), 1u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(784), 0x003F001Cu);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(785), 0x444400FFu);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(646), 337u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(647), 0x01010101u);
}

}  // namespace
}  // namespace pravik::test
