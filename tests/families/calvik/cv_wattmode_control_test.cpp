// The Calvik Wattmode control through the exports on a simulated Calvik board with power tables
// of the Calvik layout: mode changes through the Calvik back end, states forced and released
// through the SMC, the DPM registers and the report, and the RLC load without the engine clock
// lowered around it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/apu_wattmode_exports.h"
#include "tests/support/power_state_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kModeScratch = 0x184B;
constexpr std::uint32_t kModeValid = 1u << 31;
constexpr std::uint32_t kDPMFeatures = 0x19C;
constexpr std::uint32_t kEngineClockManagement = 0x19E;
constexpr std::uint32_t kStates = 0x1A1;
constexpr std::uint32_t kCommandOption = 0xE000302C;
constexpr std::uint32_t kForceMessage = 0x104;
constexpr std::uint32_t kReleaseMessage = 0x41;
constexpr std::uint32_t kRLCControl = 0xFC0;
constexpr std::uint32_t kRLCClocks = 0x3049;
constexpr std::uint32_t kRLCData = 0xFCC;
constexpr std::uint32_t kEngineComponent = 0x80;
// Mode 0 boot (20000), mode 1 performance (20000, 40000).
CalvikBoard PowerStateBoard(const nlohmann::json& block = nlohmann::json::object())
{
    sim::WattmodeTable table;
    table.clockInfoSize = kApuClockInfoSize;
    table.clockInfos = {ApuClockInfo(20000, 0), ApuClockInfo(40000, 1)};
    table.nonClockInfos = {{.classification = 0x0009}, {.classification = 0x0005}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {0, 1}}};
    sim::CalvikSystemInfo info;
    info.common.memoryClock = 53300;
    info.common.bootEngineClock = 20000;
    info.common.dentistVcoFrequency = 360000;
    info.common.bootNbVoltageIndex = 1;
    info.common.engineClocks = {{{20000, 0, 0x40}, {40000, 1, 0x30}}};
    info.nbPStateMemoryClocks = {{53300, 40000, 33300, 26600}};
    CalvikBoard board = CalvikApuBoard();
    GiveApuPowerTables(*board.image, sim::WattmodeTableBytes(table),
                       sim::IntegratedSystemInfoTable(info));
    for (const auto& [key, value] : block.items()) {
        board.block[key] = value;
    }
    return board;
}

class CVWattmodeControl : public testing::Test, protected ApuWattmodeExports {
protected:
    void Start(const nlohmann::json& block = nlohmann::json::object())
    {
        handle = PowerStateBoard(block).Start();
        ASSERT_NE(handle, 0u);
    }
    std::string Report(std::uint32_t size = 1024)
    {
        std::vector<char> report(size + 1, 'x');
        EXPECT_EQ(PRAVIK_WM_QueryDPMStatusReport(handle, report.data(), size), 0u);
        EXPECT_EQ(report[size], 'x') << "nothing past the size";
        return report.data();
    }
};

TEST_F(CVWattmodeControl, ModesChangeThroughTheBackEndAndAreRecorded)
{
    Start();
    const std::uint32_t boot = Mode();
    const std::uint32_t other = boot == 0 ? 1 : 0;
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, other), 0u);
    EXPECT_EQ(Mode(), other);
    EXPECT_EQ(Read(kModeScratch) & (kModeValid | 0xFF), kModeValid | other);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, boot), 0u);
    EXPECT_EQ(Mode(), boot);
    EXPECT_THAT(LogLines("CCalvikWattmodeControl::CCalvikWattmodeControl()"), SizeIs(1));
}

// Any state below 8 is forced, active or not: the option reaches the SMU before the message.
TEST_F(CVWattmodeControl, ForcingWritesTheOptionThenSendsTheMessageAndReleaseSends0x41)
{
    Start();
    std::vector<std::uint32_t> optionAtForce;
    SmcMailbox().SetEffect(kForceMessage, [&optionAtForce](const sim::Mailbox::Message&) {
        optionAtForce.push_back(SmuWord(kCommandOption));
    });
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, kEngineComponent, 8), 1u);
    EXPECT_THAT(SmcMessages(), IsEmpty());
    EXPECT_EQ(SmuWord(kCommandOption), 0u) << "nothing written for state 8";

    ASSERT_EQ(PRAVIK_WM_ForceDPMState(handle, kEngineComponent, 5), 0u);
    EXPECT_THAT(optionAtForce, ElementsAre(5u));
    EXPECT_EQ(DPMStatus(9), 0u) << "the SMC does not tell a forced state";
    ASSERT_EQ(PRAVIK_WM_UnForceDPMState(handle, kEngineComponent), 0u);
    EXPECT_THAT(SmcMessages(), ElementsAre(kForceMessage, kReleaseMessage));

    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, 0x83, 1), 1u) << "controller 1";
    EXPECT_EQ(PRAVIK_WM_UnForceDPMState(handle, 0x83), 1u) << "controller 1";
    EXPECT_THAT(SmcMessages(), SizeIs(2));
}

struct AnswerCase {
    const char* name;
    std::uint32_t answer;
    ExportResult result;
};

class CVWattmodeSmcAnswer : public CVWattmodeControl,
                            public testing::WithParamInterface<AnswerCase> {};

// An answer other than 0, 0xFE and 0xFF is a success; a failed send names the operation.
TEST_P(CVWattmodeSmcAnswer, TheSmcAnswerDecidesForceAndRelease)
{
    const AnswerCase& test = GetParam();
    const std::string answer = std::to_string(test.answer);
    Start({{"mailbox_answers", {{"260", answer}, {"65", answer}}}});
    EXPECT_EQ(PRAVIK_WM_ForceDPMState(handle, kEngineComponent, 2), test.result);
    EXPECT_EQ(PRAVIK_WM_UnForceDPMState(handle, kEngineComponent), test.result);
    const std::size_t failures = test.result == 0 ? 0 : 1;
    EXPECT_THAT(LogLines("CCalvikWattmodeControl::ForceDPMState() : Failure in send_cmd()"),
                SizeIs(failures));
    EXPECT_THAT(LogLines("CCalvikWattmodeControl::UnForceDPMState() : Failure in send_cmd()"),
                SizeIs(failures));
}

