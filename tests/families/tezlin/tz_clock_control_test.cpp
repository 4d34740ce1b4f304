// The Tezlin clock control through the clock exports on a simulated APU: SCLK and LCLK on their
// DID dividers with the waits before and after, the bypass bits, the main PLL from its fuses,
// NCLK and the clock information of the host bridge's functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/tezlin/tezlin_clock_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/platform/sim/tezlin/tezlin_voltage_blocks.h"
#include "tests/families/tezlin/tezlin_gnb_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kSclk = 0;
constexpr std::uint32_t kLclk = 2;
constexpr std::uint32_t kNclk = 3;
constexpr std::uint32_t kDclk = 4;
constexpr std::uint32_t kVclk = 5;
constexpr std::uint32_t kMainPll = 12;
constexpr std::uint32_t kBypass = 0xC0500118;

DeviceHandle StartClockBoard(const nlohmann::json& block = {})
{
    TezlinBoard board = TezlinGnbBoard();
    board.block["smu"][HexKey(kTezlinCurrentDids)] = (16u << 8) | 24u;  // SCLK /4, LCLK /6
    if (block.is_object()) {
        board.block.update(block, true);
    }
    return board.Start();
}

CTezlinClockControl& ClockControl()
{
    return dynamic_cast<CTezlinClockControl&>(*TezlinBoard::Device().GetClockControl());
}

TEST(TZClock, SclkTakesTheDidOfTheMainPll)
{
    const DeviceHandle handle = StartClockBoard({{"smu", {{HexKey(kBypass), 1u << 11}}}});
    ASSERT_NE(handle, 0u);
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kMainPll, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 360000u);
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kSclk, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 10000u);  // in bypass
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kSclk, 30000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(0xC050008C) & 0x17F, 48u);
    EXPECT_EQ((TezlinSmuWord(kTezlinCurrentDids) >> 8) & 0x7F, 48u);
    EXPECT_EQ(TezlinSmuWord(kBypass) & (1u << 11), 0u);
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kSclk, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 30000u);
    EXPECT_TRUE(LogLines("mismatch between GCK_PLL_FUSES").empty());
}

