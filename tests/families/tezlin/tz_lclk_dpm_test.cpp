// The Tezlin LCLK DPM control through the DPM exports on a simulated APU: the eight F-state
// words and the control word in the SMU, LCLK DPM switched with services 0x1E/0x1F, a state
// forced through 0x3FDF0 and services 0x1C/0x1D, and its 31-line settings file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/dpm_component.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_dpm.h"
#include "pravik/platform/sim/blocks/apu_smu_device_blocks.h"
#include "tests/families/tezlin/tezlin_gnb_board.h"
#include "tests/support/lclk_dpm_queries.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kEnabled = 2;
constexpr std::uint32_t kControl = 0x3FDC8;
constexpr std::uint32_t kCurrentState = 0x3FDCC;
constexpr std::uint32_t kForcedState = 0x3FDF0;
constexpr std::uint32_t kStatus = 0x3F818;
constexpr std::uint32_t kRunning = 1u << 2;
constexpr std::uint32_t kForceField = 18;
// State info fields.
constexpr std::uint32_t kValid = 0;
constexpr std::uint32_t kDid = 1;
constexpr std::uint32_t kClock = 2;
constexpr std::uint32_t kVid = 3;
constexpr std::uint32_t kVoltage = 4;

std::uint32_t StateWord(std::uint32_t state)
{
    return 0x3FD00 + 20 * state;
}

// F-state n: valid 1, DID 0x10 + n, VID 0x40 + n and 0x5A in bits 7:0.
std::uint32_t BoardWord(std::uint32_t state)
{
    return 1u << 24 | (0x10 + state) << 16 | (0x40 + state) << 8 | 0x5A;
}

void SetSmuWord(std::uint32_t address, std::uint32_t value)
{
    TezlinBoard::Registers().Smu().Write(address, value);
}

std::vector<std::uint32_t> Services()
{
    std::vector<std::uint32_t> services;
    for (const auto& message :
         TezlinBoard::Registers().Blocks<sim::ApuSmuDeviceBlocks>().Service().Log()) {
        services.push_back(message.message);
    }
    return services;
}

// The board's F-states with LCLK DPM running or not; state 7 is not valid.
DeviceHandle StartDpmBoard(bool dpmOn, TezlinBoard board = TezlinGnbBoard())
{
    for (std::uint32_t state = 0; state < 8; ++state) {
        board.block["smu"][HexKey(StateWord(state))] = state == 7 ? 0x175E5A : BoardWord(state);
    }
    board.block["smu"][HexKey(kControl)] = dpmOn ? 0x0100AB00 : 0xAB00;
    board.block["smu"][HexKey(kStatus)] = dpmOn ? 0x11 | kRunning : 0x11;
    const DeviceHandle handle = board.Start();
    EXPECT_NE(handle, 0u);
    return handle;
}

// The fields of the words read from the SMU; the changed bytes go back with bits 7:0 kept.
TEST(TZLclkDpm, TableReadsAndWritesTheStateWords)
{
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(StateField(handle, 0, kValid), 1u);
    EXPECT_EQ(StateField(handle, 0, kDid), 0x10u);
    EXPECT_EQ(StateField(handle, 0, kVid), 0x40u);
    // 3600 MHz over the divisor of DID 0x10.
    EXPECT_EQ(StateField(handle, 0, kClock), 360000u / 4);
    // 1.55 V less 0x40 steps of 6.25 mV, in units of 100 uV.
    EXPECT_EQ(StateField(handle, 0, kVoltage), 11500u);
    EXPECT_EQ(StateField(handle, 7, kValid), 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 5, kValid, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 5, kDid, 0x1FE), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo(handle, 5, kVid, 0x77), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(StateWord(5)), 0x00FE775Au);
    EXPECT_EQ(TezlinSmuWord(StateWord(4)), BoardWord(4));
    EXPECT_EQ(TezlinSmuWord(kControl), 0xAB00u);
    EXPECT_TRUE(Services().empty());
}

class TZLclkDpmRefusal : public ::testing::TestWithParam<LclkRefusalCase> {};

