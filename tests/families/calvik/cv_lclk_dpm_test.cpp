// The Calvik LCLK DPM control through the DPM and clock exports on a simulated APU: the eight
// F-state words and the control word in the SMU, LCLK DPM switched with service 9, a state
// forced through 0x1FDF0 and services 0x1C/0x1D, the Glent tables it refuses and its 31-line
// settings file (the LCLK change while DPM runs is tested with Tezlin's in the shared tests).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/dpm_component.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_dpm.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/lclk_dpm_queries.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kLclk = kLCLKComponent;
constexpr std::uint32_t kEnabled = 2;
constexpr std::uint32_t kControl = 0x1F300;
constexpr std::uint32_t kForcedState = 0x1FDF0;
constexpr std::uint32_t kForceField = 18;
// State info fields.
constexpr std::uint32_t kValid = 0;
constexpr std::uint32_t kDid = 1;
constexpr std::uint32_t kVid = 3;
constexpr std::uint32_t kVoltage = 4;

std::uint32_t StateWord(std::uint32_t state)
{
    return 0x1F200 + 0x20 * state;
}

void SetSmuWord(std::uint32_t address, std::uint32_t value)
{
    CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu().Write(address, value);
}

const std::vector<std::uint32_t>& Services()
{
    return CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Services();
}

// A board whose F-state n holds valid 1, DID 0x10 + n, VID 0x40 + n and 0xE0 in bits 31:24,
// with LCLK DPM on or off.
DeviceHandle StartDpmBoard(bool dpmOn, CalvikBoard board = CalvikApuBoard())
{
    for (std::uint32_t state = 0; state < 8; ++state) {
        SetSmu(board, StateWord(state),
               0xE0000000 | (0x40 + state) << 16 | (0x10 + state) << 8 | 1);
    }
    SetSmu(board, kControl, dpmOn ? 0xAB00 | 1 : 0xAB00);
    const DeviceHandle handle = board.Start();
    EXPECT_NE(handle, 0u);
    return handle;
}

// The fields of the words read from the SMU; a valid byte of 2 is not valid.
TEST(CVLclkDpm, TableReadGivesTheFieldsOfTheStateWords)
{
    const DeviceHandle handle = StartDpmBoard(false);
    SetSmuWord(StateWord(6), 0x00423302);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(StateField(handle, 0, kValid), 1u);
    EXPECT_EQ(StateField(handle, 0, kDid), 0x10u);
    EXPECT_EQ(StateField(handle, 0, kVid), 0x40u);
    // 1.55 V less 0x40 steps of 6.25 mV, in units of 100 uV.
    EXPECT_EQ(StateField(handle, 0, kVoltage), 11500u);
    EXPECT_EQ(StateField(handle, 6, kValid), 0u);
    EXPECT_EQ(StateField(handle, 6, kDid), 0x33u);
    SetSmuWord(StateWord(6), 0x00FF3301);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    std::uint32_t value = 0;
    EXPECT_NE(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 6, kVoltage, &value), PRAVIK_RESULT_OK);
}

// The changed bytes reach their state word; bits 31:24 and the control word pass through.
TEST(CVLclkDpm, TableWriteSetsTheBytesOfTheStateWords)
{
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 5, kValid, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 5, kDid, 0x1FE), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo(handle, 5, kVid, 0x77), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(SmuWord(StateWord(5)), 0xE077FE00u);
    EXPECT_EQ(SmuWord(StateWord(4)), 0xE0441401u);
    EXPECT_EQ(SmuWord(kControl), 0xAB00u);
    EXPECT_TRUE(Services().empty());
}

// The control keeps no prior read as a condition: a new one writes its zero image.
TEST(CVLclkDpm, WriteWithoutReadWritesZeros)
{
    const DeviceHandle handle = StartDpmBoard(true);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t state = 0; state < 8; ++state) {
        EXPECT_EQ(SmuWord(StateWord(state)), 0u) << state;
    }
    EXPECT_EQ(SmuWord(kControl), 0u);
}

class CVLclkDpmRefusal : public ::testing::TestWithParam<LclkRefusalCase> {};

