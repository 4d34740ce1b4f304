// The Varrow clock control on a simulated Varrow board: the engine clock from the SPLL and the
// SCLK DID, the memory clock through the video BIOS, the clocks' status words, and the clocks
// set through the video BIOS, through the clock exports down to the SMC registers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/families/varrow/varrow_clock_control.h"
#include "pravik/frame/pravik_clock.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kDirect = 0x00400000;

// A 100 MHz reference, feedback 32.0 and SCLK DID 16 (divisor 4.0): a 3.2 GHz VCO, 800 MHz.
nlohmann::json SpllRegisters()
{
    return {{"0xC0500148", "0x80000"}, {"0xC05000B4", "0x1000"}};
}

DeviceHandle StartWithSpll(const nlohmann::json& smc = SpllRegisters())
{
    VarrowBoard board = VarrowClockBoard(smc);
    board.registers = {{std::to_string(kMemoryClockRegister), 125000}};
    return board.Start();
}

CVarrowClockControl& ClockControl()
{
    auto* control = dynamic_cast<CVarrowClockControl*>(VarrowBoard::Device().GetClockControl());
    if (control == nullptr) {
        throw std::logic_error("the Varrow device has no Varrow clock control");
    }
    return *control;
}

TEST(VRClockControl, GetClocksReadsTheSpllAndTheVideoBios)
{
    const DeviceHandle handle = StartWithSpll();
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 80000u);
    EXPECT_EQ(memory, 125000u);
    EXPECT_EQ(LogLines("CVarrowClockControl::GetSCLK() - SCLK = 800").size(), 1u);
}

struct SclkCase {
    const char* name;
    nlohmann::json smc;
    bool read;
    std::uint32_t clock;
    const char* line;
};

class VRSclk : public ::testing::TestWithParam<SclkCase> {};

