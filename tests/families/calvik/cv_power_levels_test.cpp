// The Calvik power levels through the power-level exports on a simulated Calvik board with a
// power-state table: the list of operating points from the table's operational levels, a level
// as an engine clock and the VDDNB forced for client 1 (the voltage first when it rises), the
// levels refused above 100 and the current level from the VDDNB and SCLK.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_wattmode_levels.h"
#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/apu_wattmode_exports.h"
#include "tests/support/power_state_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

constexpr std::uint32_t kSclkDivider = 0x180;
constexpr std::uint32_t kSetLevel = 0;
constexpr std::uint32_t kCurrentLevel = 1;

struct Level {
    std::uint32_t engineClock;
    std::uint8_t voltageIndex;
};

// The NB P-state status with the VID of the current VDDNB.
nlohmann::json NorthbridgeVid(std::uint32_t vid)
{
    return {{"0x174", vid << 12}};
}

// A boot mode and a performance mode of the levels; the GNB voltage table gives index i the
// VID of vids[i] (SVI2: 1.55 V - 6.25 mV per step). The VDDNB is at 1.2 V (VID 56).
CalvikBoard LevelBoard(const std::vector<Level>& levels, const std::vector<std::uint16_t>& vids,
                       std::uint32_t currentVid = 56)
{
    sim::WattmodeTable table;
    table.clockInfoSize = kApuClockInfoSize;
    sim::WattmodeState performance{.nonClockIndex = 1, .clockIndices = {}};
    for (const Level& level : levels) {
        performance.clockIndices.push_back(static_cast<std::uint8_t>(table.clockInfos.size()));
        table.clockInfos.push_back(ApuClockInfo(level.engineClock, level.voltageIndex));
    }
    table.nonClockInfos = {{.classification = 0x0009}, {.classification = 0x0005}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}}, performance};
    sim::CalvikSystemInfo info;
    info.common.bootEngineClock = levels.front().engineClock;
    info.common.dentistVcoFrequency = 360000;
    for (std::size_t i = 0; i < vids.size(); ++i) {
        info.common.engineClocks[i] = {levels.front().engineClock, static_cast<std::uint16_t>(i),
                                       vids[i]};
    }
    CalvikBoard board = CalvikApuBoard();
    GiveApuPowerTables(*board.image, sim::WattmodeTableBytes(table),
                       sim::IntegratedSystemInfoTable(info));
    board.block["d18f5"] = NorthbridgeVid(currentVid);
    return board;
}

// SCLK 20000 at 1.15 V, 40000 at 1.25 V (DIDs 64 and 32 of the 3200 MHz PLL).
CalvikBoard TwoPointBoard(std::uint32_t currentVid = 56)
{
    return LevelBoard({{20000, 0}, {40000, 1}}, {64, 48}, currentVid);
}

// The trace line of the register's first write from the line on, or the trace's end.
std::size_t FirstWriteLine(std::uint32_t index, std::size_t from = 0)
{
    char offset[40];
    std::snprintf(offset, sizeof offset, " offset=0x%X value=", index * 4);
    const std::vector<std::string> trace = TraceLines();
    for (std::size_t i = from; i < trace.size(); ++i) {
        if (trace[i].find(offset) != std::string::npos &&
            trace[i].find(" WRITE ") != std::string::npos) {
            return i;
        }
    }
    return trace.size();
}

std::uint32_t RequestedVid()
{
    const std::vector<std::uint32_t> requests = RegisterWrites(kCgRequest);
    return requests.empty() ? 0 : (requests.back() >> 1) & 0xFF;
}

std::uint32_t SclkDid()
{
    const std::vector<std::uint32_t> dids = RegisterWrites(kSclkDivider);
    return dids.empty() ? 0 : dids.back() & 0x7F;
}

std::uint32_t PowerLevel(DeviceHandle handle, std::uint32_t which)
{
    std::uint32_t level = 0xDEAD;
    EXPECT_EQ(PRAVIK_WM_GetPowerLevel(handle, &level, which), PRAVIK_RESULT_OK) << which;
    return level;
}

struct EndCase {
    std::uint32_t level;
    std::uint32_t did;
    std::uint32_t vid;
};

class CVPowerLevelEnds : public testing::TestWithParam<EndCase> {};

// Level 0 takes the first point's clock and voltage, 100 the last's, 50 the clock halfway and
// the voltage of the first point that reaches it.
TEST_P(CVPowerLevelEnds, LevelSetsTheClockAndForcesTheVddnb)
{
    const DeviceHandle handle = TwoPointBoard().Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetPowerLevel(handle, GetParam().level), PRAVIK_RESULT_OK);
    EXPECT_EQ(SclkDid(), GetParam().did);
    EXPECT_EQ(RequestedVid(), GetParam().vid);
    EXPECT_EQ(PowerLevel(handle, kSetLevel), GetParam().level);
    EXPECT_THAT(LogLines("CCalvikPowerManagementControl::BuildPowerLevelList() - Entry "),
                SizeIs(2));
}

INSTANTIATE_TEST_SUITE_P(Levels, CVPowerLevelEnds,
                         testing::Values(EndCase{0, 64, 64}, EndCase{100, 32, 48}));

