// The Tezlin Wattmode control's DPM through the DPM and Wattmode exports on a simulated Tezlin
// APU whose SMC firmware keeps the domains' state in SMU space and answers the DPM messages:
// the report and the level texts, forcing from the lowest enabled level, the enabled-level
// masks, the voltage levels of domain 2, a stopped SMC, and the RLC load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/families/tezlin/tezlin_wattmode_control.h"
#include "pravik/frame/pravik_dpm.h"
#include "pravik/frame/pravik_wattmode.h"
#include "pravik/platform/sim/tezlin/tezlin_smc_blocks.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/families/tezlin/tezlin_table.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using Sent = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Bit 0 stands for SCLK and bit 3 for QVX: the board starts with 0x9, and 0x8 is left once SCLK is
// switched off.
constexpr std::uint32_t kEnables = 0x3F818;
// The firmware counts as running above 0x20100, so DpmState's 0x20101 runs and 0x20100 is stopped.
constexpr std::uint32_t kRunIndicator = 0x80000370;
constexpr std::uint32_t kRLCControl = 0x30C0;
constexpr std::uint32_t kRLCClocks = 0x306A;
// The image words go one after another through this one register, so the number of writes to it is
// the number of words loaded.
constexpr std::uint32_t kRLCData = 0x30E3;
constexpr std::uint32_t kRLCReset = 0x2008;
// Both bits are set after a good load and stay clear when the read-back fails.
constexpr std::uint32_t kRLCClockBits = (1u << 19) | (1u << 20);

// The board's image has the power-state table. SCLK and QVX on; SCLK levels 200-600 MHz with 2-4
// enabled and 3 current, their voltages 1.3, 1.15, 1.1, 1.05 and 1.0 V; two QVX levels (level 0
// enabled, level 1 current), one QVN and one ACP level, no SAMU level; VID 64 (1.15 V).
nlohmann::json DpmState()
{
    // SCLK levels sit 0x1C bytes apart, voltage word first and clock word next: 0x3F054 holds 5200
    // x 0.25 mV = 1.3 V and 0x3F058 holds 20000 x 10 kHz = 200 MHz. The top byte of 0x3F924 is the
    // SCLK enable mask, 0x1C for levels 2, 3 and 4. The VID starts at bit 1 of 0xC0200094, hence
    // the shift.
    return {{"0x20014", "0x00020105"}, {"0x80000370", "0x20101"}, {"0x3F818", "0x9"},
            {"0x3F04C", "0x05000201"}, {"0x3F050", "0x01000000"}, {"0x3F924", "0x1C000000"},
            {"0x3F928", "0x01000101"}, {"0xC0200014", "0x30000"}, {"0xE0003028", "0x200"},
            {"0x3F058", 20000},        {"0x3F074", 30000},        {"0x3F090", 40000},
            {"0x3F0AC", 50000},        {"0x3F0C8", 60000},        {"0x3F054", 5200},
            {"0x3F070", 4600},         {"0x3F08C", 4400},         {"0x3F0A8", 4200},
            {"0x3F0C4", 4000},         {"0x3F148", 20000},        {"0x3F14C", 15000},
            {"0x3F158", 30000},        {"0x3F15C", 25000},        {"0x3F1C8", 35000},
            {"0x3F228", 40000},        {"0xC0200094", 64 << 1}};
}

// Other block keys, such as rlc_misreads, can be passed in; an "smu" key would be replaced by
// DpmState, so tests change SMU words with WriteSmu after the start.
DeviceHandle StartWattmodeBoard(const nlohmann::json& block = nlohmann::json::object())
{
    TezlinBoard board = TezlinApuBoard();
    (*board.image)["dataTables"] = {{"15", TezlinTableBytes()}};
    board.block = block;
    board.block["smu"] = DpmState();
    return board.Start();
}

sim::Mailbox& SmcMailbox()
{
    return TezlinBoard::Registers().Blocks<sim::TezlinSmcBlocks>().Smc();
}