// Each refusal writes its own Error line and leaves the state words as they were.
TEST_P(CVLclkDpmRefusal, WritesItsLineAndChangesNothing)
{
    const LclkRefusalCase& c = GetParam();
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_NE(AskStateInfo(handle, c), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(std::string("CCalvikGNBDPMControl::") + c.line).size(), 1u);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t state = 0; state < 8; ++state) {
        EXPECT_EQ(SmuWord(StateWord(state)),
                  0xE0000000 | (0x40 + state) << 16 | (0x10 + state) << 8 | 1)
            << state;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CVLclkDpmRefusal,
    ::testing::Values(LclkRefusalCase{"FlagTestedBeforeState", true, false, 9, kValid, 2,
                                      "SetFstateValidFlag() - invalid flag specified."},
                      LclkRefusalCase{"FlagOfStateEight", true, false, 8, kValid, 1,
                                      "SetFstateValidFlag() - invalid state specified."},
                      LclkRefusalCase{"ValidOfStateEight", false, false, 8, kValid, 0,
                                      "GetFstateValidFlag() - invalid state specified."},
                      LclkRefusalCase{"VidOfStateEightNamesTheDidGetter", true, false, 8, kVid, 1,
                                      "GetFstateLCLKDID() - invalid state specified."},
                      LclkRefusalCase{"DidOfStateEight", false, false, 8, kDid, 0,
                                      "GetFstateLCLKDID() - invalid state specified."},
                      LclkRefusalCase{"PcieVidOfStateEight", false, true, 8, kVid, 0,
                                      "GetFstateLCLKDID() - invalid state specified."},
                      LclkRefusalCase{"RaisingThreshold", false, false, 0, 5, 0,
                                      "GetFstateActivityThresholdRaising() - not impemented."},
                      LclkRefusalCase{"CacCredits", true, false, 1, 8, 4,
                                      "SetFstateCACCredits() - not impemented."},
                      LclkRefusalCase{"PcieScalingPeriodIsTheStatesOne", false, true, 2, 7, 0,
                                      "GetFstateScalingPeriod() - not impemented."},
                      LclkRefusalCase{"PcieDid", true, true, 2, kDid, 4,
                                      "SetPcieFstateLCLKDID() - not impemented."},
                      LclkRefusalCase{"LaneCounter", false, true, 2, 13, 0,
                                      "GetPCIELaneCounterThreshold() - not impemented."}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CVLclkDpm, MonitorSettingsAreNotImplemented)
{
    const DeviceHandle handle = StartDpmBoard(false);
    std::uint32_t value = 0;
    EXPECT_NE(PRAVIK_CLOCK_GetLCLKDPMAMSetting(handle, 0, 16, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_CLOCK_SetLCLKDPMAMSetting(handle, 3, 14, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CCalvikGNBDPMControl::GetAMTimePeriod() - not impemented.").size(), 1u);
    EXPECT_EQ(LogLines("CCalvikGNBDPMControl::SetActMonUptrendCoeff() - not impemented.").size(),
              1u);
}

// The status of the SMU's words; the bus-interface state is not kept, the mode is ORB only.
TEST(CVLclkDpm, StatusReadsTheSmu)
{
    const DeviceHandle handle = StartDpmBoard(true);
    SetSmuWord(0x1F304, 0x1205);
    EXPECT_EQ(DpmStatus(handle, 0), kEnabled);
    EXPECT_EQ(DpmStatus(handle, 1), 5u);
    EXPECT_EQ(DpmStatus(handle, 2), 0u);
    EXPECT_EQ(LogLines("CCalvikGNBDPMControl::GetCurrentBifFstate() - Not implemented.").size(),
              1u);
    EXPECT_EQ(DpmStatus(handle, 3), 0u);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 3, 0), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 3, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CCalvikGNBDPMControl::SetLCLKDPMMode() - only LCLK_DPM_MODE_ORB supported.")
                  .size(),
              1u);
    SetSmuWord(kControl, 2);
    EXPECT_EQ(DpmStatus(handle, 0), 0u);
}

// Enabling writes the table and the control word with the enable field, then service 9;
// disabling clears the field, sends service 9 and reads the table back.
TEST(CVLclkDpm, SwitchingGoesThroughServiceNine)
{
    const DeviceHandle handle = StartDpmBoard(true);
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(SmuWord(kControl), 0xAB00u);
    EXPECT_EQ(Services(), std::vector<std::uint32_t>{9});
    EXPECT_EQ(StateField(handle, 3, kDid), 0x13u);
    EXPECT_NE(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 3, kDid, 0x2C), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, kEnabled), PRAVIK_RESULT_OK);
    EXPECT_EQ(SmuWord(kControl), 0xAB01u);
    EXPECT_EQ(SmuWord(StateWord(3)), 0xE0432C01u);
    EXPECT_EQ(Services(), (std::vector<std::uint32_t>{9, 9}));
    EXPECT_NE(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, kEnabled), PRAVIK_RESULT_OK);
    EXPECT_EQ(Services().size(), 2u);
}