TEST(CVPowerLevels, LevelsAbove100AreRefusedBeforeAnyWrite)
{
    const DeviceHandle handle = TwoPointBoard().Start();
    ASSERT_NE(handle, 0u);
    for (const std::uint32_t level : {101u, 0x80000000u}) {
        EXPECT_NE(PRAVIK_WM_SetPowerLevel(handle, level), PRAVIK_RESULT_OK) << level;
    }
    EXPECT_TRUE(RegisterWrites(kSclkDivider).empty());
    EXPECT_TRUE(RegisterWrites(kCgRequest).empty());
    std::uint32_t level = 7;
    EXPECT_NE(PRAVIK_WM_GetPowerLevel(handle, &level, kSetLevel), PRAVIK_RESULT_OK);
    EXPECT_EQ(level, 7u);
    EXPECT_THAT(LogLines("CCalvikPowerManagementControl::SetPowerLevel() : power level = 101 is "
                         "above 100"),
                SizeIs(1));
}

// Going up the VDDNB is forced before the clock changes; going down the clock comes first.
TEST(CVPowerLevels, TheVoltageLeadsARisingLevelAndFollowsAFallingOne)
{
    const DeviceHandle handle = TwoPointBoard().Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetPowerLevel(handle, 100), PRAVIK_RESULT_OK);
    EXPECT_LT(FirstWriteLine(kCgRequest), FirstWriteLine(kSclkDivider));
    const std::size_t down = TraceLines().size();
    ASSERT_EQ(PRAVIK_WM_SetPowerLevel(handle, 0), PRAVIK_RESULT_OK);
    const std::size_t clock = FirstWriteLine(kSclkDivider, down);
    ASSERT_LT(clock, TraceLines().size());
    EXPECT_LT(clock, FirstWriteLine(kCgRequest, down));
    EXPECT_EQ(RequestedVid(), 64u);
}

// Two levels of one VDDNB make one point with the higher SCLK and the first level's VID.
TEST(CVPowerLevels, LevelsOfOneVddnbMakeOnePoint)
{
    const DeviceHandle handle =
        LevelBoard({{20000, 0}, {40000, 1}, {60000, 2}}, {64, 48, 48}).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetPowerLevel(handle, 100), PRAVIK_RESULT_OK);
    const std::vector<std::string> entries =
        LogLines("CCalvikPowerManagementControl::BuildPowerLevelList() - Entry ");
    ASSERT_THAT(entries, SizeIs(2));
    EXPECT_NE(entries[1].find("SCLK = 60000, VID = 1"), std::string::npos) << entries[1];
    EXPECT_THAT(LogLines("Existing entry with same VDDNB found."), SizeIs(1));
}

struct CurrentCase {
    std::uint32_t did;
    std::uint32_t nbVid;
    std::uint32_t level;
};

class CVCurrentPowerLevel : public testing::TestWithParam<CurrentCase> {};

// The VDDNB of the NB P-state status and the SCLK of the current DID: at the first point 0, at
// the last 100, beyond either end clamped.
TEST_P(CVCurrentPowerLevel, ComesFromTheVddnbAndTheSclk)
{
    const DeviceHandle handle = TwoPointBoard(GetParam().nbVid).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t level = 7;
    EXPECT_NE(PRAVIK_WM_GetPowerLevel(handle, &level, kCurrentLevel), PRAVIK_RESULT_OK)
        << "no list before the first SetPowerLevel";
    ASSERT_EQ(PRAVIK_WM_SetPowerLevel(handle, 0), PRAVIK_RESULT_OK);
    CalvikBoard::Registers().PokeIndex(kCurrentDids, GetParam().did << 8);
    EXPECT_EQ(PowerLevel(handle, kCurrentLevel), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Points, CVCurrentPowerLevel,
                         testing::Values(CurrentCase{64, 64, 0}, CurrentCase{32, 48, 100},
                                         CurrentCase{16, 16, 100}, CurrentCase{127, 100, 0}));

// 140000 x 393 mV x 100 lies beyond 32 bits: the top of the range still answers 100.
TEST(CVPowerLevels, WideRangesDoNotWrap)
{
    const DeviceHandle handle = LevelBoard({{20000, 0}, {160000, 1}}, {64, 1}, 1).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetPowerLevel(handle, 0), PRAVIK_RESULT_OK);
    CalvikBoard::Registers().PokeIndex(kCurrentDids, 8u << 8);
    EXPECT_EQ(PowerLevel(handle, kCurrentLevel), 100u);
}

TEST(CVPowerLevels, OnePointHasNoRangeForTheCurrentLevel)
{
    const DeviceHandle handle = LevelBoard({{20000, 0}}, {64}).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetPowerLevel(handle, 40), PRAVIK_RESULT_OK);
    std::uint32_t level = 7;
    EXPECT_NE(PRAVIK_WM_GetPowerLevel(handle, &level, kCurrentLevel), PRAVIK_RESULT_OK);
    EXPECT_THAT(LogLines("CCalvikPowerManagementControl::GetCurrentPowerLevel() - lower end SCLK "
                         "must be smaller than upper end SCLK!"),
                SizeIs(1));
}

TEST(CVPowerLevels, WithoutAPowerStateTableThereIsNoList)
{
    const DeviceHandle handle = CalvikApuBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_WM_SetPowerLevel(handle, 50), PRAVIK_RESULT_OK);
    EXPECT_THAT(LogLines("CCalvikPowerManagementControl::BuildPowerLevelList() : Cannot find "
                         "valid CWattmodeTable instance."),
                SizeIs(1));
    EXPECT_THAT(LogLines("CCalvikPowerManagementControl::SetPowerLevel() : valid PowerLevelList "
                         "not available. Cannot control PowerLevel."),
                SizeIs(1));
}

}  // namespace
}  // namespace pravik::test