// The messages sent with their arguments (0 for a message that takes none: the argument
// register keeps what it held).
Sent WattmodeMessagesSent()
{
    // A message that takes an argument has to be listed here, or it is recorded with 0 and its
    // argument goes unchecked.
    constexpr std::uint32_t kWithArgument[] = {0x104, 0x145, 0x12D, 0x12E, 0x12F, 0x130};
    Sent sent;
    for (const sim::Mailbox::Message& message : SmcMailbox().Log()) {
        const bool argument = std::find(std::begin(kWithArgument), std::end(kWithArgument),
                                        message.message) != std::end(kWithArgument);
        sent.emplace_back(message.message, argument ? message.arguments.at(0) : 0);
    }
    return sent;
}

CTezlinWattmodeControl& TezlinWattmode()
{
    return dynamic_cast<CTezlinWattmodeControl&>(*TezlinBoard::Device().GetWattmodeControl());
}

void WriteSmu(std::uint32_t address, std::uint32_t value)
{
    TezlinBoard::Registers().Smu().Plain().Write(address, value);
}

std::uint32_t Register(std::uint32_t index)
{
    return TezlinBoard::Registers().PeekIndex(index);
}

// Export ids are 0x82 plus the domain: QVX, domain 4, is 0x86 and SAMU, domain 7, is 0x89. Of the
// control ids, 0 gives the on/off state, 1 the current level, 8 running and 9 forced. The preset
// 0xFFFF keeps an output that was not written from passing for status 0.
std::uint32_t Status(DeviceHandle handle, std::uint32_t domain, std::uint32_t controlId)
{
    std::uint32_t status = 0xFFFF;
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, 0x82 + domain, controlId, &status),
              PRAVIK_RESULT_OK);
    return status;
}

std::string Description(DeviceHandle handle, std::uint32_t domain, std::uint32_t level)
{
    char text[32] = {};
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateInfo(handle, 0x82 + domain, 5, level, text, sizeof text),
              PRAVIK_RESULT_OK);
    return text;
}

TEST(TZWattmodeDpm, TheReportListsTheFiveDomainsWithTheirLevels)
{
    const DeviceHandle handle = StartWattmodeBoard();
    ASSERT_NE(handle, 0u);
    char report[2048] = {};
    ASSERT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report, sizeof report), PRAVIK_RESULT_OK);
    // QVN and ACP list their levels although they are off, so the list does not depend on the
    // enable bit. Domain 2, the voltages, has level texts but no place in the report.
    EXPECT_EQ(std::string(report),
              "    SCLK DPM : ON\n"
              "        Level 0 : 200.00 MHz ( Inactive )\n"
              "        Level 1 : 300.00 MHz ( Inactive )\n"
              "        Level 2 : 400.00 MHz ( Active )\n"
              "        Level 3 : 500.00 MHz ( Active, Current )\n"
              "        Level 4 : 600.00 MHz ( Active )\n"
              "\n"
              "    QVX DPM : ON\n"
              "        Level 0 : 200.00 | 150.00 MHz ( Active )\n"
              "        Level 1 : 300.00 | 250.00 MHz ( Inactive, Current )\n"
              "\n"
              "    QVN DPM : OFF\n"
              "        Level 0 : 350.00 MHz ( Active, Current )\n"
              "\n"
              "    ACP DPM : OFF\n"
              "        Level 0 : 400.00 MHz ( Active, Current )\n"
              "\n"
              "    SAMU DPM : OFF\n"
              "\n");
    EXPECT_EQ(Description(handle, 4, 0), "200.00 | 150.00");
    // 4600 x 0.25 mV is 1.150 V, printed with three decimals where the clocks have two.
    EXPECT_EQ(Description(handle, 2, 1), "1.150");
    char none[8] = {'x'};
    EXPECT_NE(PRAVIK_CLOCK_GetDPMStateInfo(handle, 0x89, 5, 0, none, sizeof none), PRAVIK_RESULT_OK)
        << "SAMU has no level";
    EXPECT_NE(PRAVIK_CLOCK_GetDPMStateInfo(handle, 0x83, 5, 0, none, sizeof none), PRAVIK_RESULT_OK)
        << "domain 1 has no DPM";
    // The report and the level texts come from reading state, so no query may send a message.
    EXPECT_TRUE(WattmodeMessagesSent().empty());
}