// The shipped board: its table as the machine file gives it, LCLK DPM off, switched on with
// the highest valid F-state current.
TEST(CVLclkDpmMachine, TheShippedBoardRunsLclkDpm)
{
    InstallShippedMachine("calvik");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(0, &handle), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(StateField(handle, 0, kDid), 0x20u);
    EXPECT_EQ(StateField(handle, 4, kValid), 1u);
    EXPECT_EQ(StateField(handle, 5, kValid), 0u);
    EXPECT_EQ(DpmStatus(handle, 0), 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, kEnabled), PRAVIK_RESULT_OK);
    EXPECT_EQ(DpmStatus(handle, 0), kEnabled);
    EXPECT_EQ(DpmStatus(handle, 1), 4u);
}

struct ForceCase {
    const char* name;
    bool dpmOn;
    std::uint32_t state;
    std::uint32_t value;
    bool ok;
    std::vector<std::uint32_t> services;
    std::uint32_t control;  // SMU 0x1F300 afterwards
};

class CVLclkForce : public ::testing::TestWithParam<ForceCase> {};

// Forcing turns LCLK DPM off first; releasing leaves it off.
TEST_P(CVLclkForce, SendsItsServices)
{
    const ForceCase& c = GetParam();
    const DeviceHandle handle = StartDpmBoard(c.dpmOn);
    SetSmuWord(kForcedState, 0x77);
    EXPECT_EQ(
        PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, c.state, kForceField, c.value) == PRAVIK_RESULT_OK,
        c.ok);
    EXPECT_EQ(Services(), c.services);
    EXPECT_EQ(SmuWord(kControl), c.control);
    EXPECT_EQ(SmuWord(kForcedState), c.services.empty() ? 0x77 : c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CVLclkForce,
    ::testing::Values(ForceCase{"WhileOff", false, 3, 1, true, {0x1C}, 0xAB00},
                      ForceCase{"WhileOn", true, 3, 1, true, {9, 0x1C}, 0xAB00},
                      ForceCase{"Release", false, 2, 0, true, {0x1D}, 0xAB00},
                      ForceCase{"ReleaseLeavesDpmAsItIs", true, 2, 0, true, {0x1D}, 0xAB01},
                      ForceCase{"StateEight", true, 8, 1, false, {}, 0xAB01}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CVLclkDpm, ForcedStateBecomesTheCurrentOne)
{
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 6, kForceField, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(DpmStatus(handle, 1), 6u);
}

TEST(CVLclkDpm, UnansweredForceFails)
{
    CalvikBoard board = CalvikApuBoard();
    board.block["smu_service_answers"] = false;
    const DeviceHandle handle = StartDpmBoard(false, board);
    EXPECT_NE(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 1, kForceField, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CCalvikGNBDPMControl::ForceLCLKDPMState() : Failure in send_cmd()").size(),
              1u);
}

// The header, three group comments and 24 records.
TEST(CVLclkDpmFile, SavedFileHasItsThirtyOneLines)
{
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "lclk.txt"), PRAVIK_RESULT_OK);
    const std::vector<std::string> lines = FileLines(ReadFile("lclk.txt"));
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[1], "; CALVIK GNB LCLK DPM CONFIG FILE (generated by pravik)");
    EXPECT_EQ(lines[3], "SIG=GNBLCLKDPM00");
    EXPECT_EQ(lines[4], "; LCLK_DPM_VOLTAGE_LEVEL,<state 0-7>,<VID value in decimal>");
    EXPECT_EQ(lines[5], "LCLK_DPM_VOLTAGE_LEVEL,0,64");
    EXPECT_EQ(lines[13], "; LCLK_DID,<state 0-7>,<DID value in decimal>");
    EXPECT_EQ(lines[21], "LCLK_DID,7,23");
    EXPECT_EQ(lines[22], "; LCLK_STATE_VALID,<state 0-7>,<1=valid,0=invalid>");
    EXPECT_EQ(lines[30], "LCLK_STATE_VALID,7,1");
}

