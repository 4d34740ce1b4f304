// The Calvik clock control through the clock exports on a simulated APU: the DIDs in their new
// registers, the main PLL against the SMU's frequency, NCLK, the sleep clocks, ECLK, LCLK
// without DPM, the status words and the clock information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/device/controls/clock_control.h"
#include "pravik/families/calvik/calvik_clock_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/refusing_controls.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kMainPll = 320000;
constexpr std::uint32_t kDisplayClocks = 0x124;

std::string Index(std::uint32_t index)
{
    return std::to_string(index);
}

DeviceHandle StartClockBoard(const nlohmann::json& registers = nlohmann::json::object(),
                             const nlohmann::json& block = nlohmann::json::object())
{
    CalvikBoard board = CalvikApuBoard();
    board.registers = registers;
    board.block.update(block, true);
    return board.Start();
}

std::uint32_t ClockOf(DeviceHandle handle, std::uint32_t clockId)
{
    std::uint32_t clock = 0;
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, clockId, &clock), PRAVIK_RESULT_OK) << clockId;
    return clock;
}

struct ReadCase {
    const char* name;
    std::uint32_t clockId;
    nlohmann::json registers;
    nlohmann::json block;
    std::uint32_t clock;
};

class CVClockRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CVClockRead, IsTheMainPllOverTheDivider)
{
    const DeviceHandle handle = StartClockBoard(GetParam().registers, GetParam().block);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(ClockOf(handle, GetParam().clockId), GetParam().clock);
}

const nlohmann::json kNone = nlohmann::json::object();