// The clock words are in 10 kHz, scaled by the single-precision 0.01: the largest count is
// not 42949672.95 MHz.
TEST(TZWattmodeDpm, ClocksAreScaledByTheSinglePrecisionHundredth)
{
    const DeviceHandle handle = StartWattmodeBoard();
    ASSERT_NE(handle, 0u);
    WriteSmu(0x3F1C8, 0xFFFFFFFF);
    // In single precision 0.01 is about 0.00999999978, which takes some 0.96 off the largest
    // count. The product itself must be held in double, because neighbouring floats of this size
    // lie 4 apart.
    EXPECT_EQ(Description(handle, 5, 0), "42949671.99");
}

struct WattmodeForceCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::uint32_t domain;
    std::uint32_t level;
    std::uint32_t result;  // 0 forced, 1 refused, 2 no force message
    Sent sent;
    // Log line expected exactly once, or nullptr when the case does not look at the log.
    const char* line;
};

class TZWattmodeForce : public testing::TestWithParam<WattmodeForceCase> {};

TEST_P(TZWattmodeForce, TheLevelCountsFromTheLowestEnabledOne)
{
    const WattmodeForceCase& test = GetParam();
    ASSERT_NE(StartWattmodeBoard(), 0u);
    EXPECT_EQ(TezlinWattmode().ForceDPMState(test.domain, test.level), test.result);
    EXPECT_EQ(WattmodeMessagesSent(), test.sent);
    if (test.line != nullptr) {
        EXPECT_THAT(LogLines(test.line), SizeIs(1));
    }
}

// With levels 2 to 4 enabled the base is 2: request 0 sends 2, request 2 sends 4, and request 3
// would mean level 5, past the end. Request 5 equals the level count and is refused as well. A
// domain without a force message answers 2 and one without DPM answers 1; neither sends anything.
INSTANTIATE_TEST_SUITE_P(
    Cases, TZWattmodeForce,
    testing::Values(
        WattmodeForceCase{"LowestEnabled", 0, 0, 0, {{0x104, 2}}, nullptr},
        WattmodeForceCase{"HighestEnabled", 0, 2, 0, {{0x104, 4}}, nullptr},
        WattmodeForceCase{"PastTheHighestEnabled",
                          0,
                          3,
                          1,
                          {},
                          "CTezlinWattmodeControl::ForceDPMState() : state is out of range."},
        WattmodeForceCase{"PastTheCount",
                          0,
                          5,
                          1,
                          {},
                          "CTezlinWattmodeControl::ForceDPMState() : state is out of range."},
        WattmodeForceCase{"NoForceMessageForQvx", 4, 0, 2, {}, nullptr},
        WattmodeForceCase{"NoForceMessageForTheVoltages", 2, 1, 2, {}, nullptr},
        WattmodeForceCase{"DomainWithoutDpm", 3, 0, 1, {}, nullptr}),
    [](const testing::TestParamInfo<WattmodeForceCase>& param) {
        return std::string(param.param.name);
    });

TEST(TZWattmodeDpm, WithNoSclkLevelEnabledNothingIsForced)
{
    const DeviceHandle handle = StartWattmodeBoard();
    ASSERT_NE(handle, 0u);
    // An empty mask leaves no base level to count from, so all five requests fail although the
    // SCLK enable bit is still set.
    WriteSmu(0x3F924, 0);
    for (std::uint32_t level = 0; level < 5; ++level) {
        EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x80, level), PRAVIK_RESULT_FAILED) << level;
    }
    EXPECT_TRUE(WattmodeMessagesSent().empty());
}