// Divisors below 2 have no DID: nothing is programmed, the bypass bit still goes.
TEST(TZClock, SclkWithoutADidLeavesTheDivider)
{
    const DeviceHandle handle = StartClockBoard({{"smu", {{HexKey(kBypass), 1u << 11}}}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, kSclk, 200000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(0xC050008C), 0u);
    EXPECT_EQ(TezlinSmuWord(kBypass), 0u);
}

// SetClocks takes its route by the flags and reads SCLK back, but for a refused table edit.
struct SetClocksCase {
    const char* name;
    ClockFlags flags;
    bool result;
    std::uint32_t engineOut;
    std::uint32_t sclkDid;
    const char* error;  // null: no Error line
    bool readBack;
};

class TZSetClocks : public ::testing::TestWithParam<SetClocksCase> {};

TEST_P(TZSetClocks, TakesTheRouteOfTheFlags)
{
    const SetClocksCase& test = GetParam();
    ASSERT_NE(StartClockBoard(), 0u);
    const std::size_t logFrom = LogLines().size();
    std::uint32_t engine = 1;
    std::uint32_t memory = 2;
    EXPECT_EQ(ClockControl().SetClocks(30000, &engine, 0, &memory, test.flags), test.result);
    EXPECT_EQ(engine, test.engineOut);
    EXPECT_EQ(memory, 2u);
    EXPECT_EQ((TezlinSmuWord(kTezlinCurrentDids) >> 8) & 0x7F, test.sclkDid);
    const std::vector<std::string> lines = LogLines();
    const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(logFrom),
                                         lines.end());
    const auto count = [&added](const std::string& text) {
        return std::count_if(added.begin(), added.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_EQ(count("(Error) CTezlinClockControl:SetClocks - "), test.error != nullptr ? 1 : 0);
    if (test.error != nullptr) {
        EXPECT_EQ(count(std::string("(Error) CTezlinClockControl:SetClocks - ") + test.error), 1);
    }
    EXPECT_EQ(count("CTezlinClockControl::GetSCLK()"), test.readBack ? 2 : 0);
}

ClockFlags Flags(std::uint8_t ClockFlags::*flag)
{
    ClockFlags flags;
    if (flag != nullptr) {
        flags.*flag = 1;
    }
    return flags;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, TZSetClocks,
    ::testing::Values(
        SetClocksCase{"Divider", Flags(nullptr), true, 30000, 48, nullptr, true},
        SetClocksCase{"VideoBios", Flags(&ClockFlags::FamilyFlag4), true, 90000, 16, nullptr, true},
        // Without a driver-backed clock control the restore goes to the video BIOS, which
        // refuses it here.
        SetClocksCase{"RestoreWithoutADriver", Flags(&ClockFlags::RestoreClocks), false, 90000, 16,
                      "SetSCLKDirect() failed.", true},
        // Without a power-state table the edit fails and nothing is read back.
        SetClocksCase{"TableWithoutOne", Flags(&ClockFlags::UseDriverClocks), false, 1, 16,
                      "Cannot obtain Wattmode Failed to obtain current Wattmode mode.", false}),
    [](const ::testing::TestParamInfo<SetClocksCase>& param) { return param.param.name; });

struct StuckCase {
    std::uint32_t clockId;
    std::uint32_t control;
    const char* text;
};

class TZStuck : public ::testing::TestWithParam<StuckCase> {};

TEST_P(TZStuck, StuckDividerTimesOut)
{
    const DeviceHandle handle = StartClockBoard({{"dividers_unsettled", true}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, GetParam().clockId, 30000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(GetParam().text).size(), 1u);
    EXPECT_EQ(TezlinSmuWord(GetParam().control) & 0x7F, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, TZStuck,
    ::testing::Values(StuckCase{kSclk, 0xC050008C,
                                "CTezlinClockControl::SetSCLKDivider() - timeout while polling "
                                "SCLK status before setting SCLK"},
                      StuckCase{kLclk, 0xC0500094,
                                "CTezlinClockControl::SetLCLKDivider() - timeout while polling "
                                "LCLK status before setting LCLK"}));

// A pending LCLK request (bit 8) is taken back to the DID in force before the new one.
TEST(TZClock, LclkResynchronisesAPendingRequest)
{
    const DeviceHandle handle = StartClockBoard({{"smu", {{HexKey(0xC0500094), (1u << 8) | 40u}}}});
    ASSERT_NE(handle, 0u);
    const std::vector<std::uint32_t> before = RegisterWrites(0x83);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kLclk, 60000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(0xC0500094), 24u);
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kLclk, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 60000u);
    const std::vector<std::uint32_t> writes = RegisterWrites(0x83);
    ASSERT_GE(writes.size(), before.size() + 2);
    EXPECT_EQ(writes[writes.size() - 2], 24u);  // the DID in force, bit 8 cleared
}

struct BypassCase {
    std::uint32_t clockId;
    unsigned bit;
    bool setterClears;
    bool dividerGetterClears;
};

class TZBypass : public ::testing::TestWithParam<BypassCase> {};

TEST_P(TZBypass, MultimediaClocksClearTheirBypassBit)
{
    const std::uint32_t bypass = 1u << GetParam().bit;
    const DeviceHandle handle = StartClockBoard({{"smu", {{HexKey(kBypass), bypass}}}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, GetParam().clockId, 8.0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(kBypass), GetParam().setterClears ? 0u : bypass);
    TezlinBoard::Registers().Smu().Write(kBypass, bypass);
    std::uint32_t code = 0;
    double divisor = 0.0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, GetParam().clockId, &code, &divisor),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(divisor, 8.0);
    EXPECT_EQ(TezlinSmuWord(kBypass), GetParam().dividerGetterClears ? 0u : bypass);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TZBypass,
                         ::testing::Values(BypassCase{kDclk, 3, true, false},
                                           BypassCase{kVclk, 4, false, true},
                                           BypassCase{6, 0, false, true},
                                           BypassCase{7, 7, false, true},
                                           BypassCase{8, 10, false, true}));

TEST(TZClock, NclkAndTheMainPllMismatch)
{
    const DeviceHandle handle = StartClockBoard(
        {{"d18f5", {{"0x174", (12u << 3) | (1u << 9)}}}, {"smu", {{HexKey(0xE0003020), 35}}}});
    ASSERT_NE(handle, 0u);
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kNclk, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 80000u);
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kMainPll, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 360000u);
    EXPECT_EQ(LogLines("CTezlinClockControl::GetMAINPLLCLK() - mismatch between GCK_PLL_FUSES and "
                       "MAIN_PLL_OP_FREQ : 360000 vs 350000")
                  .size(),
              1u);
}

struct InfoCase {
    std::uint32_t kind;
    std::uint32_t indexLow;
    std::uint32_t indexHigh;
    ExportResult result;
    double value;
};

class TZClockInfo : public ::testing::TestWithParam<InfoCase> {};