// Each refusal writes its own Error line and leaves the state words as they were.
TEST_P(TZLclkDpmRefusal, WritesItsLineAndChangesNothing)
{
    const LclkRefusalCase& c = GetParam();
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_NE(AskStateInfo(handle, c), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(std::string("CTezlinGNBDPMControl::") + c.line).size(), 1u);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t state = 0; state < 7; ++state) {
        EXPECT_EQ(TezlinSmuWord(StateWord(state)), BoardWord(state)) << state;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TZLclkDpmRefusal,
    ::testing::Values(LclkRefusalCase{"FlagTestedBeforeState", true, false, 2, kValid, 2,
                                      "SetFstateValidFlag() - invalid flag specified."},
                      LclkRefusalCase{"FlagOfStateNine", true, false, 9, kValid, 1,
                                      "SetFstateValidFlag() - invalid state specified."},
                      LclkRefusalCase{"VidOfStateEight", true, false, 8, kVid, 1,
                                      "SetFstateVID() - invalid state specified."},
                      LclkRefusalCase{"DidOfStateEight", false, false, 8, kDid, 0,
                                      "GetFstateLCLKDID() - invalid state specified."},
                      LclkRefusalCase{"PcieVidOfStateEight", false, true, 8, kVid, 0,
                                      "GetFstateVID() - invalid state specified."},
                      LclkRefusalCase{"PcieScalingPeriodIsTheStatesOne", false, true, 2, 7, 0,
                                      "GetFstateScalingPeriod() - not impemented."},
                      LclkRefusalCase{"PcieDid", true, true, 2, kDid, 4,
                                      "SetPcieFstateLCLKDID() - not impemented."}),
    [](const auto& param) { return std::string(param.param.name); });

// Running is 0x3F818 bit 2, the current F-state bits 7:0 of 0x3FDCC; the mode is ORB only.
TEST(TZLclkDpm, StatusReadsTheSmu)
{
    const DeviceHandle handle = StartDpmBoard(true);
    SetSmuWord(kCurrentState, 0x1205);
    EXPECT_EQ(DpmStatus(handle, 0), kEnabled);
    EXPECT_EQ(DpmStatus(handle, 1), 5u);
    EXPECT_EQ(DpmStatus(handle, 2), 0u);
    EXPECT_EQ(LogLines("CTezlinGNBDPMControl::GetCurrentBifFstate() - Not implemented.").size(),
              1u);
    EXPECT_NE(PRAVIK_CLOCK_SetDPMControl(handle, kLCLKComponent, 3, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CTezlinGNBDPMControl::SetLCLKDPMMode() - only LCLK_DPM_MODE_ORB supported.")
                  .size(),
              1u);
    SetSmuWord(kStatus, 0x11);
    EXPECT_EQ(DpmStatus(handle, 0), 0u);
}

// Enabling writes the table and the control word with enable byte 1, then service 0x1E, and the
// highest valid F-state runs; disabling clears the byte, sends 0x1F and reads the table back.
// Asked for the state it is in, LCLK DPM is left alone.
TEST(TZLclkDpm, SwitchingGoesThroughTheEnableAndDisableServices)
{
    const DeviceHandle handle = StartDpmBoard(true);
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLCLKComponent, 0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(kControl), 0xAB00u);
    EXPECT_EQ(TezlinSmuWord(kStatus), 0x11u);
    EXPECT_EQ(Services(), std::vector<std::uint32_t>{0x1F});
    EXPECT_EQ(StateField(handle, 3, kDid), 0x13u);
    EXPECT_NE(PRAVIK_CLOCK_SetDPMControl(handle, kLCLKComponent, 0, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 3, kDid, 0x2C), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLCLKComponent, 0, kEnabled), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(kControl), 0x0100AB00u);
    EXPECT_EQ(TezlinSmuWord(StateWord(3)), 0x012C435Au);
    EXPECT_EQ(Services(), (std::vector<std::uint32_t>{0x1F, 0x1E}));
    EXPECT_EQ(DpmStatus(handle, 0), kEnabled);
    EXPECT_EQ(DpmStatus(handle, 1), 6u);
    EXPECT_NE(PRAVIK_CLOCK_SetDPMControl(handle, kLCLKComponent, 0, kEnabled), PRAVIK_RESULT_OK);
    EXPECT_EQ(Services().size(), 2u);
}