INSTANTIATE_TEST_SUITE_P(Answers, CVWattmodeSmcAnswer,
                         testing::Values(AnswerCase{"Ok", 1, 0}, AnswerCase{"Two", 2, 0},
                                         AnswerCase{"NotOk", 0xFF, 1},
                                         AnswerCase{"Unknown", 0xFE, 1}),
                         [](const testing::TestParamInfo<AnswerCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(CVWattmodeControl, StatusAnswersFromTheCalvikDPMRegisters)
{
    Start();
    Write(kDPMFeatures, 0x3012);
    Write(kStates, 0x00030650);
    EXPECT_EQ(DPMStatus(0), 0u) << "disabled";
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kEngineComponent, 0, 2), 0u);
    EXPECT_EQ(Read(kDPMFeatures), 0x3013u) << "only bit 0 written";
    EXPECT_EQ(DPMStatus(0), 2u) << "enabled";
    EXPECT_EQ(DPMStatus(1), 5u) << "bits 7:4, not the report's index";
    EXPECT_EQ(DPMStatus(4), 8u) << "states";
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kEngineComponent, 0, 0), 0u);
    EXPECT_EQ(Read(kDPMFeatures), 0x3012u);
}

// A state is active when the low byte of its SMU word is 1.
TEST_F(CVWattmodeControl, ActiveStatesAreTheLowBytesOfTheSmuStateWords)
{
    CalvikBoard board = PowerStateBoard();
    const std::uint32_t words[] = {0x1, 0x101, 0x100, 0x3, 0x0, 0xFF01, 0x2, 0x1};
    for (std::uint32_t state = 0; state < 8; ++state) {
        SetSmu(board, 0x1F000 + 0x20 * state, words[state]);
    }
    SetSmu(board, 0x1F100, 1);
    handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_THAT(ActiveStates(), ElementsAre(1, 1, 0, 0, 0, 1, 0, 1, 0));
}

TEST_F(CVWattmodeControl, ReportReadsTheCalvikFieldsAndPrintsWideIndices)
{
    Start();
    Write(kDPMFeatures, 0x3012);
    EXPECT_EQ(Report(), "        Power Management Disabled.\n");

    Write(kDPMFeatures, 0x1 | 1u << 4 | 1u << 12);
    Write(kEngineClockManagement, 1u << 0 | 1u << 7);
    Write(kStates, 0x000C0370);
    const std::string text = Report();
    for (const char* line :
         {"\n                        ACPI : OFF\n", "\n                   GEN2 PCIE : ON\n",
          "\n                    AVP SCLK : ON\n", "\n                   IDCT SCLK : OFF\n",
          "\n       SCLK Power Management : OFF\n", "\n           Dynamic GFX clock : ON\n",
          "\n         CURRENT STATE : 3\n", "\n          TARGET STATE : 12\n",
          "\n    CURRENT SCLK INDEX : 3\n\n"}) {
        EXPECT_THAT(text, HasSubstr(line));
    }
    Write(kStates, 0x00FF0900);
    EXPECT_THAT(Report(),
                HasSubstr("\n         CURRENT STATE : 9\n          TARGET STATE : 255\n"));
    EXPECT_EQ(Report(10), Report().substr(0, 9)) << "cut to the size and terminated";
}

// The Calvik load keeps bit 1 of the clocks, clears four registers only and leaves the engine
// clock and the Glent DPM register alone.
TEST_F(CVWattmodeControl, TheRLCImageOf1536WordsIsLoadedWithoutTouchingTheEngineClock)
{
    Start();
    Write(kRLCClocks, 0x2);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, Mode()), 0u);
    const Words words = RegisterWrites(kRLCData, from);
    ASSERT_THAT(words, SizeIs(1536));
    EXPECT_NE(words[1335], 0u);
    EXPECT_EQ(words[1336], 0u);
    EXPECT_EQ(words[1535], 0u);
    EXPECT_EQ(Read(kRLCControl), 1u);
    EXPECT_EQ(Read(kRLCClocks), 0x2u | 1u << 19 | 1u << 20);
    for (const std::uint32_t cleared : {0xFC3u, 0xFD1u, 0xFD2u}) {
        EXPECT_THAT(RegisterWrites(cleared, from), ElementsAre(0u)) << std::hex << cleared;
    }
    for (const std::uint32_t untouched : {0xFC4u, 0xFC8u, 0x180u, 0x1B8u}) {
        EXPECT_THAT(RegisterWrites(untouched, from), IsEmpty()) << std::hex << untouched;
    }
    EXPECT_THAT(LogLines("CG_RLC_GFX_STATUS = 0x"), SizeIs(1));

    const std::size_t again = TraceLines().size();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, Mode()), 0u);
    EXPECT_THAT(RegisterWrites(kRLCData, again), IsEmpty()) << "a running RLC is kept";
}

TEST_F(CVWattmodeControl, AWordReadBackWrongPastTheGlentImageFailsTheLoad)
{
    Start({{"rlc_misreads", {{"1200", "0x0"}}}});
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, Mode()), 0u) << "the mode change goes on";
    EXPECT_THAT(LogLines("RLC load error!"), SizeIs(1));
    EXPECT_EQ(Read(kRLCControl), 0u);
}

}  // namespace
}  // namespace pravik::test
