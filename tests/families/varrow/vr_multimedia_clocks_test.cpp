// The Varrow multimedia, display and deep-sleep clocks: the main PLL (600 MHz) over the DID in
// force, set through the DID with its waits, through the clock exports down to the SMC space
// and dword 0x124 of the sim.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/families/varrow/varrow_clock_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/varrow/varrow_display_clock_blocks.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/families/varrow/vr_smc_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

enum ClockId : std::uint32_t {
    kSclk = 0,
    kDclk = 4,
    kVclk = 5,
    kEclk = 6,
    kAclk = 7,
    kSamclk = 8,
    kDispclk = 9,
    kDprefclk = 10,
    kDeepSleep = 13,
};

// DIDs in force: DCLK 24 (6.0), VCLK 40 (10.0), ECLK 16 (4.0), ACLK 64 (16.0), SAMCLK 20 (5.0);
// the SPLL gives an 800 MHz engine clock. Dword 0x124 (below) holds DISPCLK 24 and DPREFCLK 12
// (3.0), both done.
nlohmann::json DividedClocks()
{
    return {{"0xC0500148", "0x80000"},   {"0xC05000B4", "0x28181000"}, {"0xC050009C", "0x118"},
            {"0xC05000A4", "0x28"},      {"0xC05000AC", "0x10"},       {"0xC05000DC", "0x40"},
            {"0xC05000E4", "0x14"},      {"0xC05000B8", "0x000A4010"}, {"0xC0500010", "0x30"},
            {"0xC0200088", "0x00000001"}};
}

class VarrowMultimediaClocks : public ::testing::Test {
protected:
    void Start(const nlohmann::json& smc = DividedClocks())
    {
        VarrowBoard board = VarrowClockBoard(smc);
        board.registers = {{"0x124", "0x0C181800"}, {"0x131", "0xFFFFFFFF"}};
        m_handle = board.Start();
        ASSERT_NE(m_handle, 0u);
    }
    static CVarrowClockControl& Control()
    {
        return dynamic_cast<CVarrowClockControl&>(*VarrowBoard::Device().GetClockControl());
    }
    std::uint32_t Clock(std::uint32_t id)
    {
        std::uint32_t clock = 7;
        EXPECT_EQ(PRAVIK_CLOCK_GetClock(m_handle, id, &clock), PRAVIK_RESULT_OK) << id;
        return clock;
    }
    ExportResult Set(std::uint32_t id, std::uint32_t clock)
    {
        return PRAVIK_CLOCK_SetClock(m_handle, id, clock, 0);
    }
    static std::uint32_t Smc(std::uint32_t address) { return PeekSmc(address); }

    DeviceHandle m_handle = 0;
};

TEST_F(VarrowMultimediaClocks, TheMainPllOverTheDidInForce)
{
    Start();
    const std::pair<ClockId, std::uint32_t> clocks[] = {
        {kDclk, 10000},   {kVclk, 6000},     {kEclk, 15000},     {kAclk, 3750},
        {kSamclk, 12000}, {kDispclk, 10000}, {kDprefclk, 20000},
    };
    for (const auto& [id, clock] : clocks) {
        EXPECT_EQ(Clock(id), clock) << id;
    }
    std::uint32_t code = 0;
    double divisor = 0;
    ASSERT_TRUE(Control().GetDPREFCLKDivider(&code, &divisor));
    EXPECT_EQ(code, 0x0Cu) << "bits 30:24 of 0x124";

    // A control register that no longer names the DID in force: the fallback register's.
    VarrowSmc().Space().Plain().Write(0xC050009C, 0x20);
    EXPECT_EQ(Clock(kDclk), 5000u) << "DID 0x30 (12.0)";
    // In bypass: the bypass clock without the divider, which would not decode.
    VarrowSmc().Space().Plain().Write(0xC0500010, 0x7F + 1);
    VarrowSmc().Space().Plain().Write(0xC0500118, 0x8);
    EXPECT_EQ(Clock(kDclk), 10000u);
}

TEST_F(VarrowMultimediaClocks, CapabilityMasks)
{
    Start();
    CVarrowClockControl& control = Control();
    for (const std::uint32_t mask :
         {control.QueryDCLK(), control.QueryVCLK(), control.QueryECLK(), control.QueryACLK(),
          control.QuerySAMCLK(), control.QueryDISPCLK()}) {
        EXPECT_EQ(mask, 0x8Fu);
    }
    EXPECT_EQ(control.QueryDPREFCLK(), 0x0Fu);
    EXPECT_EQ(control.QueryDEEPSLEEPSCLK(), 0x0Du);
    EXPECT_EQ(control.QuerySHALLOWSLEEPSCLK(), 0x00u);
    EXPECT_FALSE(control.SetDPREFCLKDivider(4.0, false)) << "DPREFCLK is set by clock only";
}