TEST(TZWattmodeDpm, ForcingReleasingAndDisablingMoveTheFirmwaresState)
{
    const DeviceHandle handle = StartWattmodeBoard();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Status(handle, 0, 9), 0u);
    ASSERT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x80, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Status(handle, 0, 9), 1u) << "forced";
    EXPECT_EQ(Status(handle, 0, 1), 3u) << "lowest enabled level 2, plus 1";
    ASSERT_EQ(PRAVIK_WM_UnForceDPMState(handle, 0x80), PRAVIK_RESULT_OK);
    EXPECT_EQ(Status(handle, 0, 9), 0u);
    EXPECT_EQ(PRAVIK_WM_UnForceDPMState(handle, 0x86), PRAVIK_RESULT_FAILED) << "QVX";

    // Forced again so that switching SCLK off below starts from a forced level and has to release
    // it first.
    ASSERT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x80, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Status(handle, 0, 8), 1u) << "running";
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x80, 0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Status(handle, 0, 8), 0u);
    EXPECT_EQ(TezlinSmuWord(kEnables), 0x8u) << "released, then off";
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, 0x89, 0, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Status(handle, 7, 0), 2u) << "SAMU on";
    EXPECT_EQ(Status(handle, 7, 8), 0u) << "only SCLK reports running";
    // The second 0x41 comes from switching SCLK off, which releases the forced level before 0x14F.
    // The refused QVX release adds nothing, and 0x156 turns SAMU on.
    EXPECT_EQ(WattmodeMessagesSent(),
              (Sent{{0x104, 3}, {0x41, 0}, {0x104, 2}, {0x41, 0}, {0x14F, 0}, {0x156, 0}}));
}

// The SCLK mask is rebuilt from the low four bits of the enabled-level byte: level 4, enabled in
// the register, is dropped from the message.
TEST(TZWattmodeDpm, MasksChangeOneLevelAndTheVideoDomainsCanOnlyEnable)
{
    const DeviceHandle handle = StartWattmodeBoard();
    ASSERT_NE(handle, 0u);
    const auto set = [handle](std::uint32_t domain, std::uint32_t level, std::uint32_t active) {
        return PRAVIK_CLOCK_SetDPMStateControl(handle, 0x82 + domain, 6, level, active);
    };
    // The low four bits of mask 0x1C are 0xC; adding level 1 makes 0xE, the argument of 0x145. The
    // simulated firmware keeps bit 4, so the register ends as 0x1E.
    EXPECT_EQ(set(0, 1, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(0x3F924), 0x1E000000u);
    EXPECT_EQ(set(0, 2, 1), PRAVIK_RESULT_OK) << "already enabled: nothing sent";
    // The new mask 1 << 1 = 2 replaces the former 1, which also switches level 0 off; the later
    // "already disabled" check depends on this step.
    EXPECT_EQ(set(4, 1, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(0x3F928), 0x02000101u) << "that level alone";
    EXPECT_NE(set(4, 1, 0), PRAVIK_RESULT_OK) << "disabling is not offered";
    EXPECT_EQ(set(4, 0, 0), PRAVIK_RESULT_OK) << "already disabled";
    EXPECT_EQ(set(2, 0, 0), PRAVIK_RESULT_OK) << "voltage levels always count as enabled";
    EXPECT_NE(set(0, 5, 1), PRAVIK_RESULT_OK);
    EXPECT_THAT(LogLines("CTezlinWattmodeControl::SetDpmStateActive() : state is out of range."),
                SizeIs(1));
    EXPECT_EQ(WattmodeMessagesSent(), (Sent{{0x145, 0xE}, {0x12D, 0x2}}));
    std::uint8_t active = 7;
    // Level 4 still reads as active, because its state comes from the register and not from the
    // mask last sent.
    EXPECT_EQ(PRAVIK_CLOCK_GetDPMStateStatus(handle, 0x80, 6, 4, &active), PRAVIK_RESULT_OK);
    EXPECT_EQ(active, 1u);
}

struct LevelVidCase {
    std::uint32_t vid;
    std::uint32_t level;
};

class TZWattmodeVoltageLevel : public testing::TestWithParam<LevelVidCase> {};

// 155000 - 625 x VID in whole 10 uV steps: VID 64 is exactly 1.15 V (4600 x 25).
TEST_P(TZWattmodeVoltageLevel, TheCurrentVoltageLevelMatchesTheVidExactly)
{
    const DeviceHandle handle = StartWattmodeBoard();
    ASSERT_NE(handle, 0u);
    // With bit 0 set as well, the VID comes out right only if that bit is shifted away.
    WriteSmu(0xC0200094, GetParam().vid << 1 | 1u);
    EXPECT_EQ(Status(handle, 2, 1), GetParam().level);
}

// VID 88 gives 155000 - 55000 = 100000 = 4000 x 25, level 4, and VID 40 gives 130000 = 5200 x 25,
// level 0. VID 41 gives 129375, which matches no level, and VID 255 falls below zero; both answer
// 0, so a 0 alone does not prove a match.
INSTANTIATE_TEST_SUITE_P(Vids, TZWattmodeVoltageLevel,
                         testing::Values(LevelVidCase{64, 1}, LevelVidCase{88, 4},
                                         LevelVidCase{40, 0}, LevelVidCase{41, 0},
                                         LevelVidCase{255, 0}));

TEST(TZWattmodeDpm, AStoppedSmcRefusesWithItsDebugLines)
{
    const DeviceHandle handle = StartWattmodeBoard();
    ASSERT_NE(handle, 0u);
    WriteSmu(kRunIndicator, 0x20100);
    char report[512] = {};
    // The report still succeeds, but with the level count refused the domains come out OFF and
    // without levels, unlike QVN and ACP on a running SMC.
    ASSERT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report, sizeof report), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(report),
              "    SCLK DPM : OFF\n\n    QVX DPM : OFF\n\n    QVN DPM : OFF\n\n"
              "    ACP DPM : OFF\n\n    SAMU DPM : OFF\n\n");
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x80, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_UnForceDPMState(handle, 0x80), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Status(handle, 0, 8), 0u);
    for (const char* operation : {"IsDPMEnabled", "GetMaxNumDPMStates", "UnForceDPMState"}) {
        EXPECT_THAT(
            LogLines(std::string("CTezlinWattmodeControl::") + operation + "() : SMC not active"),
            testing::Not(IsEmpty()))
            << operation;
    }
    EXPECT_TRUE(WattmodeMessagesSent().empty());
}