// F2 0x94 code 27 (1100 MHz), F2 0x2E0 code 28 (no clock) for NB P-state 1, whose bit 18 is set.
TEST_P(TZClockInfo, ReadsTheHostBridge)
{
    const DeviceHandle handle = StartClockBoard(
        {{"d18f2", {{"0x94", 27}, {"0x2E0", 28u << 24}}},
         {"d18f4", {{"0x1E0", (2u << 6) | 20u}, {"0x15C", 5u << 2}, {"0x264", 0x1234}}},
         {"d18f5",
          {{"0x48", 0x89ABCDEF},
           {"0x4C", 0x1},
           {"0x58", 7},
           {"0x160", (1u << 7) | (10u << 1)},
           {"0x164", 1u << 18},
           {"0x170", (2u << 6) | (1u << 3)},
           {"0x174", 3u << 19}}},
         {"smu", {{HexKey(0x3FF70), 0x180}}}});
    ASSERT_NE(handle, 0u);
    double value = -1.0;
    EXPECT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, GetParam().kind, &value, GetParam().indexLow,
                                        GetParam().indexHigh),
              GetParam().result);
    EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TZClockInfo,
                         ::testing::Values(InfoCase{3, 7, 0, PRAVIK_RESULT_OK, 0x189ABCDEF},
                                           InfoCase{3, 1, 0, PRAVIK_RESULT_OK, 7},
                                           InfoCase{3, 1, 1, PRAVIK_RESULT_OK, 0x189ABCDEF},
                                           InfoCase{4, 0, 0, PRAVIK_RESULT_OK, 900.0},
                                           InfoCase{4, 8, 0, PRAVIK_RESULT_NOT_SUPPORTED, -1.0},
                                           InfoCase{6, 0, 0, PRAVIK_RESULT_OK, 1.5},
                                           InfoCase{7, 1, 0, PRAVIK_RESULT_OK, 0x1234},
                                           InfoCase{7, 4, 0, PRAVIK_RESULT_NOT_SUPPORTED, -1.0},
                                           InfoCase{10, 0, 0, PRAVIK_RESULT_OK, 700.0},
                                           InfoCase{10, 4, 0, PRAVIK_RESULT_NOT_SUPPORTED, -1.0},
                                           InfoCase{11, 0, 0, PRAVIK_RESULT_OK, 2.0},
                                           InfoCase{12, 0, 0, PRAVIK_RESULT_OK, 1.0},
                                           InfoCase{13, 0, 0, PRAVIK_RESULT_OK, 3.0},
                                           InfoCase{14, 0, 0, PRAVIK_RESULT_OK, 1100.0},
                                           InfoCase{14, 1, 0, PRAVIK_RESULT_NOT_SUPPORTED, -1.0},
                                           InfoCase{18, 0, 0, PRAVIK_RESULT_OK, 5.0},
                                           InfoCase{8, 0, 0, PRAVIK_RESULT_NOT_SUPPORTED, -1.0}));

// The MSRs are read on the processor the index names; a time-stamp index past 3 is refused.
TEST(TZClock, ProcessorInformationFromTheMsrs)
{
    TezlinBoard board = TezlinGnbBoard();
    board.machineSections["processors"] = {
        {"count", 2}, {"msrs", {{"0xC0010061", "0xA"}, {"0x10", "0x100000001"}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    double value = -1.0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 5, &value, 1, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 2.0);
    ASSERT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 17, &value, 1, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 4294967297.0);
    value = -1.0;
    EXPECT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 17, &value, 4, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(value, -1.0);
}

// Counter n of the index's high word bits 16:9 takes the event and starts from 0.
TEST(TZClock, CounterProgramClearsTheCount)
{
    const DeviceHandle handle = StartClockBoard({{"d18f5", {{"0x68", 5}, {"0x6C", 6}}}});
    ASSERT_NE(handle, 0u);
    double value = -1.0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 2, &value, 0xE1, (2u << 9) | 0x1F),
              PRAVIK_RESULT_OK);
    auto& function5 = TezlinBoard::Registers().Blocks<sim::TezlinVoltageBlocks>().Function5();
    EXPECT_EQ(function5.Dword(0x60), 0xE1u);
    EXPECT_EQ(function5.Dword(0x64), 0x1Fu);
    ASSERT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 3, &value, 2, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0.0);
}

TEST(TZClock, DpmTablesAndQueries)
{
    ASSERT_NE(StartClockBoard(
                  {{"smu", {{HexKey(0x3F058 + 28 * 3), 80000}, {HexKey(0x3FED4 + 8), 0x180}}}}),
              0u);
    CTezlinClockControl& control = ClockControl();
    double value = -1.0;
    EXPECT_TRUE(control.GetDPMStatesInfo(1, &value, 3));
    EXPECT_EQ(value, 800.0);
    EXPECT_TRUE(control.GetDPMStatesInfo(3, &value, 2));
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(control.GetDPMStatesInfo(2, &value, 8));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(control.GetDPMStatesInfo(12, &value, 0));
    EXPECT_TRUE(control.GetDPMResidencyInfo(11));
    EXPECT_FALSE(control.GetDPMResidencyInfo(0));
    EXPECT_EQ(control.QuerySCLK(), 0xAFu);
    EXPECT_EQ(control.QueryLCLK(), 0xEFu);
    EXPECT_EQ(control.QueryMCLK(), 0u);
    std::uint32_t status = 7;
    EXPECT_TRUE(control.GetDPMMonitorStatus(5, &status));
    EXPECT_EQ(status, 0u);  // no SMC control
}

}  // namespace
}  // namespace pravik::test