struct LoadCase {
    const char* name;
    const char* text;
    bool ok;
    std::uint32_t word3;  // F-state 3's SMU word after the load and a table write
    const char* line;     // a LoadConfiguration line, or empty
};

class CVLclkDpmLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(CVLclkDpmLoad, AppliesTheKnownKeys)
{
    const LoadCase& c = GetParam();
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    WriteFile("in.txt", c.text);
    EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "in.txt") == PRAVIK_RESULT_OK, c.ok);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(SmuWord(StateWord(3)), c.word3);
    const std::vector<std::string> lines = LogLines("CCalvikGNBDPMControl::LoadConfiguration()");
    if (*c.line == '\0') {
        EXPECT_TRUE(lines.empty());
    } else {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CVLclkDpmLoad,
    ::testing::Values(
        LoadCase{"ThreeKeys",
                 "SIG=GNBLCLKDPM00\r\nLCLK_DPM_VOLTAGE_LEVEL,3,80\r\nLCLK_DID,3,33\r\n"
                 "LCLK_STATE_VALID,3,0\r\n",
                 true, 0xE0502100, ""},
        LoadCase{"GlentKeyIsNotRecognized", "LCLK_DID_PCIE,3,9\nLCLK_DID,3,33\n", true, 0xE0432101,
                 "field name may not be recognized : LCLK_DID_PCIE"},
        LoadCase{"StateEightIsRefused", "LCLK_DPM_VOLTAGE_LEVEL,8,80\n", true, 0xE0431301,
                 "field name may not be recognized : LCLK_DPM_VOLTAGE_LEVEL"},
        LoadCase{"FlagTwoIsRefused", "LCLK_STATE_VALID,3,2\n", true, 0xE0431301,
                 "field name may not be recognized : LCLK_STATE_VALID"},
        LoadCase{"WrongSignatureKeepsTheRecordsAboveIt",
                 "LCLK_DID,3,33\nSIG=GNBLCLKDPM01\nLCLK_DID,3,34\n", false, 0xE0432101,
                 "config file signature incorrect, got = GNBLCLKDPM01"},
        LoadCase{"LongLineEndsTheReading",
                 "LCLK_DID,3,33\n;"
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "xxxxxxxxxxxxxx\nLCLK_DID,3,34\n",
                 true, 0xE0432101, "line 2 longer than 254 characters, the reading ends"}),
    [](const auto& param) { return std::string(param.param.name); });

// What is saved loads back into a changed table as it was.
TEST(CVLclkDpmFile, LoadGivesBackWhatWasSaved)
{
    const DeviceHandle handle = StartDpmBoard(false);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "lclk.txt"), PRAVIK_RESULT_OK);
    for (std::uint32_t state = 0; state < 8; ++state) {
        ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, state, kValid, 0), PRAVIK_RESULT_OK);
        ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, state, kDid, 0), PRAVIK_RESULT_OK);
    }
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "lclk.txt"), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "again.txt"), PRAVIK_RESULT_OK);
    EXPECT_EQ(ReadFile("again.txt"), ReadFile("lclk.txt"));
    EXPECT_TRUE(LogLines("LoadConfiguration").empty());
}

}  // namespace
}  // namespace pravik::test