// The registers are set after the start: bit 3 of 0xC0500140 would have the chip posted.
TEST_P(VRSclk, ComesFromTheSpllAndTheDid)
{
    ASSERT_NE(StartWithSpll(), 0u);
    for (const auto& [address, value] : GetParam().smc.items()) {
        VarrowSmc().Space().Plain().Write(std::stoul(address, nullptr, 16),
                                          std::stoul(value.get<std::string>(), nullptr, 16));
    }
    std::uint32_t clock = 1;
    EXPECT_EQ(ClockControl().GetSCLK(&clock), GetParam().read);
    EXPECT_EQ(clock, GetParam().clock);
    if (GetParam().line[0] != '\0') {
        EXPECT_EQ(LogLines(GetParam().line).size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Registers, VRSclk,
    ::testing::Values(
        // Bypass bit 11 of 0xC0500118: the bypass clock, whatever the SPLL holds.
        SclkCase{"ClockBypassed", {{"0xC0500118", "0x800"}}, true, 10000, ""},
        // The SPLL in bypass: 100 MHz over DID 8 (2.0).
        SclkCase{"SpllBypassed",
                 {{"0xC0500140", "0x8"}, {"0xC05000B4", "0x800"}},
                 true,
                 5000,
                 "CVarrowClockControl::GetSCLK() - SPLL in bypass mode. "},
        SclkCase{"FeedbackHighBitsIgnored", {{"0xC0500148", "0xFC080000"}}, true, 80000, ""},
        SclkCase{"ReferenceDivider", {{"0xC0500140", "0x20"}}, true, 40000, ""},
        SclkCase{"PostDivider",
                 {{"0xC0500140", "0x201000"}},
                 true,
                 40000,
                 "CVarrowClockControl::GetSCLK() - SPLL post divider is enabled, PDIV = 2"},
        SclkCase{"PostDividerZero",
                 {{"0xC0500140", "0x1000"}},
                 false,
                 0,
                 "CVarrowClockControl::GetSCLK() - SPLL post divider is 0."},
        SclkCase{"InvalidDid",
                 {{"0xC05000B4", "0x0"}},
                 false,
                 1,
                 "CVarrowClockControl::GetDCLKDivider() - failed to decode divider = 0x0"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct StatusCase {
    const char* name;
    nlohmann::json smc;
    bool unsettled;
    std::uint32_t word;
};

class VRSclkStatus : public ::testing::TestWithParam<StatusCase> {};

// Bypass (0x10) or a zero DID (0x08), then changing (0x01) or settled (0x02), and status bit 2.
TEST_P(VRSclkStatus, FollowsTheBypassDidAndStatusBits)
{
    ASSERT_NE(StartWithSpll(GetParam().smc), 0u);
    VarrowSmc().Divider(sim::VarrowSmcBlocks::kSclk).HoldUnsettled(GetParam().unsettled);
    EXPECT_EQ(ClockControl().GetSCLKStatus(), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(
    Words, VRSclkStatus,
    ::testing::Values(
        StatusCase{"DidZero", nlohmann::json::object(), false, 0x0A},
        StatusCase{"DidSet", {{"0xC050008C", "0x10"}}, true, 0x01},
        StatusCase{"Bypassed", {{"0xC0500118", "0x800"}}, false, 0x12},
        StatusCase{"StatusBit2", {{"0xC050008C", "0x10"}, {"0xC0500090", "0x4"}}, false, 0x06}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(VRClockControl, MultimediaAndDisplayStatusWords)
{
    ASSERT_NE(StartWithSpll({{"0xC0500118", "0x8"}, {"0xC05000AC", "0x20"}}), 0u);
    CVarrowClockControl& control = ClockControl();
    EXPECT_EQ(control.GetDCLKStatus(), 0x12u) << "DCLK bypass bit 3";
    EXPECT_EQ(control.GetECLKStatus(), 0x02u);
    EXPECT_EQ(control.GetVCLKStatus(), 0x0Au);
    VarrowBoard::Registers().PokeIndex(0x124, 0x00080500);
    EXPECT_EQ(control.GetDISPCLKStatus(), 0x02u) << "DID 5 in bits 14:8, done bit 19";
    EXPECT_EQ(control.GetDPREFCLKStatus(), 0x09u) << "DID 0 in bits 30:24, bit 20 clear";
}

TEST(VRClockControl, CapabilityMasks)
{
    ASSERT_NE(StartWithSpll(), 0u);
    CVarrowClockControl& control = ClockControl();
    EXPECT_EQ(control.QuerySCLK(), 0x23u);
    EXPECT_EQ(control.QueryMCLK(), 0x23u);
    EXPECT_EQ(control.QueryREFCLK(), 0x01u);
    EXPECT_EQ(control.QueryMAINPLLCLK(), 0x01u);
    std::uint32_t pll = 0;
    EXPECT_TRUE(control.GetMAINPLLCLK(&pll));
    EXPECT_EQ(pll, 60000u);
}

class VRSetClocks : public ::testing::TestWithParam<std::uint32_t> {};

// Through the video BIOS tables, in both paths: the direct one (flag 0x00400000) and SetSCLK and
// SetMCLK without a driver; the clocks are read back.
TEST_P(VRSetClocks, RunTheVideoBiosTablesAndReadBack)
{
    const DeviceHandle handle = StartWithSpll();
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_SetClocks(handle, 70000, &engine, 90000, &memory, GetParam()),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kEngineClockRegister).back() & 0xFFFFFF, 70000u);
    EXPECT_EQ(RegisterWrites(kMemoryClockRegister).back() & 0xFFFFFF, 90000u);
    EXPECT_EQ(engine, 80000u) << "the SPLL did not move";
    EXPECT_EQ(memory, 90000u);
}

INSTANTIATE_TEST_SUITE_P(Paths, VRSetClocks, ::testing::Values(0u, kDirect));

// The board's image has no power-state table.
TEST(VRClockControl, TableOverrideNeedsThePowerStateTable)
{
    ASSERT_NE(StartWithSpll(), 0u);
    ClockFlags flags;
    flags.UseDriverClocks = 1;
    std::uint32_t engine = 7;
    std::uint32_t memory = 7;
    EXPECT_FALSE(ClockControl().SetClocks(70000, &engine, 90000, &memory, flags));
    EXPECT_EQ(LogLines("CVarrowClockControl:SetClocks - Cannot obtain Wattmode Failed to obtain "
                       "current Wattmode mode.")
                  .size(),
              1u);
    EXPECT_EQ(engine, 7u);
    EXPECT_TRUE(RegisterWrites(kEngineClockRegister).empty());
}

// 59.6 MHz from the 600 MHz GPU PLL: DID 41, 58.53 MHz.
TEST(VRClockControl, SclkTargetFromTheMainPll)
{
    ASSERT_NE(StartWithSpll(), 0u);
    std::uint32_t adjusted = 0;
    ASSERT_TRUE(ClockControl().FindSCLKTarget(5960, &adjusted, false));
    EXPECT_EQ(adjusted, 5853u);
    EXPECT_FALSE(ClockControl().FindSCLKTarget(40000, &adjusted, false));
    EXPECT_EQ(LogLines("CVarrowClockControl::FindDivider() - requested divisor too small, must be "
                       "> 2.0 - divisor = 1.5")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
