// The Glent clock control through the clock exports on a simulated APU: the capability answers
// of the sixteen clock ids, the divider clocks read from the main PLL and the GNB's DIDs, DID
// changes between done-bit waits, the display clocks' sequence, the status words, the sleep
// clocks and the changes refused while DPM runs the clocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// D18F3xD4 0x50: multiplier 16 + 16 on the 100 MHz reference, a 3.2 GHz main PLL.
constexpr std::uint32_t kMainPll = 320000;

// The board with the main PLL at 3.2 GHz, the given GNB registers and host-bridge params.
DeviceHandle StartClockBoard(const nlohmann::json& registers,
                             nlohmann::json hostBridge = nlohmann::json::object(),
                             const nlohmann::json& block = nlohmann::json::object())
{
    if (!hostBridge.contains("d18f3")) {
        hostBridge["d18f3"]["0xD4"] = "0x50";
    }
    GlentBoard board = GlentApuBoard(kGlentId, hostBridge);
    board.registers = registers;
    board.block = block;
    return board.Start();
}

std::uint32_t ClockOf(DeviceHandle handle, std::uint32_t id)
{
    std::uint32_t clock = 0;
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, id, &clock), PRAVIK_RESULT_OK) << "clock " << id;
    return clock;
}

TEST(GLClockControl, CapabilitiesOfTheSixteenClocks)
{
    const DeviceHandle handle = StartClockBoard(nlohmann::json::object());
    ASSERT_NE(handle, 0u);
    const std::uint32_t expected[16] = {0x2E7, 0,     0x3E7, 0x65, 0x267, 0x267, 0,    0,
                                        0,     0x267, 0x67,  0x5,  0x5,   0x65,  0x65, 0x65};
    for (std::uint32_t id = 0; id < 16; ++id) {
        std::uint32_t capabilities = 0xDEAD;
        ASSERT_EQ(PRAVIK_CLOCK_QueryClock(handle, id, &capabilities), PRAVIK_RESULT_OK);
        EXPECT_EQ(capabilities, expected[id]) << "clock " << id;
    }
}

struct ReadCase {
    const char* name;
    std::uint32_t clockId;
    nlohmann::json registers;
    nlohmann::json hostBridge;
    std::uint32_t clock;
};

class GLClockRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(GLClockRead, IsTheMainPllOverTheDivider)
{
    const DeviceHandle handle = StartClockBoard(GetParam().registers, GetParam().hostBridge);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(ClockOf(handle, GetParam().clockId), GetParam().clock);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, GLClockRead,
    ::testing::Values(
        ReadCase{"Sclk", 0, {{"392", 32u << 8}}, kNone, 40000},
        ReadCase{"Lclk", 2, {{"392", 64}}, kNone, 20000},
        ReadCase{"Dclk", 4, {{"392", 96u << 16}}, kNone, 10000},
        ReadCase{"Vclk", 5, {{"392", 127u << 24}}, kNone, 2500},
        ReadCase{"Dispclk", 9, {{"295", 16u << 8}}, kNone, 80000},
        ReadCase{"Dprefclk", 10, {{"295", 8u << 24}}, kNone, 160000},
        ReadCase{"NclkFromF6", 3, kNone, {{"d18f6", {{"0x98", 4}, {"0x90", 16}}}}, 80000},
        ReadCase{
            "NclkFromF3", 3, kNone, {{"d18f3", {{"0xD4", "0x50"}, {"0xDC", 9u << 20}}}}, 142222},
        ReadCase{"Refclk", 11, kNone, kNone, 10000},
        ReadCase{"MainPll", 12, kNone, kNone, kMainPll},
        ReadCase{"DeepSleepSclk", 13, {{"392", 32u << 8}, {"518", "0x80000003"}}, kNone, 5000},
        ReadCase{"ShallowSleepSclk",
                 14,
                 {{"392", 32u << 8}, {"518", "0x80000000"}, {"519", 5}},
                 kNone,
                 10000}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GLClockControl, MainPllWithoutItsMultiplierIsSixteenReferenceClocks)
{
    const DeviceHandle handle = StartClockBoard(kNone, {{"d18f3", {{"0xD4", "0x10"}}}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(ClockOf(handle, 12), 160000u);
}

// A DID of 0 decodes to nothing: the clock is refused with both lines.
TEST(GLClockControl, ZeroDidFailsTheEngineClock)
{
    const DeviceHandle handle = StartClockBoard(kNone);
    ASSERT_NE(handle, 0u);
    std::uint32_t clock = 7;
    EXPECT_NE(PRAVIK_CLOCK_GetClock(handle, 0, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(
        LogLines("CGlentClockControl::GetSCLKDivider() - failed to decode divider = 0x0").size(),
        1u);
    EXPECT_EQ(LogLines("CGlentClockControl::GetSCLK() - failed to obtain SCLK divider and divisor")
                  .size(),
              1u);
}

// The update bit is dropped first, then the DID goes in; the current-DID register follows.
TEST(GLClockControl, EngineClockChangeWritesTheDidBetweenWaits)
{
    const DeviceHandle handle = StartClockBoard({{"384", "0x140"}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, 0, 40000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x180), (std::vector<std::uint32_t>{0x40, 0x20}));
    EXPECT_EQ(ClockOf(handle, 0), 40000u);
}

struct WriteCase {
    const char* name;
    std::uint32_t clockId;
    std::uint32_t control;
    const char* setter;
    const char* clockName;
};

class GLDidWrite : public ::testing::TestWithParam<WriteCase> {};

// A done bit that never sets ends the change after the bound with the clock's own text.
TEST_P(GLDidWrite, StuckDoneBitTimesOutBeforeTheDidIsWritten)
{
    const DeviceHandle handle = StartClockBoard(kNone, kNone, {{"dividers_unsettled", true}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, GetParam().clockId, 40000, 0), PRAVIK_RESULT_OK);
    const std::string text = std::string("CGlentClockControl::") + GetParam().setter +
                             "() - timeout while polling " + GetParam().clockName +
                             " status before setting " + GetParam().clockName;
    EXPECT_EQ(LogLines(text).size(), 1u);
    for (const std::uint32_t value : RegisterWrites(GetParam().control)) {
        EXPECT_EQ(value & 0x7Fu, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, GLDidWrite,
                         ::testing::Values(WriteCase{"Sclk", 0, 0x180, "SetSCLKDivider", "SCLK"},
                                           WriteCase{"Lclk", 2, 0x182, "SetLCLKDivider", "LCLK"},
                                           WriteCase{"Dclk", 4, 0x184, "SetDCLKDivider", "DCLK"},
                                           WriteCase{"Vclk", 5, 0x186, "SetVCLKDivider", "VCLK"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct DidScaleEndCase {
    const char* name;
    std::uint32_t clockId;
    double divisor;
    std::uint32_t control;
    std::uint32_t did;
    const char* warning;  // none: empty
};

class GLDidScaleEnd : public ::testing::TestWithParam<DidScaleEndCase> {};

// A DID at an end of the scale runs the clock at its fastest or slowest: written, with a
// Warning line.
TEST_P(GLDidScaleEnd, IsWrittenWithAWarning)
{
    const DidScaleEndCase& test = GetParam();
    const DeviceHandle handle = StartClockBoard({{"295", "0x00180000"}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, test.clockId, test.divisor, 0),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(test.control).back() & 0x7Fu, test.did);
    const std::vector<std::string> warnings = LogLines("(Warning) CGlentClockControl::");
    if (*test.warning == '\0') {
        EXPECT_TRUE(warnings.empty());
    } else {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(test.warning), std::string::npos) << warnings[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dids, GLDidScaleEnd,
    ::testing::Values(DidScaleEndCase{"FastestSclk", 0, 2.0, 0x180, 8,
                                      "SetSCLKDivider() - DID 0x8 gives the highest SCLK"},
                      DidScaleEndCase{"SlowestVclk", 5, 128.0, 0x186, 127,
                                      "SetVCLKDivider() - DID 0x7f gives the lowest VCLK"},
                      DidScaleEndCase{"SlowestDispclk", 9, 128.0, 0x127, 127,
                                      "SetDISPCLKDivider() - DID 0x7f gives the lowest DISPCLK"},
                      DidScaleEndCase{"InsideTheScale", 0, 2.25, 0x180, 9, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// LCLK keeps its update bit until it is dropped with the DID now in use.
TEST(GLClockControl, LinkClockWithUpdateBitRestoresTheCurrentDidFirst)
{
    const DeviceHandle handle = StartClockBoard({{"386", "0x100"}, {"392", 64}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, 2, 40000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x182), (std::vector<std::uint32_t>{64, 32}));
}

// The display clocks set 0x131 and put the DID in their field of 0x127 once bit 19/20 shows.
TEST(GLClockControl, DisplayClocksGoThroughTheDisplayClockRegisters)
{
    const DeviceHandle handle = StartClockBoard({{"295", "0x00180000"}, {"305", "0xFFFFFFFF"}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, 9, 80000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x131), std::vector<std::uint32_t>{0xFE01C0F0});
    EXPECT_EQ(RegisterWrites(0x127), std::vector<std::uint32_t>{0x00180010});
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, 10, 40000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x127).back(), 0x20180010u);
}

TEST(GLClockControl, DisplayClockWithoutItsDoneBitTimesOut)
{
    const DeviceHandle handle = StartClockBoard(kNone);
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, 10, 40000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CGlentClockControl::SetDPREFCLK() - timeout while polling DPREFCLK status "
                       "before setting DPREFCLK")
                  .size(),
              1u);
    EXPECT_TRUE(RegisterWrites(0x127).empty());
}

struct StatusCase {
    const char* name;
    std::uint32_t clockId;
    nlohmann::json registers;
    std::uint32_t done;    // kind 0
    std::uint32_t didSet;  // kind 2
};

class GLClockStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(GLClockStatus, ComesFromTheDidFieldAndTheDoneBit)
{
    const DeviceHandle handle = StartClockBoard(GetParam().registers);
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 9;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockStatus(handle, GetParam().clockId, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, GetParam().done);
    ASSERT_EQ(PRAVIK_CLOCK_GetClockStatus(handle, GetParam().clockId, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, GetParam().didSet);
}

INSTANTIATE_TEST_SUITE_P(Clocks, GLClockStatus,
                         ::testing::Values(StatusCase{"DclkSettled", 4, {{"388", 20}}, 1, 1},
                                           StatusCase{"VclkNoDid", 5, kNone, 1, 0},
                                           StatusCase{"DispclkBusy", 9, {{"295", 16u << 8}}, 0, 1},
                                           StatusCase{
                                               "DprefclkDone", 10, {{"295", "0x00100000"}}, 1, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Without its enable bit the deep-sleep clock is no clock.
TEST(GLClockControl, DeepSleepClockIsRefusedWhileDeepSleepIsOff)
{
    const DeviceHandle handle = StartClockBoard({{"392", 32u << 8}, {"518", 3}});
    ASSERT_NE(handle, 0u);
    std::uint32_t clock = 0;
    EXPECT_NE(PRAVIK_CLOCK_GetClock(handle, 13, &clock), PRAVIK_RESULT_OK);
}

// Clocks the APU derives or does not own refuse a change without a line (once the control is
// built).
TEST(GLClockControl, RefusedChangesWriteNothing)
{
    const DeviceHandle handle = StartClockBoard(kNone);
    ASSERT_NE(handle, 0u);
    std::uint32_t capabilities = 0;
    ASSERT_EQ(PRAVIK_CLOCK_QueryClock(handle, 3, &capabilities), PRAVIK_RESULT_OK);
    const std::size_t lines = LogLines().size();
    for (const std::uint32_t id : {3u, 12u, 13u, 14u, 15u}) {
        EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, id, 40000, 0), PRAVIK_RESULT_OK) << id;
    }
    EXPECT_EQ(LogLines().size(), lines);
    EXPECT_TRUE(RegisterWrites(0x180).empty());
}

// With SCLK DPM on and no driver running the power states, the change is refused.
TEST(GLClockControl, EngineClockUnderDpmNeedsTheDriver)
{
    const DeviceHandle handle = StartClockBoard({{"440", 1u << 18}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, 0, 41000, PRAVIK_CLOCK_USE_NEAREST), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CGlentClockControl::FindSCLKTarget - target = 41000, adjusted target = "
                       "41290")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CGlentClockControl::SetSCLK() - SCLK change requested while DPM is still "
                       "on, and wattmode method not available.")
                  .size(),
              1u);
    EXPECT_TRUE(RegisterWrites(0x180).empty());
}

class GLDpmDivisor : public ::testing::TestWithParam<double> {};

// With DPM on the divisor is tested before it divides anything.
TEST_P(GLDpmDivisor, OutsideTheDidScaleIsRefusedUnderDpm)
{
    GlentBoard board = GlentApuBoard(kGlentId, {{"d18f3", {{"0xD4", "0x50"}}}});
    board.registers = {{"440", 1u << 18}};
    board.block["rcu"] = {{"0x434", 1}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClockDivider(handle, 0, GetParam(), 0), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_CLOCK_SetClockDivider(handle, 2, GetParam(), 0), PRAVIK_RESULT_OK);
    EXPECT_TRUE(LogLines("CGlentClockControl::SetLCLK() = ").empty());
    EXPECT_TRUE(LogLines("CGlentClockControl::FindSCLKTarget").empty());
}

INSTANTIATE_TEST_SUITE_P(Divisors, GLDpmDivisor, ::testing::Values(0.0, 1.5, 128.5, 512.0));

// The divider goes through SetLCLK once, which switches LCLK DPM off around its own DID write.
TEST(GLClockControl, LinkClockDividerUnderDpmGoesThroughSetLclkOnce)
{
    GlentBoard board = GlentApuBoard(kGlentId, {{"d18f3", {{"0xD4", "0x50"}}}});
    board.block["rcu"] = {{"0x434", 1}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, 2, 8.0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CGlentClockControl::SetLCLK() = ").size(), 1u);
    EXPECT_EQ(LogLines("CGlentClockControl::SetLCLK() = 40000").size(), 1u);
    EXPECT_EQ(RegisterWrites(0x182).size(), 1u);
}

TEST(GLClockControl, ClocksExportGivesTheEngineClockAndNoMemoryClock)
{
    const DeviceHandle handle = StartClockBoard({{"392", 32u << 8}});
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 9;
    ASSERT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 40000u);
    EXPECT_EQ(memory, 0u);
}

}  // namespace
}  // namespace pravik::test