// DID 32 divides by 8, 64 by 16, 96 by 32, 127 by 128.
INSTANTIATE_TEST_SUITE_P(
    Clocks, CVClockRead,
    ::testing::Values(
        ReadCase{"Sclk", 0, {{Index(kCurrentDids), 32u << 8}}, kNone, 40000},
        ReadCase{"Lclk", 2, {{Index(kCurrentDids), 64}}, kNone, 20000},
        ReadCase{"Dclk", 4, {{Index(kCurrentDids), 96u << 16}}, kNone, 10000},
        ReadCase{"Vclk", 5, {{Index(kCurrentDids), 127u << 24}}, kNone, 2500},
        ReadCase{"Eclk", 6, {{Index(0x188), 64}}, kNone, 20000},
        ReadCase{"Dispclk", 9, {{Index(kDisplayClocks), (16u << 8) | (3u << 19)}}, kNone, 80000},
        ReadCase{"Dprefclk", 10, {{Index(kDisplayClocks), (8u << 24) | (3u << 19)}}, kNone, 160000},
        ReadCase{"Nclk", 3, kNone, {{"d18f5", {{"0x174", 14u << 3}}}}, 180000},
        ReadCase{"NclkHalved", 3, kNone, {{"d18f5", {{"0x174", (14u << 3) | (1u << 9)}}}}, 90000},
        ReadCase{"MainPll", 12, kNone, kNone, kMainPll},
        ReadCase{"DeepSleepSclk",
                 13,
                 {{Index(kCurrentDids), 32u << 8}, {Index(0x1E4), "0x80000003"}},
                 kNone,
                 5000},
        ReadCase{"DeepSleepSclkUnderDpm",
                 13,
                 {{Index(kCurrentDids), 32u << 8}, {Index(0x1E4), "0x80000003"}, {Index(0x1E6), 1}},
                 {{"smu", {{"0x1F100", 1}}}},
                 20000},
        ReadCase{"ShallowSleepSclk",
                 14,
                 {{Index(kCurrentDids), 32u << 8}, {Index(0x1E4), "0x80000000"}, {Index(0x1E5), 5}},
                 kNone,
                 10000},
        ReadCase{"LclkDeepSleep",
                 15,
                 {{Index(kCurrentDids), 64}, {Index(0x1E8), "0x80000001"}},
                 kNone,
                 10000}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The fuses decide; the SMU's frequency only makes an Error line when it differs.
TEST(CVClockControl, MainPllMismatchIsLoggedButTheFusesWin)
{
    const DeviceHandle handle = StartClockBoard(kNone, {{"smu", {{"0xE0003020", 30}}}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(ClockOf(handle, 12), kMainPll);
    EXPECT_EQ(LogLines("CCalvikClockControl::GetMAINPLLCLK() - mismatch between GCK_PLL_FUSES and "
                       "MAIN_PLL_OP_FREQ : 320000 vs 300000")
                  .size(),
              1u);
}

TEST(CVClockControl, MainPllWithoutFusedMultiplierIsSixteenReferenceClocks)
{
    const DeviceHandle handle =
        StartClockBoard(kNone, {{"smu", {{"0xFF000000", "0x20"}, {"0xE0003020", 16}}}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(ClockOf(handle, 12), 160000u);
    EXPECT_TRUE(LogLines("mismatch between GCK_PLL_FUSES").empty());
}

TEST(CVClockControl, ZeroDidNamesTheCalvikDivider)
{
    const DeviceHandle handle = StartClockBoard();
    ASSERT_NE(handle, 0u);
    std::uint32_t clock = 0;
    EXPECT_NE(PRAVIK_CLOCK_GetClock(handle, 0, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(
        LogLines("CCalvikClockControl::GetSCLKDivider() - failed to decode divider = 0x0").size(),
        1u);
}

// Without DPM the LCLK change is the register sequence on 0x182, the current DID from 0x18A.
TEST(CVClockControl, LinkClockWithoutDpmWritesItsDivider)
{
    const DeviceHandle handle =
        StartClockBoard({{Index(0x182), "0x100"}, {Index(kCurrentDids), 64}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, 2, 40000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x182), (std::vector<std::uint32_t>{0x40, 0x20}));
    EXPECT_EQ(ClockOf(handle, 2), 40000u);
}

TEST(CVClockControl, EncoderClockChangeWaitsOnItsDoneBit)
{
    const DeviceHandle handle = StartClockBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, 6, 20000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x188).back(), 64u);
    EXPECT_EQ(ClockOf(handle, 6), 20000u);
}

TEST(CVClockControl, PendingEncoderChangeRefusesTheRead)
{
    const DeviceHandle handle = StartClockBoard(kNone, {{"dividers_unsettled", true}});
    ASSERT_NE(handle, 0u);
    std::uint32_t clock = 0;
    EXPECT_NE(PRAVIK_CLOCK_GetClock(handle, 6, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CCalvikClockControl::GetECLKDivider() - previous ECLK change request not "
                       "complete.")
                  .size(),
              1u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, 6, 20000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CGlentClockControl::SetECLKDivider() - timeout while polling ECLK status "
                       "before setting ECLK")
                  .size(),
              1u);
}

// The display clocks' control register keeps bits outside 3:0, 13:8 and 19:17.
TEST(CVClockControl, DisplayClockChangeUsesTheCalvikRegisters)
{
    const DeviceHandle handle =
        StartClockBoard({{Index(kDisplayClocks), "0x00180000"}, {Index(0x131), "0xFFFFFFFF"}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, 9, 40000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x131), std::vector<std::uint32_t>{0xFFF1C0F0});
    EXPECT_EQ(RegisterWrites(kDisplayClocks), std::vector<std::uint32_t>{0x00180020});
}

struct StatusCase {
    const char* name;
    std::uint32_t clockId;
    nlohmann::json registers;
    std::uint32_t kind;
    std::uint32_t value;
};

class CVClockStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CVClockStatus, ReadsTheClocksOwnRegisters)
{
    const DeviceHandle handle = StartClockBoard(GetParam().registers);
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 7;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockStatus(handle, GetParam().clockId, GetParam().kind, &value),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CVClockStatus,
    ::testing::Values(StatusCase{"SclkDidZero", 0, kNone, 2, 0},
                      StatusCase{"SclkDid", 0, {{Index(0x180), 32}}, 2, 1},
                      StatusCase{"SclkStatusBit", 0, {{Index(0x181), 4}}, 1, 1},
                      StatusCase{"DispclkDone", 9, {{Index(kDisplayClocks), 1u << 19}}, 0, 1},
                      StatusCase{"DprefclkBusy", 10, {{Index(kDisplayClocks), 1u << 19}}, 0, 0},
                      StatusCase{"EclkDid", 6, {{Index(0x188), 64}}, 2, 1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CVClockInfo, ServesItsItemsOnly)
{
    const DeviceHandle handle = StartClockBoard();
    ASSERT_NE(handle, 0u);
    for (std::uint32_t item = 0; item <= 18; ++item) {
        const bool served = item <= 4 || (item >= 11 && item <= 13);
        EXPECT_EQ(PRAVIK_CLOCK_QueryClockInfo(handle, item) == PRAVIK_RESULT_OK, served) << item;
    }
}

struct ClockInfoCase {
    const char* name;
    std::uint32_t item;
    std::uint32_t a;
    std::uint32_t b;
    nlohmann::json block;
    double value;
};

class CVClockInfoRead : public ::testing::TestWithParam<ClockInfoCase> {};

TEST_P(CVClockInfoRead, ReadsTheNorthBridge)
{
    const DeviceHandle handle = StartClockBoard(kNone, GetParam().block);
    ASSERT_NE(handle, 0u);
    double value = -1.0;
    ASSERT_EQ(
        PRAVIK_CLOCK_GetClockInfo(handle, GetParam().item, &value, GetParam().a, GetParam().b),
        PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(value, GetParam().value);
}

// Core P-state 2: FID 20, DID 1: (20 + 16) x 100 / 2.
INSTANTIATE_TEST_SUITE_P(
    Items, CVClockInfoRead,
    ::testing::Values(
        ClockInfoCase{"CorePstate", 4, 2, 0, {{"d18f4", {{"0x1E8", 20 | (1 << 6)}}}}, 1800.0},
        ClockInfoCase{
            "CounterThree", 3, 3, 0, {{"d18f5", {{"0x78", 5}, {"0x7C", 1}}}}, 4294967301.0},
        ClockInfoCase{"CounterOutOfRangeIsZero", 3, 0, 1, {{"d18f5", {{"0x48", 9}}}}, 9.0},
        ClockInfoCase{"NbPstateHigh", 11, 0, 0, {{"d18f5", {{"0x170", 2 << 6}}}}, 2.0},
        ClockInfoCase{"NbPstateLow", 12, 0, 0, {{"d18f5", {{"0x170", 3 << 3}}}}, 3.0},
        ClockInfoCase{"CurrentNbPstate", 13, 0, 0, {{"d18f5", {{"0x174", 2 << 19}}}}, 2.0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CVClockInfo, CorePstateAboveSevenIsRefused)
{
    const DeviceHandle handle = StartClockBoard();
    ASSERT_NE(handle, 0u);
    double value = 0.0;
    EXPECT_NE(PRAVIK_CLOCK_GetClockInfo(handle, 4, &value, 8, 0), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_CLOCK_GetClockInfo(handle, 4, &value, 0, 1), PRAVIK_RESULT_OK);
}

// Counter 2 (bits 16:9 of b) gets its selection and a cleared count.
TEST(CVClockInfo, ProgrammingACounterClearsItsCount)
{
    const DeviceHandle handle = StartClockBoard(kNone, {{"d18f5", {{"0x68", 77}}}});
    ASSERT_NE(handle, 0u);
    double value = 0.0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 2, &value, 0xABCD, (2u << 9) | 0x1F5),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(NorthbridgeDword(5, 0x60), 0xABCDu);
    EXPECT_EQ(NorthbridgeDword(5, 0x64), 0x1F5u);
    EXPECT_EQ(NorthbridgeDword(5, 0x68), 0u);
}

// The device's own power-state control has eight states, none counted yet on the board: the
// counters read 0 and there is no share to give.
TEST(CVClockInfo, ResidencyOfTheDevicesStatesWithoutCountsIsRefused)
{
    const DeviceHandle handle = StartClockBoard();
    ASSERT_NE(handle, 0u);
    float share = 1.0F;
    EXPECT_FALSE(CalvikBoard::Device().GetClockControl()->GetSclkDPMStateResidency(0, &share));
    EXPECT_EQ(share, 0.0F);
    std::uint32_t count = 9;
    EXPECT_TRUE(CalvikBoard::Device().GetClockControl()->GetSclkDPMStateCounter(7, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(CalvikBoard::Device().GetClockControl()->GetSclkDPMStateCounter(8, &count));
}

// A second Calvik device on the started board's APU whose power-state control reports eight
// SCLK DPM states.
class PowerStatesDevice : public CCalvikGraphicsDevice {
public:
    explicit PowerStatesDevice(CCalvikGraphicsDevice& board)
        : CCalvikGraphicsDevice(board.GetBusNumber(), board.GetDevFn(),
                                static_cast<std::uint32_t>(board.GetRegisterAperture()),
                                static_cast<std::uint32_t>(board.GetRegisterAperture() >> 32),
                                static_cast<std::uint32_t>(board.GetMemoryAperture()),
                                static_cast<std::uint32_t>(board.GetMemoryAperture() >> 32),
                                board.GetIOBase())
    {
        m_states.maxStates = 8;
    }
    CWattmodeControl* GetWattmodeControl() override { return &m_states; }

private:
    CRefusingWattmodeControl m_states{this};
};

struct ResidencyCase {
    const char* name;
    std::vector<std::uint32_t> counts;
    std::uint32_t state;
    bool answered;
    float share;
};

class CVResidency : public ::testing::TestWithParam<ResidencyCase> {};

TEST_P(CVResidency, IsTheStatesShareOfAllCounts)
{
    CalvikBoard board = CalvikApuBoard();
    for (std::uint32_t state = 0; state < GetParam().counts.size(); ++state) {
        SetSmu(board, 0x1F008 + 0x20 * state, GetParam().counts[state] << 16);
    }
    ASSERT_NE(board.Start(), 0u);
    PowerStatesDevice device(CalvikBoard::Device());
    ASSERT_TRUE(device.Initialize());
    CCalvikClockControl control(&device);
    float share = -1.0F;
    EXPECT_EQ(control.GetSclkDPMStateResidency(GetParam().state, &share), GetParam().answered);
    EXPECT_FLOAT_EQ(share, GetParam().share);
}

INSTANTIATE_TEST_SUITE_P(Counts, CVResidency,
                         ::testing::Values(ResidencyCase{"First", {100, 300}, 0, true, 0.25F},
                                           ResidencyCase{"Second", {100, 300}, 1, true, 0.75F},
                                           ResidencyCase{"AllZero", {}, 0, false, 0.0F}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CVClockControl, StateCounterRefusesStatesBeyondThePowerStates)
{
    CalvikBoard board = CalvikApuBoard();
    SetSmu(board, 0x1F008 + 0x20 * 7, 5u << 16);
    ASSERT_NE(board.Start(), 0u);
    PowerStatesDevice device(CalvikBoard::Device());
    ASSERT_TRUE(device.Initialize());
    CCalvikClockControl control(&device);
    std::uint32_t count = 0;
    ASSERT_TRUE(control.GetSclkDPMStateCounter(7, &count));
    EXPECT_EQ(count, 5u);
    EXPECT_FALSE(control.GetSclkDPMStateCounter(8, &count));
}

TEST(CVClockControl, MonitorOperationsAreUnsupported)
{
    ASSERT_NE(StartClockBoard(), 0u);
    CClockControl& control = *CalvikBoard::Device().GetClockControl();
    std::uint32_t status = 5;
    EXPECT_FALSE(control.SetDPMMonitorControl(0, 0));
    EXPECT_TRUE(control.GetDPMMonitorStatus(0, &status));
    EXPECT_EQ(status, 5u);
    std::uint32_t code = 3;
    double divisor = 4.0;
    EXPECT_TRUE(control.GetNCLKDivider(&code, &divisor));
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(divisor, 4.0);
}

}  // namespace
}  // namespace pravik::test