// An unanswered disable fails, yet the copy holds what the SMU left.
TEST(TZLclkDpm, FailedDisableStillReadsTheTableBack)
{
    TezlinBoard board = TezlinGnbBoard();
    board.block["service_answers"] = {{"0x1F", 0}};
    const DeviceHandle handle = StartDpmBoard(true, board);
    SetSmuWord(StateWord(2), 0x01334400);
    EXPECT_NE(PRAVIK_CLOCK_SetDPMControl(handle, kLCLKComponent, 0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(StateField(handle, 2, kDid), 0x33u);
    EXPECT_EQ(TezlinSmuWord(kControl), 0xAB00u);
}

struct LclkForceCase {
    const char* name;
    bool dpmOn;
    std::uint32_t state;
    std::uint32_t value;
    bool ok;
    std::vector<std::uint32_t> services;
};

class TZLclkForce : public ::testing::TestWithParam<LclkForceCase> {};

// Forcing turns LCLK DPM off first and makes the state current; releasing leaves DPM off.
TEST_P(TZLclkForce, SendsItsServices)
{
    const LclkForceCase& c = GetParam();
    const DeviceHandle handle = StartDpmBoard(c.dpmOn);
    SetSmuWord(kForcedState, 0x77);
    EXPECT_EQ(
        PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, c.state, kForceField, c.value) == PRAVIK_RESULT_OK,
        c.ok);
    EXPECT_EQ(Services(), c.services);
    EXPECT_EQ(TezlinSmuWord(kForcedState), c.services.empty() ? 0x77 : c.state);
    if (c.value == 1 && c.ok) {
        EXPECT_EQ(DpmStatus(handle, 1), c.state);
        EXPECT_EQ(DpmStatus(handle, 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TZLclkForce,
                         ::testing::Values(LclkForceCase{"WhileOff", false, 3, 1, true, {0x1C}},
                                           LclkForceCase{"WhileOn", true, 3, 1, true, {0x1F, 0x1C}},
                                           LclkForceCase{"Release", true, 2, 0, true, {0x1D}},
                                           LclkForceCase{"StateEight", true, 8, 1, false, {}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TZLclkDpm, UnansweredForceFails)
{
    TezlinBoard board = TezlinGnbBoard();
    board.block["service_answers"] = {{"0x1C", 0}};
    const DeviceHandle handle = StartDpmBoard(false, board);
    EXPECT_NE(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 1, kForceField, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CTezlinGNBDPMControl::ForceLCLKDPMState() : Failure in send_cmd()").size(),
              1u);
}

// The header, three group comments and 24 records of the in-memory copy, each line ending in LF.
TEST(TZLclkDpmFile, SavedFileHasItsThirtyOneLines)
{
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "lclk.txt"), PRAVIK_RESULT_OK);
    const std::string text = ReadFile("lclk.txt");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = FileLines(text, "\n");
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0], ";========================================================");
    EXPECT_EQ(lines[1], "; Tezlin GNB LCLK DPM CONFIG FILE (generated by pravik)");
    EXPECT_EQ(lines[3], "SIG=GNBLCLKDPM00");
    EXPECT_EQ(lines[5], "LCLK_DPM_VOLTAGE_LEVEL,0,64");
    EXPECT_EQ(lines[21], "LCLK_DID,7,23");
    EXPECT_EQ(lines[29], "LCLK_STATE_VALID,6,1");
    EXPECT_EQ(lines[30], "LCLK_STATE_VALID,7,0");
}

struct LoadCase {
    const char* name;
    const char* text;
    bool ok;
    std::uint32_t word3;  // F-state 3's SMU word after the load and a table write
    std::vector<const char*> lines;
};

class TZLclkDpmLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TZLclkDpmLoad, AppliesTheKnownKeys)
{
    const LoadCase& c = GetParam();
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    WriteFile("in.txt", c.text);
    EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "in.txt") == PRAVIK_RESULT_OK, c.ok);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinSmuWord(StateWord(3)), c.word3);
    for (const char* line : c.lines) {
        EXPECT_EQ(LogLines(std::string("CTezlinGNBDPMControl::") + line).size(), 1u) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TZLclkDpmLoad,
    ::testing::Values(
        LoadCase{"MixedSeparators",
                 "SIG=GNBLCLKDPM00\nLCLK_DID, 3 = 40\r\nLCLK_STATE_VALID,3,0\n",
                 true,
                 0x0028435A,
                 {}},
        LoadCase{"StateEightGoesOn",
                 "LCLK_DID,8,40\nLCLK_DPM_VOLTAGE_LEVEL,3,80\n",
                 true,
                 0x0113505A,
                 {"SetFstateLCLKDID() - invalid state specified.",
                  "LoadConfiguration() - field name may not be recognized : LCLK_DID"}},
        LoadCase{"BadSignatureKeepsTheRecordsAboveIt",
                 "LCLK_DID,3,40\nSIG=GNBLCLKDPM01\nLCLK_DID,3,41\n",
                 false,
                 (BoardWord(3) & 0xFF00FFFF) | 40 << 16,
                 {"LoadConfiguration() - config file signature incorrect, got = GNBLCLKDPM01"}},
        LoadCase{"LongLineEndsTheReading",
                 "LCLK_DID,3,40\n;"
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "xxxxxxxxxxxxxx\nLCLK_DID,3,41\n",
                 true,
                 (BoardWord(3) & 0xFF00FFFF) | 40 << 16,
                 {"LoadConfiguration() - line 2 longer than 254 characters, the reading ends"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test