// The load runs at the first mode change, before the power-state manager starts.
TEST(TZWattmodeRlc, TheImageOf2560WordsIsLoadedAfterAResetAndReadBack)
{
    const DeviceHandle handle = StartWattmodeBoard();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    // The result is not checked here: the load shows in the register trace, whatever the mode
    // change returns.
    PRAVIK_WM_SetWattmodeMode(handle, 0);
    const std::vector<std::uint32_t> words = RegisterWrites(kRLCData, from);
    ASSERT_THAT(words, SizeIs(2560));
    // Two different neighbours rule out a load that repeats one word 2560 times.
    EXPECT_NE(words[0], words[1]);
    EXPECT_THAT(RegisterWrites(kRLCReset, from), ElementsAre(0x4u, 0x0u));
    // 0 stops the RLC for the load and 1 starts it afterwards. These lists check the order within
    // one register, not between registers.
    EXPECT_THAT(RegisterWrites(kRLCControl, from), ElementsAre(0u, 1u));
    EXPECT_EQ(Register(kRLCClocks) & kRLCClockBits, kRLCClockBits);
    for (const std::uint32_t cleared : {0x30C3u, 0x30E7u}) {
        EXPECT_THAT(RegisterWrites(cleared, from), ElementsAre(0u)) << std::hex << cleared;
    }
    EXPECT_THAT(LogLines("CTezlinWattmodeControl::LoadRLCMicroCode() - RLC ucode size = 2560, "
                         "VERSION = #32"),
                SizeIs(1));

    const std::size_t again = TraceLines().size();
    PRAVIK_WM_SetWattmodeMode(handle, 0);
    EXPECT_THAT(RegisterWrites(kRLCData, again), IsEmpty()) << "a running RLC is kept";
}

TEST(TZWattmodeRlc, AWordReadBackWrongFailsTheLoadAndLeavesTheRlcStopped)
{
    // Word 2559 is the last of the 2560, so the mismatch is found only if the read-back covers the
    // image to its end.
    const DeviceHandle handle = StartWattmodeBoard({{"rlc_misreads", {{"2559", "0x0"}}}});
    ASSERT_NE(handle, 0u);
    PRAVIK_WM_SetWattmodeMode(handle, 0);
    EXPECT_THAT(LogLines("RLC load error!"), SizeIs(1));
    EXPECT_EQ(Register(kRLCControl), 0u);
    EXPECT_EQ(Register(kRLCClocks) & kRLCClockBits, 0u);
}

}  // namespace
}  // namespace pravik::test