TEST_F(VarrowMultimediaClocks, ASetWritesTheDidWithTheRequestBitClear)
{
    Start();
    struct Case {
        ClockId id;
        std::uint32_t control;
        std::uint32_t clock;
        std::uint32_t did;  // for clock / 600 MHz
    };
    const Case cases[] = {
        {kDclk, 0xC050009C, 15000, 16},  {kVclk, 0xC05000A4, 7500, 32},
        {kEclk, 0xC05000AC, 20000, 12},  {kAclk, 0xC05000DC, 6000, 40},
        {kSamclk, 0xC05000E4, 5000, 48},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Set(c.id, c.clock), PRAVIK_RESULT_OK) << c.id;
        EXPECT_EQ(Smc(c.control), c.did) << c.id << ": bit 8 cleared, the DID in bits 6:0";
        EXPECT_EQ(Clock(c.id), c.clock) << c.id;
    }
    EXPECT_EQ(LogLines("CVarrowClockControl::SetSAMCLK() = 5000").size(), 1u);

    // Clock 0 asks for an endless divisor, which no DID gives: nothing written.
    const std::size_t writes = TraceLines(" WRITE ").size();
    EXPECT_NE(Set(kDclk, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(TraceLines(" WRITE ").size(), writes);
}

TEST_F(VarrowMultimediaClocks, ADividerThatNeverSettlesTimesOutBeforeTheWrite)
{
    Start();
    VarrowSmc().Divider(sim::VarrowSmcBlocks::kDclk).HoldUnsettled(true);
    const std::size_t reads = TraceLines(" READ ").size();
    EXPECT_FALSE(Control().SetDCLKDivider(4.0, false));
    EXPECT_GE(TraceLines(" READ ").size() - reads, 1001u) << "the first read and 1000 more";
    EXPECT_EQ(LogLines("CVarrowClockControl::SetDCLKDivider() - timeout while polling DCLK status "
                       "before setting DCLK")
                  .size(),
              1u);
    EXPECT_EQ(Smc(0xC050009C), 0x18u) << "bit 8 cleared, the DID as it was";
}

// The divider takes the new DID and never settles: the DID stays written, the set fails
// after its wait and the driver is not asked.
TEST_F(VarrowMultimediaClocks, ADividerThatHangsAfterTheWriteTimesOutAfterIt)
{
    Start();
    VarrowSmc().Divider(sim::VarrowSmcBlocks::kEclk).HoldUnsettledOnNewDid(true);
    EXPECT_NE(Set(kEclk, 20000), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CVarrowClockControl::SetECLKDivider() - timeout while polling ECLK status "
                       "after setting ECLK")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("before setting ECLK").empty());
    EXPECT_TRUE(LogLines("updating QVN clock").empty()) << "no driver step";
    EXPECT_EQ(Smc(0xC05000AC), 12u) << "the DID for 200 MHz written";
}

TEST_F(VarrowMultimediaClocks, DisplayClocksProgram0x131AndWaitForTheirDoneBits)
{
    Start();
    ASSERT_EQ(Set(kDispclk, 15000), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x131), (std::vector<std::uint32_t>{0xFFF1C0F0}));
    EXPECT_EQ(Clock(kDispclk), 15000u);
    ASSERT_EQ(Set(kDprefclk, 7500), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x124).back() >> 24, 32u);
    EXPECT_EQ(Clock(kDprefclk), 7500u);
    EXPECT_EQ(Clock(kDispclk), 15000u) << "DISPCLK kept";

    VarrowBoard::Registers().Blocks<sim::VarrowDisplayClockBlocks>().Dividers().HoldUnsettled(true);
    ASSERT_EQ(Set(kDispclk, 10000), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CVarrowClockControl::SetDISPCLKDivider() - timeout while polling DISPCLK "
                       "status after setting DISPCLK")
                  .size(),
              1u);
    ASSERT_EQ(Set(kDprefclk, 10000), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CVarrowClockControl::SetDPREFCLK() - timeout while polling DPREFCLK status "
                       "before setting DPREFCLK")
                  .size(),
              1u);
}

TEST_F(VarrowMultimediaClocks, DeepSleepDividesTheEngineClockWhileOn)
{
    nlohmann::json smc = DividedClocks();
    smc["0xC0200080"] = "0x00000002";  // off, divider code 2 (4)
    Start(smc);
    std::uint32_t clock = 0;
    EXPECT_FALSE(Control().GetDEEPSLEEPSCLK(&clock));
    EXPECT_EQ(clock, 80000u) << "the engine clock stays in the output";
    VarrowSmc().Space().Plain().Write(0xC0200080, 0x80000002);
    EXPECT_EQ(Clock(kDeepSleep), 20000u) << "without engine-clock DPM, the divider of 0xC0200080";
    VarrowSmc().Space().Plain().Write(0xC0200080, 0x80000007);
    EXPECT_FALSE(Control().GetDEEPSLEEPSCLK(&clock));
    EXPECT_EQ(LogLines("CVarrowClockControl::GetDEEPSLEEPSCLK() - failed to obtain deep sleep "
                       "divisor")
                  .size(),
              1u);
}

// Engine-clock DPM on (bit 0 of 0x3F818) with the firmware running: the divider of 0xC0200088
// (code 1, 2) in place of that of 0xC0200080 (code 2, 4); with the firmware stopped, DPM reads
// off again.
TEST_F(VarrowMultimediaClocks, DeepSleepUnderEngineClockDpmTakesTheDpmDivider)
{
    nlohmann::json smc = DividedClocks();
    smc["0xC0200080"] = "0x80000002";
    smc["0x3F818"] = "0x00000001";
    Start(smc);
    SetSmcProgramCounter(sim::VarrowPowerBlocks::kEntryPoint + 0x40);
    EXPECT_EQ(Clock(kDeepSleep), 40000u);
    SetSmcProgramCounter(sim::VarrowPowerBlocks::kEntryPoint);
    EXPECT_EQ(Clock(kDeepSleep), 20000u);
}

}  // namespace
}  // namespace pravik::test
